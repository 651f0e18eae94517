#pragma once

#include "OutsideChangeWatch.h"

#include <QObject>

#include <functional>

class QWidget;
class TableDocument;
class WindowServices;

// Keeps another program's changes to the document's file from being lost or going unseen, asking and
// telling what the document's watch decides (OutsideChangeWatch). Before a save over that file it asks
// whether to overwrite a change made since the last load or save. While the window is active it tells the
// user, once for each change, that the file changed or went, and offers to reload a changed one; a change
// seen while the window is inactive, hidden, under a modal dialog or busy with the file itself is told when
// the window is next active and free.
class OutsideChangeGuard : public QObject {
    Q_OBJECT

public:
    // reload opens the document's file again, as Open does once its questions are answered, keeping the
    // document when that fails; it is offered only after the user has agreed to drop what the document
    // holds unsaved (TableDocument::holdsUnsavedWork). Questions and notices are owned by window, whose child
    // the guard is; the document and the services must last as long as the window.
    OutsideChangeGuard(TableDocument& document, WindowServices& services, QWidget& window,
                       std::function<void()> reload);

    // Asked before the table is written to path: when another program has changed the document's file since
    // the last load or save, asks whether to overwrite it. Answers whether to write.
    bool mayOverwrite(const QString& path);

    // While one exists the window is reading or writing the file itself: notices wait until the last goes.
    class Hold {
    public:
        explicit Hold(OutsideChangeGuard& guard);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        OutsideChangeGuard& m_guard;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Looks at the file on a later turn of the event loop, once for any number of reasons gathered until then.
    void scheduleLook();
    void lookNow();
    bool mayTellNow() const;
    void tell(OutsideChangeWatch::Notice notice);
    void offerReload();

    TableDocument& m_document;
    WindowServices& m_services;
    QWidget& m_window;
    std::function<void()> m_reload;
    OutsideChangeWatch m_watch;
    int m_holds = 0;
    bool m_telling = false;
    bool m_lookScheduled = false;
    // A look that could not tell yet; it is made again when the window is next active and free.
    bool m_lookWaiting = false;
};
