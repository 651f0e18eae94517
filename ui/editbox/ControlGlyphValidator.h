#pragma once

#include <QValidator>

class TableDocument;

// Keeps the edit box's control characters visible: a raw control character typed or pasted (a CR from the
// clipboard, say) is replaced, in place, by the glyph the document's code page shows for its byte, so the
// edit box shows what the list will show once the text is kept. The text keeps its length and converts to
// the same bytes; nothing is ever refused. The document must outlive it.
class ControlGlyphValidator : public QValidator {
    Q_OBJECT

public:
    explicit ControlGlyphValidator(const TableDocument& document, QObject* parent = nullptr);

    State validate(QString& input, int& position) const override;

private:
    const TableDocument& m_document;
};
