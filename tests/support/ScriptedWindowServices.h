#pragma once

#include "platform/WindowServices.h"

#include <QList>

// Window services for tests: message boxes and file dialogs take their answers from queues, in order, and
// every question and dialog is recorded. The screen is a fixed size at 15 twips a pixel (96 dots per inch).
class ScriptedWindowServices : public WindowServices {
public:
    struct Message {
        QString text;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        QWidget* owner = nullptr;
    };
    struct Dialog {
        bool save = false;
        FileDialogRequest request;
    };

    // Answers for the next message boxes, in order. A box with no answer left returns Ok for the boxes with
    // only an OK button; a question with no answer left counts as unanswered and returns Cancel for
    // Yes/No/Cancel, No for Yes/No (either default).
    void answer(Answer reply) { m_answers.append(reply); }
    // Results of the next file dialogs, in order; nothing means Cancel. A dialog with no result left cancels.
    void choose(std::optional<QString> path) { m_paths.append(std::move(path)); }
    // Texts typed into the next text questions, in order; nothing means Cancel. A question with no text left
    // counts as unanswered and cancels.
    void type(std::optional<QString> text) { m_texts.append(std::move(text)); }
    // Lines chosen in the next choices from a list, in order; nothing means Cancel. A choice with no line
    // left counts as unanswered and cancels.
    void pick(std::optional<int> line) { m_picks.append(line); }

    const QList<Message>& messages() const { return m_messages; }
    const QList<Dialog>& dialogs() const { return m_dialogs; }
    const QList<TextRequest>& textRequests() const { return m_textRequests; }
    const QList<ChoiceRequest>& choiceRequests() const { return m_choiceRequests; }
    int beeps() const { return m_beeps; }
    // Questions and dialogs asked for with no scripted answer left.
    int unanswered() const { return m_unanswered; }
    // Scripted answers nobody asked for.
    qsizetype answersLeft() const { return m_answers.size() + m_paths.size() + m_texts.size() + m_picks.size(); }
    void clearRecords();

    void setCursorPos(QPoint pos) { m_cursor = pos; }
    void setScreenSize(QSize size) { m_screen = size; }
    void setTwipsPerPixel(double x, double y);

    Answer messageBox(const QString& text, Buttons buttons, Icon icon, QWidget* owner = nullptr) override;
    std::optional<QString> openFileDialog(const FileDialogRequest& request) override;
    std::optional<QString> saveFileDialog(const FileDialogRequest& request) override;
    void beep() override { ++m_beeps; }
    std::optional<QString> askText(const TextRequest& request) override;
    std::optional<int> chooseItem(const ChoiceRequest& request) override;

    QPoint cursorPos() const override { return m_cursor; }
    QRect windowRect(const QWidget* window) const override;
    QSize screenSize() const override { return m_screen; }
    double twipsPerPixelX() const override { return m_twipsX; }
    double twipsPerPixelY() const override { return m_twipsY; }

private:
    std::optional<QString> nextPath(bool save, const FileDialogRequest& request);

    QList<Answer> m_answers;
    QList<std::optional<QString>> m_paths;
    QList<std::optional<QString>> m_texts;
    QList<Message> m_messages;
    QList<TextRequest> m_textRequests;
    QList<std::optional<int>> m_picks;
    QList<ChoiceRequest> m_choiceRequests;
    QList<Dialog> m_dialogs;
    int m_beeps = 0;
    int m_unanswered = 0;
    QPoint m_cursor;
    QSize m_screen{1280, 1024};
    double m_twipsX = 15.0;
    double m_twipsY = 15.0;
};
