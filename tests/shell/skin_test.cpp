/*
 * Checks ApplySkin, which looks for the skin file in a program folder. If the file is there, it
 * turns the window and its window-coloured controls from white to the palette's button face, then
 * drives a skin engine through a fixed sequence of calls. RecordingSkinEngine logs each call as
 * text and can run a hook at load, so tests see the order, the flag values and the colours at that
 * moment. StyleSheetSkinEngine is the real engine: it loads a style sheet file, layers a variant
 * on it and applies it application-wide. The fixture swaps in a distinctive button face and
 * restores the palette and style sheet afterwards.
 */
#include "shell/skin.h"

#include "platform/failure.h"
#include "shell/back_color.h"
#include "shell/recording_skin_engine.h"
#include "shell/skin_engine.h"
#include "shell/stand_in_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// A button face that cannot be taken for the design's white.
const QColor buttonFace(212, 196, 170);

void writeFile(const QString &path, const QByteArray &text)
{
    // Creates the parent folder first; a failed open aborts only this helper, since ASSERT returns
    // from the void function, and the caller carries on.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QPalette palette = m_palette;
        palette.setColor(QPalette::Button, buttonFace);
        QApplication::setPalette(palette);
    }
    void TearDown() override
    {
        QApplication::setPalette(m_palette);
        // Clearing the application style sheet keeps a StyleSheetSkinEngine test from styling the
        // next one.
        qApp->setStyleSheet(QString());
    }

    QString skinPath() const { return folder.filePath(QLatin1String(skinFileName)); }

    // The background colours of the window and of the controls that follow it.
    QStringList backColours()
    {
        // The window comes first, then the controls in windowColouredControls order, so allIn
        // gives one entry per item.
        QStringList colours{backColor(window).name()};
        for (const QString &name : windowColouredControls)
            colours << backColor(window.control(name)).name();
        return colours;
    }
    QStringList allIn(const QColor &colour) const
    {
        return QStringList(windowColouredControls.size() + 1, colour.name());
    }

    QTemporaryDir folder;
    StandInWindow window;
    RecordingSkinEngine engine;

private:
    // Initialised at construction, before SetUp changes the palette, so TearDown restores the
    // original.
    const QPalette m_palette = QApplication::palette();
};

TEST_F(SkinTest, WithoutTheSkinFileNothingIsLoadedAndTheDesignStaysWhite)
{
    ApplySkin(window, folder.path(), engine);

    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_EQ(backColours(), allIn(Qt::white));
}

TEST_F(SkinTest, ColoursTurnToButtonFaceBeforeTheEngineIsCalledInOrder)
{
    writeFile(skinPath(), "QPushButton { color: black; }");
    // Flags read as 4 become 5, because the low bit is set and the other bits are kept.
    engine.flags = 4;
    QStringList coloursAtLoad;
    // The hook samples the colours at load time, which shows they change before the engine is
    // first called.
    engine.onLoad = [&] { coloursAtLoad = backColours(); };

    ApplySkin(window, folder.path(), engine);

    EXPECT_EQ(coloursAtLoad, allIn(buttonFace));
    EXPECT_EQ(engine.calls, QStringList({
                                QStringLiteral("load %1 ''").arg(skinPath()),
                                QStringLiteral("read flags 4"),
                                QStringLiteral("write flags 5"),
                                QStringLiteral("style dialogs 1"),
                                QStringLiteral("uniform base style 1"),
                                QStringLiteral("apply to Form1"),
                            }));
}

TEST_F(SkinTest, TheFlagBitIsAddedOnlyWhenMissing)
{
    writeFile(skinPath(), "");
    // Each pair is the flags read and the flags written: 0 and 6 gain the low bit to become 1 and
    // 7, while 1 and 7 are written unchanged.
    for (const auto &[read, written] : {std::pair{0, 1}, {1, 1}, {6, 7}, {7, 7}}) {
        engine.calls.clear();
        engine.flags = read;
        ApplySkin(window, folder.path(), engine);
        EXPECT_TRUE(engine.calls.contains(QStringLiteral("write flags %1").arg(written))) << read;
    }
}

TEST_F(SkinTest, AFailingEngineKeepsTheColoursAlreadySet)
{
    writeFile(skinPath(), "");
    engine.onLoad = [] { throw Failure(QStringLiteral("skin engine missing")); };

    // The load hook throws, so the Failure leaves ApplySkin after the colour change and after the
    // single load call.
    EXPECT_THROW(ApplySkin(window, folder.path(), engine), Failure);

    EXPECT_EQ(backColours(), allIn(buttonFace));
    EXPECT_EQ(engine.calls.size(), 1);
}

struct LookupCase {
    const char *name;
    std::function<void(const QString &skinPath)> make;
    bool counts;
};

TEST_F(SkinTest, OnlyAPlainFileCountsAsTheSkin)
{
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere.qss"));
    writeFile(elsewhere, "");
    // Only a plain file, or a link resolving to one, counts. A folder, a named pipe, a dangling
    // link or the same name in other letter case must leave the engine uncalled and the window
    // white.
    const std::vector<LookupCase> cases = {
        {"plain file", [](const QString &path) { writeFile(path, ""); }, true},
        {"link to a plain file", [&](const QString &path) { QDir().mkpath(QFileInfo(path).path()); QFile::link(elsewhere, path); }, true},
        {"folder", [](const QString &path) { QDir().mkpath(path); }, false},
        {"named pipe", [](const QString &path) { QDir().mkpath(QFileInfo(path).path()); mkfifo(QFile::encodeName(path), 0644); }, false},
        {"dangling link", [](const QString &path) { QDir().mkpath(QFileInfo(path).path()); QFile::link(QStringLiteral("/nonexistent/o.cjs"), path); }, false},
        {"name in other case", [](const QString &path) { writeFile(QFileInfo(path).path() + QStringLiteral("/O.cjs"), ""); }, false},
    };
    for (const LookupCase &lookup : cases) {
        // Each case gets its own window and recorder, so one case's calls and colours cannot
        // satisfy another.
        StandInWindow fresh;
        RecordingSkinEngine recorder;
        // the program may well live under a hidden folder; that does not hide the skin
        const QString programFolder = folder.filePath(QStringLiteral(".programs/") + QLatin1String(lookup.name));
        QDir().mkpath(programFolder);
        lookup.make(programFolder + QLatin1Char('/') + QLatin1String(skinFileName));

        ApplySkin(fresh, programFolder, recorder);

        EXPECT_EQ(!recorder.calls.isEmpty(), lookup.counts) << lookup.name;
        EXPECT_EQ(backColor(fresh).name(), (lookup.counts ? buttonFace : QColor(Qt::white)).name()) << lookup.name;
    }
}

TEST_F(SkinTest, TheStyleSheetEngineSkinsTheWindowAndTheDialogs)
{
    const QByteArray rule = "QPushButton#PushButton2 { background: rgb(10, 200, 30); border: none; }";
    writeFile(skinPath(), rule);
    StyleSheetSkinEngine sheets;

    ApplySkin(window, folder.path(), sheets);

    // The real engine marks the window for a styled background and sets the file text verbatim as
    // the application style sheet; the grabbed button then shows the rule's colour.
    EXPECT_TRUE(window.testAttribute(Qt::WA_StyledBackground));
    EXPECT_EQ(qApp->styleSheet(), QString::fromLatin1(rule));
    const QImage button = window.control(QStringLiteral("PushButton2")).grab().toImage();
    EXPECT_EQ(button.pixelColor(4, 4), QColor(10, 200, 30));
}

TEST(StyleSheetSkinEngineTest, LayersTheVariantAndFailsOnMissingFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeFile(folder.filePath(QStringLiteral("base.qss")), "QLabel { color: red; }");
    writeFile(folder.filePath(QStringLiteral("dark.qss")), "QLabel { color: white; }");
    StyleSheetSkinEngine engine;

    engine.loadFile(folder.filePath(QStringLiteral("base.qss")), QStringLiteral("dark.qss"));
    // The variant is looked up next to the base file and appended after it with a newline, so its
    // rules come later.
    EXPECT_EQ(engine.styleSheet(), QStringLiteral("QLabel { color: red; }\nQLabel { color: white; }"));

    EXPECT_THROW(engine.loadFile(folder.filePath(QStringLiteral("none.qss")), QString()), Failure);
    EXPECT_THROW(engine.loadFile(folder.filePath(QStringLiteral("base.qss")), QStringLiteral("none.qss")), Failure);
    // A missing base, a missing variant and a folder given as the base file all throw Failure.
    EXPECT_THROW(engine.loadFile(folder.path(), QString()), Failure);
}

// A plain function-pointer handler cannot hold state, so it writes through this global while the
// test owns the list.
QStringList *collectedWarnings = nullptr;

void collectWarning(QtMsgType, const QMessageLogContext &, const QString &message)
{
    *collectedWarnings << message;
}

TEST_F(SkinTest, TheShippedSkinParsesAndGivesStartConvertingItsAccent)
{
    QStringList warnings;
    collectedWarnings = &warnings;
    // The handler is installed before the skin is applied and restored right after the grab, so
    // only messages from applying and painting are collected.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    StyleSheetSkinEngine sheets;

    ApplySkin(window, QStringLiteral(TABLORNIS_PROGRAM_DIR), sheets);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    qInstallMessageHandler(previous);

    EXPECT_FALSE(sheets.styleSheet().isEmpty());
    EXPECT_TRUE(warnings.filter(QStringLiteral("parse")).isEmpty()) << warnings.join('\n').toStdString();
    const QWidget &start = window.control(QStringLiteral("PushButton2"));
    // Samples six pixels in from the left edge of Start Converting at half its height, where the
    // accent is expected to be strongly blue.
    const QColor accent = shot.pixelColor(start.geometry().topLeft() + QPoint(6, start.height() / 2));
    EXPECT_GT(accent.blue(), accent.red() + 60) << accent.name().toStdString();
}

} // namespace
