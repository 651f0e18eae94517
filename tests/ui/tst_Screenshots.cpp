// Pictures of the built editor for the README, taken on Xvfb under openbox, which gives the windows their
// frames: the main window with examples/outpost.eng open, and the Search window with a hit. They are
// written to screenshots/ in the build folder; scripts/screenshots copies them into docs/.

#include "WindowManagerSession.h"

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// How long the windows get to paint after the last key before they are photographed.
constexpr int kPaintMs = 700;
// The word the Search window finds, in "Emberline Flame Tank".
const QString kSearchWord = QStringLiteral("tank");
// The gap between the main window's frame and the Search window's, in pixels.
constexpr int kWindowGap = 16;

// The windows on a screen picture, cut out of the black desktop around them, which becomes transparent.
QImage windowsOnly(const QImage& screen)
{
    QImage image = screen.convertToFormat(QImage::Format_ARGB32);
    const QRgb desktop = qRgb(0, 0, 0);
    std::vector<QPoint> pending;
    const auto clear = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.pixel(x, y) == desktop) {
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
            pending.emplace_back(x, y);
        }
    };
    // The desktop is the black reached from the screen's edges; black inside a window stays.
    for (int x = 0; x < image.width(); ++x) {
        clear(x, 0);
        clear(x, image.height() - 1);
    }
    for (int y = 0; y < image.height(); ++y) {
        clear(0, y);
        clear(image.width() - 1, y);
    }
    while (!pending.empty()) {
        const QPoint point = pending.back();
        pending.pop_back();
        clear(point.x() + 1, point.y());
        clear(point.x() - 1, point.y());
        clear(point.x(), point.y() + 1);
        clear(point.x(), point.y() - 1);
    }
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    return right < 0 ? QImage() : image.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
}

// Mean brightness (0 to 255) of the opaque part of an image.
double brightness(const QImage& image)
{
    double sum = 0;
    qint64 count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                sum += qGray(image.pixel(x, y));
                ++count;
            }
    return count == 0 ? 0 : sum / double(count);
}

} // namespace

class tst_Screenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void editorWithATable();
    void searchWindowWithAHit();

private:
    // Photographs the screen and saves the windows on it as NAME in the screenshots folder; answers the
    // picture saved.
    QImage takeScreenshot(const QString& name) const;

    WindowManagerSession m_desktop;
    QProcess m_editor;
    QString m_import;
    QString m_mainWindow;
    QTemporaryDir m_scratch;
};

void tst_Screenshots::initTestCase()
{
    const QString missing = m_desktop.findTools();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing));
    m_import = QStandardPaths::findExecutable(QStringLiteral("import"));
    if (m_import.isEmpty())
        QSKIP("ImageMagick's import is not installed (Debian package imagemagick): no screen to photograph the "
              "editor on");
    QVERIFY(m_scratch.isValid());
    const QString example = QFINDTESTDATA("../../examples/outpost.eng");
    QVERIFY2(!example.isEmpty(), "examples/outpost.eng is missing");

    const QString failure = m_desktop.start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The pointer out of the way, so that no tooltip shows.
    QVERIFY(m_desktop.xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}));

    // Started beside the example and given its bare name, the editor shows no folder in its caption.
    m_editor.setWorkingDirectory(QFileInfo(example).absolutePath());
    m_mainWindow =
        m_desktop.startEditor(m_editor, {QFileInfo(example).fileName()}, QStringLiteral("^outpost.eng - Quorvel$"));
    QVERIFY2(!m_mainWindow.isEmpty(), "the editor did not show a window captioned \"outpost.eng - Quorvel\"");
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_mainWindow}));
}

void tst_Screenshots::cleanupTestCase()
{
    stopProcess(m_editor);
    m_desktop.stop();
}

QImage tst_Screenshots::takeScreenshot(const QString& name) const
{
    const QString screen = m_scratch.filePath(QStringLiteral("screen.png"));
    if (!runTool(m_import, {QStringLiteral("-window"), QStringLiteral("root"), screen}, m_desktop.environment())
             .isEmpty())
        return QImage();
    const QImage windows = windowsOnly(QImage(screen));
    const QDir folder(QDir(qEnvironmentVariable("QUORVEL_BIN_DIR")).filePath(QStringLiteral("../screenshots")));
    if (windows.isNull() || !folder.mkpath(QStringLiteral(".")) || !windows.save(folder.filePath(name)))
        return QImage();
    return windows;
}

void tst_Screenshots::editorWithATable()
{
    // A mission text selected: the list, the edit box with a long entry and the position in the status line.
    for (int i = 0; i < 8; ++i)
        QVERIFY(m_desktop.key(QStringLiteral("Down")));
    QTest::qWait(kPaintMs);
    const QImage shot = takeScreenshot(QStringLiteral("editor.png"));
    QVERIFY(!shot.isNull());
    const QRect window = m_desktop.windowGeometry(m_mainWindow);
    // The window with its frame, and painted: an unpainted one is dark.
    QVERIFY(shot.width() > window.width() && shot.height() > window.height());
    QVERIFY2(brightness(shot) > 128, "the window looks unpainted");
}

void tst_Screenshots::searchWindowWithAHit()
{
    // The search goes on from the selected entry: from the first, it finds the word in the list's upper half.
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_mainWindow}));
    QVERIFY(m_desktop.key(QStringLiteral("Home")));
    QVERIFY(m_desktop.key(QStringLiteral("F3")));
    const QStringList searchName{QStringLiteral("--name"), QStringLiteral("^Search$")};
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.visibleWindows(searchName).isEmpty(), kRealDisplayTimeoutMs);
    const QString search = m_desktop.visibleWindows(searchName).constFirst();
    // Beside the main window rather than over its list, so that both show the hit.
    const QRect main = m_desktop.windowGeometry(m_mainWindow);
    const QPoint place(main.right() + kWindowGap, main.top());
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), search,
                               QString::number(place.x()), QString::number(place.y())}));
    // The window manager places the frame where the window was asked to go; the tops of the two windows
    // line up once the second move takes off the difference.
    const QPoint off = m_desktop.windowGeometry(search).topLeft() - place;
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowmove"), QStringLiteral("--sync"), search,
                               QString::number(place.x() - off.x()), QString::number(place.y() - off.y())}));
    QVERIFY(m_desktop.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), search}));
    QVERIFY(m_desktop.type(kSearchWord));
    QVERIFY(m_desktop.key(QStringLiteral("Return")));
    // The hit hides the Search window for a moment and brings it back.
    QTest::qWait(kPaintMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.visibleWindows(searchName).isEmpty(), kRealDisplayTimeoutMs);
    QTest::qWait(kPaintMs);
    const QImage shot = takeScreenshot(QStringLiteral("search.png"));
    QVERIFY(!shot.isNull());
    const QRect window = m_desktop.windowGeometry(m_mainWindow);
    QVERIFY(shot.width() > window.width() && shot.height() > window.height());
    QVERIFY2(brightness(shot) > 128, "the windows look unpainted");
}

QTEST_GUILESS_MAIN(tst_Screenshots)
#include "tst_Screenshots.moc"
