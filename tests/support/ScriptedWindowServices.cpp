/*
 * Stands in for message boxes, file dialogs, choices and text prompts, so that code which asks the
 * user runs without one. Each request is recorded first, then answered from the front of its own
 * queue; once that queue is empty, a fixed refusal is returned and counted as unanswered.
 */
#include "ScriptedWindowServices.h"

#include <QWidget>

// Forgets what was asked and the counts, but keeps the queued answers and the twips for what
// follows.
void ScriptedWindowServices::clearRecords()
{
    m_messages.clear();
    m_dialogs.clear();
    m_textRequests.clear();
    m_choiceRequests.clear();
    m_beeps = 0;
    m_unanswered = 0;
}

void ScriptedWindowServices::setTwipsPerPixel(double x, double y)
{
    m_twipsX = x;
    m_twipsY = y;
}

WindowServices::Answer ScriptedWindowServices::messageBox(const QString& text, Buttons buttons, Icon icon,
                                                         QWidget* owner)
{
    m_messages.append(Message{text, buttons, icon, owner});
    // A queued answer is returned as it is, without a check that the buttons offer it.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    switch (buttons) {
    case Buttons::YesNoCancel:
        ++m_unanswered;
        return Answer::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        ++m_unanswered;
        return Answer::No;
    // With a single button there is nothing to decide, so an unscripted Ok does not count as
    // unanswered.
    case Buttons::Ok:
        break;
    }
    return Answer::Ok;
}

std::optional<QString> ScriptedWindowServices::nextPath(bool save, const FileDialogRequest& request)
{
    m_dialogs.append(Dialog{save, request});
    if (m_paths.isEmpty()) {
        ++m_unanswered;
        return std::nullopt;
    }
    return m_paths.takeFirst();
}

std::optional<QString> ScriptedWindowServices::openFileDialog(const FileDialogRequest& request)
{
    return nextPath(false, request);
}

std::optional<QString> ScriptedWindowServices::saveFileDialog(const FileDialogRequest& request)
{
    return nextPath(true, request);
}

QRect ScriptedWindowServices::windowRect(const QWidget* window) const
{
    return window ? window->frameGeometry() : QRect();
}

std::optional<int> ScriptedWindowServices::chooseItem(const ChoiceRequest& request)
{
    m_choiceRequests.append(request);
    if (m_picks.isEmpty()) {
        ++m_unanswered;
        return std::nullopt;
    }
    return m_picks.takeFirst();
}

std::optional<QString> ScriptedWindowServices::askText(const TextRequest& request)
{
    m_textRequests.append(request);
    if (m_texts.isEmpty()) {
        ++m_unanswered;
        return std::nullopt;
    }
    return m_texts.takeFirst();
}
