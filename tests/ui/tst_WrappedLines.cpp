#include "tooltip/WrappedLines.h"

#include <QApplication>
#include <QTest>
#include <QTextLayout>

#include <vector>

namespace {

using Span = std::pair<qsizetype, qsizetype>; // start, length

// The lines of the whole text wrapped in one layout, as a word-wrapped label wraps it: what the lines
// wrapped a few at a time must come to.
std::vector<Span> wrappedWhole(const QString& text, const QFont& font, int width, int maxLines)
{
    QString laidOut = text;
    for (QChar& ch : laidOut) {
        if (ch == u'\n')
            ch = QChar::LineSeparator;
        else if (ch == u'\r' || ch == u'\t')
            ch = u' ';
    }
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<Span> spans;
    layout.beginLayout();
    while (int(spans.size()) < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // The layout's last line of a text ending in a line feed is empty; so is an empty text's only line.
    return spans;
}

std::vector<Span> spansOf(const WrappedLines& lines)
{
    std::vector<Span> spans;
    for (const WrappedLines::Line& line : lines.lines())
        spans.emplace_back(line.start, line.length);
    return spans;
}

QString words(int count)
{
    static const QStringList kWords = {"Hold", "the",  "ridge", "until",  "convoy",         "arrives;", "then",
                                       "fall", "back", "to",    "river.", "Reinforcements", "a"};
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked << kWords.at((i * 7 + i / 3) % kWords.size());
    return picked.join(u' ');
}

} // namespace

class tst_WrappedLines : public QObject {
    Q_OBJECT

private slots:
    void editsRewrapAsTheWholeText_data();
    void editsRewrapAsTheWholeText();
    void onlyTheChangedLinesAreReported();
    void aNewLayoutWrapsAsAFreshWrap_data();
    void aNewLayoutWrapsAsAFreshWrap();
};

void tst_WrappedLines::editsRewrapAsTheWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("maxLines");
    // When not negative, the edit is at the start of that line, and removes all of its first word but one
    // letter, so that the word may now fit on the line before.
    QTest::addColumn<int>("shortenedLine");

    const QString text = words(600);
    QTest::newRow("a letter at the start") << text << 0 << 0 << "a" << 40 << -1;
    QTest::newRow("a letter taken from the start") << text << 0 << 1 << "" << 40 << -1;
    QTest::newRow("a space in the middle") << text << 300 << 0 << " " << 1000 << -1;
    QTest::newRow("a space taken, joining two words") << text << int(text.indexOf(u' ', 300)) << 1 << "" << 1000 << -1;
    QTest::newRow("a long word in the middle") << text << 200 << 0 << QString(60, u'w') << 1000 << -1;
    for (int line : {1, 2, 3, 5, 8, 13})
        QTest::addRow("the first word of line %d shortened", line) << text << 0 << 0 << "" << 1000 << line;
    QTest::newRow("a line feed") << text << 150 << 0 << "\n" << 1000 << -1;
    QTest::newRow("a line feed taken") << (words(20) + "\n" + words(20)) << int(words(20).size()) << 1 << "" << 100
                                       << -1;
    // Lines after the last one shown before the edit come into view.
    QTest::newRow("a line feed taken from lines cut short")
        << QStringLiteral("Line\n").repeated(20) << 4 << 1 << "" << 5 << -1;
    QTest::newRow("a change after the lines shown") << text << 3000 << 4 << "xyz" << 5 << -1;
    QTest::newRow("a long word in the lines shown, moving the others down")
        << text << 200 << 0 << QString(60, u'w') << 40 << -1;
    QTest::newRow("a change in the last line shown") << text << 200 << 0 << "Reinforcements " << 5 << -1;
    QTest::newRow("at the end") << text << int(text.size()) << 0 << " more words" << 1000 << -1;
    QTest::newRow("a line feed at the end") << text << int(text.size()) << 0 << "\n" << 1000 << -1;
    QTest::newRow("a letter before a line feed ending the text") << (words(60) + "\n") << 3 << 0 << "x" << 1000 << -1;
    QTest::newRow("all of it") << text << 0 << int(text.size()) << "New" << 1000 << -1;
    QTest::newRow("to nothing") << text << 0 << int(text.size()) << "" << 1000 << -1;
    QTest::newRow("from nothing") << QString() << 0 << 0 << words(50) << 1000 << -1;
    QTest::newRow("pairs and accents") << QStringLiteral("a\U0001F600 e\u0301 ").repeated(200) << 40 << 2 << "b" << 1000
                                       << -1;
    QTest::newRow("tabs and carriage returns")
        << QStringLiteral("Col\tumn\r\nRow ").repeated(100) << 33 << 0 << "\t" << 1000 << -1;
    // A word many times wider than the line, on a line of its own: where it ends, before the next word, a
    // line feed, spaces, a hyphen or the end of the text, is where the next line starts.
    const QString overlong(20000, u'w');
    const QString around = words(40) + u' ' + overlong + u' ' + words(40);
    QTest::newRow("an overlong word, a letter before it") << around << 10 << 0 << "x" << 1000 << -1;
    QTest::newRow("an overlong word, a letter in it")
        << around << int(words(40).size()) + 5000 << 0 << "x" << 1000 << -1;
    QTest::newRow("an overlong word, a space in it")
        << around << int(words(40).size()) + 15000 << 0 << " " << 1000 << -1;
    QTest::newRow("an overlong word, a letter after it") << around << int(around.size()) - 3 << 0 << "x" << 1000 << -1;
    QTest::newRow("an overlong word, joined to the next")
        << around << int(words(40).size() + 1 + overlong.size()) << 1 << "" << 1000 << -1;
    QTest::newRow("an overlong word, spaces and a line feed after it")
        << (overlong + QStringLiteral("   \n") + words(20)) << 100 << 0 << "x" << 1000 << -1;
    QTest::newRow("an overlong word, a hyphen in it")
        << around << int(words(40).size()) + 12000 << 0 << "-" << 1000 << -1;
    QTest::newRow("an overlong word ending the text") << overlong << 7000 << 0 << "x" << 1000 << -1;
}

void tst_WrappedLines::editsRewrapAsTheWholeText()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(int, maxLines);
    QFETCH(int, shortenedLine);
    const QFont font = QApplication::font();
    constexpr int kWidth = 200;

    WrappedLines lines;
    lines.wrap(text, font, kWidth, maxLines);
    if (shortenedLine >= 0) {
        at = int(lines.lines().at(shortenedLine).start) + 1;
        removed = int(text.indexOf(u' ', at) - at);
    }
    const std::vector<Span> before = spansOf(lines);
    QString edited = text;
    edited.replace(at, removed, inserted);
    const auto [changedFirst, changedEnd] = lines.wrap(edited, font, kWidth, maxLines);

    std::vector<Span> expected = wrappedWhole(edited, font, kWidth, maxLines);
    // A text ends without an empty line after it, unless a line feed ends it; an empty text has no lines.
    if (!expected.empty() && expected.back().second == 0 && !edited.endsWith(u'\n'))
        expected.pop_back();
    QCOMPARE(spansOf(lines), expected);
    const qsizetype shown = expected.empty() ? 0 : expected.back().first + expected.back().second;
    QCOMPARE(lines.shownLength(), shown);

    // The lines outside the changed ones show what they showed, where they showed it: only the changed ones
    // are painted again.
    const std::vector<Span> after = spansOf(lines);
    for (int i = 0; i < int(std::max(before.size(), after.size())); ++i) {
        if (i >= changedFirst && i < changedEnd)
            continue;
        QVERIFY2(i < int(before.size()) && i < int(after.size()), qPrintable(QString::number(i)));
        QCOMPARE(edited.mid(after[i].first, after[i].second), text.mid(before[i].first, before[i].second));
    }

    // Each line's own layout holds its text; a line of a word far wider than it, the start of that word, at
    // least twice as wide as the line, which is all the label shows of it.
    for (const WrappedLines::Line& line : lines.lines()) {
        QVERIFY(line.layout);
        const QTextLine laidOut = line.layout->lineAt(0);
        QVERIFY(laidOut.textLength() == line.length ||
                (laidOut.textLength() < line.length && laidOut.naturalTextWidth() >= 2 * kWidth));
    }
}

void tst_WrappedLines::onlyTheChangedLinesAreReported()
{
    const QFont font = QApplication::font();
    const QString text = words(2000);
    WrappedLines lines;
    const auto [firstAll, endAll] = lines.wrap(text, font, 200, 60);
    QCOMPARE(firstAll, 0);
    QCOMPARE(endAll, 60);
    const std::vector<Span> before = spansOf(lines);

    // A letter typed into the tenth line changes that line and a few after it, not the ones before it nor
    // those after the wrapping meets the old lines again.
    const qsizetype at = before[10].first + 2;
    QString edited = text;
    edited.insert(at, u'x');
    const auto [first, end] = lines.wrap(edited, font, 200, 60);
    QVERIFY(first <= 10);
    QVERIFY(first >= 8);
    QVERIFY(end > 10);
    QVERIFY2(end < 30, "the wrapping never met the old lines again");
    const std::vector<Span> after = spansOf(lines);
    for (int i = 0; i < first; ++i)
        QCOMPARE(after[i], before[i]);
    for (int i = end; i < 60; ++i)
        QCOMPARE(after[i], Span(before[i].first + 1, before[i].second));

    // The same text again changes nothing.
    const auto [same, sameEnd] = lines.wrap(edited, font, 200, 60);
    QCOMPARE(same, sameEnd);
}

void tst_WrappedLines::aNewLayoutWrapsAsAFreshWrap_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("pointSize"); // 0: the application's font
    QTest::addColumn<bool>("edited");

    // Wrapped first at 200 pixels into at most 40 lines in the application's font.
    QTest::newRow("narrower") << 150 << 40 << 0 << false;
    QTest::newRow("wider") << 260 << 40 << 0 << false;
    QTest::newRow("a pixel narrower") << 199 << 40 << 0 << false;
    QTest::newRow("more lines") << 200 << 60 << 0 << false;
    QTest::newRow("fewer lines") << 200 << 20 << 0 << false;
    QTest::newRow("a larger font") << 200 << 40 << 20 << false;
    QTest::newRow("narrower, the text edited too") << 150 << 40 << 0 << true;
    QTest::newRow("a larger font, the text edited too") << 200 << 40 << 20 << true;
}

void tst_WrappedLines::aNewLayoutWrapsAsAFreshWrap()
{
    QFETCH(int, width);
    QFETCH(int, maxLines);
    QFETCH(int, pointSize);
    QFETCH(bool, edited);
    const QString text = words(600);
    WrappedLines lines;
    lines.wrap(text, QApplication::font(), 200, 40);
    const int linesBefore = int(lines.lines().size());

    QFont font = QApplication::font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    QString newText = text;
    if (edited)
        newText.insert(300, QStringLiteral("more "));
    const auto [first, end] = lines.wrap(newText, font, width, maxLines);

    // What the lines of the old layout knew says nothing of the new one: every line is wrapped again, as a
    // fresh wrap at the new layout does it, and reported for painting.
    WrappedLines fresh;
    fresh.wrap(newText, font, width, maxLines);
    QCOMPARE(spansOf(lines), spansOf(fresh));
    QCOMPARE(spansOf(lines), wrappedWhole(newText, font, width, maxLines));
    QCOMPARE(first, 0);
    QVERIFY(end >= std::max(int(lines.lines().size()), linesBefore));
    for (const WrappedLines::Line& line : lines.lines())
        QVERIFY(line.layout && line.layout->lineAt(0).textLength() == line.length);
}

QTEST_MAIN(tst_WrappedLines)
#include "tst_WrappedLines.moc"
