#pragma once

#include <QPointer>

class SearchTarget;
class SearchWindow;

// Keeps the one Search window of a target: created on first use, hidden or shown on request, and gone
// after its close box, so that the next use creates a fresh one. Deletes the window, which has no parent.
class SearchWindowOwner {
public:
    explicit SearchWindowOwner(SearchTarget& target);
    ~SearchWindowOwner();
    SearchWindowOwner(const SearchWindowOwner&) = delete;
    SearchWindowOwner& operator=(const SearchWindowOwner&) = delete;

    // Hides the Search window; the first time, creates it hidden and centred.
    void hide();
    // The Find command: shows the Search window (created first if need be) with its word selected.
    void showForFind();
    // The Search window, or null when there is none (not yet used, or closed with its close box).
    SearchWindow* window() const;

private:
    SearchWindow* ensureWindow();

    SearchTarget& m_target;
    QPointer<SearchWindow> m_window;
};
