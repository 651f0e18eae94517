#include "windows/ReferenceBox.h"

#include "editbox/EntryEditBox.h"

#include <QHBoxLayout>
#include <QLabel>

#include <optional>

namespace {

const char* const kCaption = QT_TRANSLATE_NOOP("ReferenceBox", "Reference:");
const char* const kNoEntry = QT_TRANSLATE_NOOP("ReferenceBox", "(not in the reference)");

} // namespace

ReferenceBox::ReferenceBox(QWidget* parent)
    : QWidget(parent)
{
    m_label = new QLabel(tr(kCaption), this);
    m_label->setObjectName(QStringLiteral("referenceLabel"));
    m_text = new EntryEditBox(this);
    m_text->setObjectName(QStringLiteral("referenceText"));
    m_text->setReadOnly(true);
    // Tab and a click take the focus into it, for a selection by keys and a copy.
    m_text->setFocusPolicy(Qt::StrongFocus);
    // A screen reader names the box by its label.
    m_label->setBuddy(m_text);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_text, 1);
}

void ReferenceBox::showReference(const std::optional<QString>& text)
{
    // An empty entry of the reference shows empty.
    m_text->setPlaceholderText(text ? QString() : tr(kNoEntry));
    m_text->setTextFromStart(text.value_or(QString()));
}

void ReferenceBox::setTextFont(const QFont& font)
{
    m_text->setFont(font);
}
