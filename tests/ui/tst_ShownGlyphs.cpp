#include "MainWindowFixture.h"

#include "text/CodePage.h"
#include "text/OfferedCodePages.h"
#include "tooltip/LongLineTooltip.h"
#include "tooltip/WrapLabel.h"
#include "windows/ReferenceBox.h"

#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

using quorvel::CodePage;
using quorvel::OfferedCodePage;

namespace {

// The font menu's items, as MainWindow::chooseFont numbers them.
constexpr int kFontMenuItems = 3;

struct ShownFont {
    const char* where;
    QFont font;
};

// Every font the window draws an entry's text with: the list (in italics too, for an entry the reference
// lacks), the edit box, the tooltip, the reference box, and the Insert menu that names the control bytes.
QList<ShownFont> windowFonts(const MainWindowFixture& f)
{
    QFont italic = f.entryList()->font();
    italic.setItalic(true);
    return {{"list", f.entryList()->font()},
            {"list, italics", italic},
            {"edit box", f.editBox()->font()},
            {"tooltip", f.mainWindow->tooltip()->label()->font()},
            {"reference box", f.mainWindow->referenceBox()->textBox()->font()},
            {"Insert menu", f.mainWindow->findChild<QMenu*>(QStringLiteral("menuInsert"))->font()}};
}

// Whether every glyph the text is laid out with is a real one of some font: Qt gives the glyph index 0 (the
// font's empty box) to a character no font it falls back to has.
bool drawsEveryGlyph(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return false;
    for (const QGlyphRun& run : runs)
        if (run.glyphIndexes().contains(0))
            return false;
    return true;
}

} // namespace

class tst_ShownGlyphs : public QObject {
    Q_OBJECT

private slots:
    void everyControlByteIsDrawnInEveryFont_data();
    void everyControlByteIsDrawnInEveryFont();
};

void tst_ShownGlyphs::everyControlByteIsDrawnInEveryFont_data()
{
    QTest::addColumn<int>("fontItem");
    for (int item = 0; item < kFontMenuItems; ++item)
        QTest::newRow(qPrintable(QStringLiteral("font item %1").arg(item))) << item;
}

void tst_ShownGlyphs::everyControlByteIsDrawnInEveryFont()
{
    QFETCH(int, fontItem);
    MainWindowFixture f;
    f.open({"Alpha", "Bravo"});
    // The reference box is there once a reference is open.
    const QString reference = f.writeFile(
        QStringLiteral("reference.eng"),
        quorvel::writeTable(quorvel::SaveFormat::IngameStrings, MainWindowFixture::tableOf({"Alpha"})).value());
    QVERIFY(f.showActive());
    f.services.choose(reference);
    QTest::keyClick(f.entryList(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(f.showActive());
    QVERIFY(f.mainWindow->referenceBox());
    f.mainWindow->chooseFont(fontItem);

    const QList<ShownFont> fonts = windowFonts(f);
    for (const OfferedCodePage& offered : quorvel::offeredCodePages()) {
        const CodePage page(offered.converterName);
        for (int value = 1; value < 256; ++value) {
            const auto byte = static_cast<unsigned char>(value);
            if (!CodePage::isShownAsGlyph(byte))
                continue;
            const QString glyph(page.shownChar(byte));
            for (const ShownFont& shown : fonts)
                QVERIFY2(drawsEveryGlyph(glyph, shown.font),
                         qPrintable(QStringLiteral("%1: byte %2 as U+%3 in the %4 (%5)")
                                        .arg(QLatin1StringView(offered.shortName))
                                        .arg(value, 2, 16, QLatin1Char('0'))
                                        .arg(glyph.at(0).unicode(), 4, 16, QLatin1Char('0'))
                                        .arg(QLatin1StringView(shown.where), shown.font.family())));
        }
    }
}

QTEST_MAIN(tst_ShownGlyphs)
#include "tst_ShownGlyphs.moc"
