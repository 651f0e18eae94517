// The page a table opens in: tables made from sentences of the games' languages, written in every page that
// holds them, must read as written under the page found; English and tables of 7-bit bytes keep the default.

#include "layouts/TableFile.h"
#include "text/CodePage.h"
#include "text/CodePageDetection.h"
#include "text/OfferedCodePages.h"
#include "TestBytes.h"

#include <QFile>
#include <QTest>

using quorvel::CodePage;
using quorvel::OfferedCodePage;
using quorvel::StringTable;

namespace {

struct Language {
    const char* name;
    QStringList sentences;
};

// Messages of the kind the games show, in each language a translation is made into.
const QList<Language>& languages()
{
    static const QList<Language> all = {
        {"German",
         {QStringLiteral("Gebäude zerstört."), QStringLiteral("Übung für Straßenkämpfe beginnt."),
          QStringLiteral("Die Einheit ist bereit. Wählen Sie ein Ziel."),
          QStringLiteral("Nicht genügend Geldmittel für den Bau."),
          QStringLiteral("Größe der Karte: klein, mittel oder groß."),
          QStringLiteral("Mission erfüllt! Kehren Sie zur Basis zurück."), QStringLiteral("Ölbohrturm eingenommen."),
          QStringLiteral("Spiel läuft. Möchten Sie wirklich aufhören?")}},
        {"French",
         {QStringLiteral("Bâtiment détruit."), QStringLiteral("Unité prête. Sélectionnez une cible."),
          QStringLiteral("Crédits insuffisants pour la construction."),
          QStringLiteral("Mission accomplie ! Retournez à la base."),
          QStringLiteral("Renforts en approche, tenez la position jusqu'à leur arrivée."),
          QStringLiteral("Le réacteur nucléaire est hors d'état."),
          QStringLiteral("Entraînement terminé : les soldats sont prêts."),
          QStringLiteral("Où est l'ennemi ? Les éclaireurs n'ont rien trouvé."),
          QStringLiteral("Cœur de la base : défendez le chantier de construction.")}},
        {"Spanish",
         {QStringLiteral("Edificio destruido. ¡Reconstrúyelo!"), QStringLiteral("Unidad lista. ¿Cuál es el objetivo?"),
          QStringLiteral("Créditos insuficientes para la construcción."),
          QStringLiteral("¡Misión cumplida! Vuelve a la base."),
          QStringLiteral("Refuerzos en camino: mantén la posición."),
          QStringLiteral("¿Seguro que quieres abandonar la partida?"),
          QStringLiteral("El reactor nuclear está dañado."),
          QStringLiteral("Entrenamiento terminado; los soldados están listos.")}},
        {"Polish",
         {QStringLiteral("Budynek został zniszczony."), QStringLiteral("Jednostka gotowa. Wskaż cel ataku."),
          QStringLiteral("Za mało środków na budowę."), QStringLiteral("Misja zakończona sukcesem! Wróć do bazy."),
          QStringLiteral("Posiłki są w drodze, utrzymaj pozycję."), QStringLiteral("Czy na pewno chcesz opuścić grę?"),
          QStringLiteral("Reaktor jądrowy został uszkodzony."), QStringLiteral("Szkolenie żołnierzy zakończone."),
          QStringLiteral("Źródło zasilania wyłączone.")}},
        {"Czech",
         {QStringLiteral("Budova byla zničena."), QStringLiteral("Jednotka připravena. Vyberte cíl."),
          QStringLiteral("Nedostatek peněz na stavbu."), QStringLiteral("Mise splněna! Vraťte se na základnu."),
          QStringLiteral("Posily jsou na cestě, udržte pozici."), QStringLiteral("Opravdu chcete ukončit hru?"),
          QStringLiteral("Jaderný reaktor je poškozený."), QStringLiteral("Výcvik vojáků skončil."),
          QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy.")}},
        {"Russian",
         {QStringLiteral("Здание разрушено."), QStringLiteral("Отряд готов. Выберите цель."),
          QStringLiteral("Недостаточно средств для постройки."),
          QStringLiteral("Задание выполнено! Возвращайтесь на базу."),
          QStringLiteral("Подкрепление в пути, удерживайте позицию."),
          QStringLiteral("Вы действительно хотите выйти из игры?"), QStringLiteral("Ядерный реактор повреждён."),
          QStringLiteral("Обучение солдат завершено."), QStringLiteral("Радар GPS отключён.")}},
    };
    return all;
}

// A table in a page reads right under the page found when every entry reads as written: a page that reads
// those bytes alike (German in 437, 850 and 852) is as right as the one it was written in.
bool readsRight(const StringTable& table, const QStringList& written)
{
    const std::optional<OfferedCodePage> found = quorvel::detectCodePage(table);
    const CodePage page(found ? found->converterName : CodePage::kDefaultName);
    for (int index = 0; index < table.count(); ++index)
        if (page.toText(table.entry(index)) != written.at(index))
            return false;
    return true;
}

// The sentences of the language that the page holds, each as its bytes in the page.
QStringList heldSentences(const Language& language, const CodePage& page)
{
    QStringList held;
    for (const QString& sentence : language.sentences)
        if (page.canEncode(sentence))
            held.append(sentence);
    return held;
}

StringTable tableIn(const CodePage& page, const QStringList& sentences)
{
    StringTable table;
    for (const QString& sentence : sentences)
        table.append(page.fromText(sentence));
    return table;
}

} // namespace

class tst_CodePageDetection : public QObject {
    Q_OBJECT

private slots:
    void tablesOf7BitBytesKeepTheirPage_data();
    void tablesOf7BitBytesKeepTheirPage();
    void theExampleTableKeepsTheDefault();
    void aHighByteAnywhereInALongEntryCounts_data();
    void aHighByteAnywhereInALongEntryCounts();
    void everyLanguageReadsRightInEveryPageThatHoldsIt_data();
    void everyLanguageReadsRightInEveryPageThatHoldsIt();
    void singleSentencesReadRight();
    void theGamesGermanIsFoundIn437();
    void englishWithTypographyStaysInTheDefault_data();
    void englishWithTypographyStaysInTheDefault();
};

void tst_CodePageDetection::tablesOf7BitBytesKeepTheirPage_data()
{
    QTest::addColumn<StringTable>("table");
    QTest::newRow("empty") << StringTable();
    QTest::newRow("empty entries") << tableOf({"", ""});
    // English as the games write it: ellipses of dots, line breaks, the option screens' arrows.
    QTest::newRow("English") << tableOf({"Building destroyed.", "Unit ready. Select a target...",
                                         "Mission accomplished!\rReturn to base.", "\x10 Next \x11", "100% ready: GO!",
                                         "\x1E\x1F\x7F"});
}

void tst_CodePageDetection::tablesOf7BitBytesKeepTheirPage()
{
    QFETCH(StringTable, table);
    QVERIFY(!quorvel::detectCodePage(table));
}

void tst_CodePageDetection::theExampleTableKeepsTheDefault()
{
    const QString path = QFINDTESTDATA("../../examples/outpost.eng");
    QVERIFY2(!path.isEmpty(), "examples/outpost.eng is missing");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const quorvel::Result<StringTable> table = quorvel::readTable(quorvel::recognize(bytes), bytes);
    QVERIFY(table);
    QVERIFY(table.value().count() > 0);
    QVERIFY(!quorvel::detectCodePage(table.value()));
}

void tst_CodePageDetection::aHighByteAnywhereInALongEntryCounts_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("position");
    // Entries are looked at several bytes at a time: the first and last byte of such a stretch, and the
    // bytes after the last whole one.
    QTest::newRow("first of one byte") << 1 << 0;
    QTest::newRow("last of a short entry") << 31 << 30;
    QTest::newRow("first of 32") << 32 << 0;
    QTest::newRow("last of 32") << 32 << 31;
    QTest::newRow("first after 32") << 33 << 32;
    QTest::newRow("last of 63") << 63 << 62;
    QTest::newRow("eighth of a stretch") << 64 << 39;
    QTest::newRow("last of a line of 510") << 510 << 509;
    QTest::newRow("middle of a line of 510") << 510 << 300;
}

void tst_CodePageDetection::aHighByteAnywhereInALongEntryCounts()
{
    QFETCH(int, length);
    QFETCH(int, position);
    QByteArray entry(length, 'a');
    entry[position] = '\xE4'; // ä in 1252
    QVERIFY(quorvel::detectCodePage(tableOf({"Unit ready.", entry})));
    entry[position] = 'a';
    QVERIFY(!quorvel::detectCodePage(tableOf({"Unit ready.", entry})));
}

void tst_CodePageDetection::everyLanguageReadsRightInEveryPageThatHoldsIt_data()
{
    QTest::addColumn<QString>("converterName");
    QTest::addColumn<QStringList>("sentences");
    for (const Language& language : languages())
        for (const OfferedCodePage& offered : quorvel::offeredCodePages()) {
            const QStringList held = heldSentences(language, CodePage(offered.converterName));
            // A page holding at most one of the sentences is not one the language is written in.
            if (held.size() < 2)
                continue;
            QTest::addRow("%s in %s", language.name, offered.shortName)
                << QString::fromLatin1(offered.converterName) << held;
        }
}

void tst_CodePageDetection::everyLanguageReadsRightInEveryPageThatHoldsIt()
{
    QFETCH(QString, converterName);
    QFETCH(QStringList, sentences);
    const StringTable table = tableIn(CodePage(converterName.toLatin1()), sentences);
    const std::optional<OfferedCodePage> found = quorvel::detectCodePage(table);
    QVERIFY(found);
    QVERIFY2(readsRight(table, sentences), found->shortName);
}

void tst_CodePageDetection::singleSentencesReadRight()
{
    // The hardest case: a table of one sentence. The share is the figure README states.
    int tables = 0;
    int right = 0;
    QStringList wrong;
    for (const Language& language : languages())
        for (const OfferedCodePage& offered : quorvel::offeredCodePages()) {
            const CodePage page(offered.converterName);
            const QStringList held = heldSentences(language, page);
            if (held.size() < 2)
                continue;
            for (const QString& sentence : held) {
                const StringTable table = tableIn(page, {sentence});
                ++tables;
                if (readsRight(table, {sentence}))
                    ++right;
                else
                    wrong.append(QStringLiteral("%1 in %2: %3 (found %4)")
                                     .arg(QLatin1StringView(language.name), QLatin1StringView(offered.shortName),
                                          sentence, QLatin1StringView(quorvel::detectCodePage(table)->shortName)));
            }
        }
    qInfo("%d of %d single-sentence tables read right (%.1f%%)", right, tables, 100.0 * right / tables);
    for (const QString& miss : wrong)
        qInfo("%s", qPrintable(miss));
    // Fewer than one table in twenty read wrong: what README promises.
    QVERIFY2(right * 20 >= tables * 19, qPrintable(wrong.join(u'\n')));
}

void tst_CodePageDetection::theGamesGermanIsFoundIn437()
{
    // What a German table of the games holds, read as 1252 "šbung f□r Straáe".
    const StringTable table = tableOf({QByteArray("\x9A"
                                                  "bung f\x81r Stra\xE1"
                                                  "e")});
    const std::optional<OfferedCodePage> found = quorvel::detectCodePage(table);
    QVERIFY(found);
    QCOMPARE(found->shortName, "437");
    // And the same words typed in 1252 stay there, ahead of 1250, which reads them alike.
    const std::optional<OfferedCodePage> typed = quorvel::detectCodePage(tableOf({QByteArray("Gr\xF6\xDF"
                                                                                             "e")}));
    QVERIFY(typed);
    QCOMPARE(typed->shortName, "1252");
}

void tst_CodePageDetection::englishWithTypographyStaysInTheDefault_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("trade mark") << QStringLiteral("Command Center\u2122");
    QTest::newRow("euro alone") << QStringLiteral("Price: 5 \u20AC");
    QTest::newRow("copyright and dash") << QStringLiteral("\u00A9 1995 \u2013 all rights reserved");
    QTest::newRow("quotes and ellipsis") << QStringLiteral("\u201CNod\u201D is coming\u2026");
    QTest::newRow("a borrowed word") << QStringLiteral("Caf\u00E9 destroyed.");
}

void tst_CodePageDetection::englishWithTypographyStaysInTheDefault()
{
    QFETCH(QString, text);
    const StringTable table = tableOf({CodePage().fromText(text), "Unit ready."});
    QVERIFY(readsRight(table, {text, QStringLiteral("Unit ready.")}));
}

QTEST_APPLESS_MAIN(tst_CodePageDetection)
#include "tst_CodePageDetection.moc"
