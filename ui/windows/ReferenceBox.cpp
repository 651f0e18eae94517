#include "windows/ReferenceBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <limits>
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
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("referenceText"));
    m_text->setReadOnly(true);
    m_text->setFocusPolicy(Qt::NoFocus);
    // An entry may be longer than a line edit's default limit.
    m_text->setMaxLength(std::numeric_limits<int>::max());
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
    m_text->setText(text.value_or(QString()));
    m_text->setCursorPosition(0);
}

void ReferenceBox::setTextFont(const QFont& font)
{
    m_text->setFont(font);
}
