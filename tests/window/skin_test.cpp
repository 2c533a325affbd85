/*
 * Tests how the main window is skinned from a file beside the program. Without the file, nothing
 * is called and the design stays white. With it, the window's colours turn to the button face
 * first, and then the engine is called in a fixed order. Recording engines check which kinds of
 * path count as the skin file and how the flag bit is set. The style-sheet engine is checked for
 * layering, failure on missing files, the shipped skin and start-up.
 */
#include "window/skin.h"

#include "platform/failure.h"
#include "window/back_color.h"
#include "window/form1_fixture.h"
#include "window/recording_skin_engine.h"
#include "window/skin_engine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// A button face that cannot be taken for the design's white.
const QColor buttonFace(212, 196, 170);

// Parent folders are made first so skin paths in new folders can be written. A file that cannot be
// opened fails the test.
void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The skin's place inside a given program folder, built from skinFileName.
QString skinIn(const QString &programFolder)
{
    return programFolder + QLatin1Char('/') + QLatin1String(skinFileName);
}

// The main window, not yet loaded, under a button face of its own.
class SkinTest : public Form1Test {
protected:
    // The button face is changed before the window is created, so any control showing buttonFace
    // got it from the skin step, not from the design.
    void SetUp() override
    {
        Form1Test::SetUp();
        QPalette palette = m_palette;
        palette.setColor(QPalette::Button, buttonFace);
        QApplication::setPalette(palette);
        create();
    }
    void TearDown() override
    {
        // Palette and style sheet belong to the whole application, so both are reset here or they
        // would carry into later tests.
        QApplication::setPalette(m_palette);
        qApp->setStyleSheet(QString());
    }

    QString skinPath() const { return skinIn(programFolder.path()); }

    // The background colours of the window, its frames and its option buttons.
    static std::string backColours(const Form1 &form)
    {
        QStringList colours;
        for (const QWidget *control : std::initializer_list<const QWidget *>{
                 &form, form.Frame2, form.Frame3, form.Frame4, form.Option1, form.Option2, form.Option3, form.Option4,
                 form.Option5})
            colours << backColor(*control).name();
        return colours.join(' ').toStdString();
    }
    static std::string allIn(const QColor &colour) { return QStringList(9, colour.name()).join(' ').toStdString(); }

    RecordingSkinEngine engine;

private:
    // Taken when the test object is built, before SetUp changes the palette, so TearDown can
    // restore it.
    const QPalette m_palette = QApplication::palette();
};

TEST_F(SkinTest, WithoutTheSkinFileNothingIsLoadedAndTheDesignStaysWhite)
{
    ApplySkin(*window, programFolder.path(), engine);

    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_EQ(backColours(*window), allIn(Qt::white));
}

TEST_F(SkinTest, ColoursTurnToButtonFaceBeforeTheEngineIsCalledInOrder)
{
    writeFile(skinPath(), "QPushButton { color: black; }");
    // Flags read as 4 come back as 5: the lowest bit is added to what the engine reported.
    engine.flags = 4;
    std::string coloursAtLoad;
    // Sampling the colours at load time shows the button face was already set before the engine
    // did anything.
    engine.onLoad = [&] { coloursAtLoad = backColours(*window); };

    ApplySkin(*window, programFolder.path(), engine);

    EXPECT_EQ(coloursAtLoad, allIn(buttonFace));
    const QStringList expected = {
        QStringLiteral("load %1 ''").arg(skinPath()),
        QStringLiteral("read flags 4"),
        QStringLiteral("write flags 5"),
        QStringLiteral("style dialogs 1"),
        QStringLiteral("uniform base style 1"),
        QStringLiteral("apply to Form1"),
    };
    EXPECT_EQ(engine.calls.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST_F(SkinTest, TheFlagBitIsAddedOnlyWhenMissing)
{
    writeFile(skinPath(), "");
    // Each pair is the flags read and the flags written. 0 becomes 1 and 6 becomes 7, while 1 and
    // 7 already carry the bit and are written back unchanged.
    for (const auto &[read, written] : {std::pair{0, 1}, {1, 1}, {6, 7}, {7, 7}}) {
        engine.calls.clear();
        engine.flags = read;
        ApplySkin(*window, programFolder.path(), engine);
        EXPECT_TRUE(engine.calls.contains(QStringLiteral("write flags %1").arg(written))) << read;
    }
}

TEST_F(SkinTest, AFailingEngineKeepsTheColoursAlreadySet)
{
    writeFile(skinPath(), "");
    engine.onLoad = [] { throw Failure(QStringLiteral("skin engine missing")); };

    // The engine's failure comes out of ApplySkin unchanged, not swallowed.
    EXPECT_THROW(ApplySkin(*window, programFolder.path(), engine), Failure);

    EXPECT_EQ(backColours(*window), allIn(buttonFace));
    // Only the load is recorded, so no later engine call runs after the throw.
    EXPECT_EQ(engine.calls.size(), 1);
}

// name also becomes a folder name, so each case has its own program folder. counts tells whether
// the path should be taken as the skin.
struct LookupCase {
    const char *name;
    std::function<void(const QString &skinPath)> make;
    bool counts;
};

void makeFolderFor(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
}

TEST_F(SkinTest, OnlyAPlainFileCountsAsTheSkin)
{
    const QString elsewhere = programFolder.filePath(QStringLiteral("elsewhere.qss"));
    writeFile(elsewhere, "");
    // Only a plain file, or a link to one, counts. A folder, a named pipe, a dangling link and a
    // name differing only in letter case do not.
    const std::vector<LookupCase> cases = {
        {"plain file", [](const QString &path) { writeFile(path, ""); }, true},
        {"link to a plain file", [&](const QString &path) { makeFolderFor(path); QFile::link(elsewhere, path); }, true},
        {"folder", [](const QString &path) { QDir().mkpath(path); }, false},
        {"named pipe", [](const QString &path) { makeFolderFor(path); mkfifo(QFile::encodeName(path), 0644); }, false},
        {"dangling link", [](const QString &path) { makeFolderFor(path); QFile::link(QStringLiteral("/nonexistent"), path); }, false},
        {"name in other case", [](const QString &path) { writeFile(QFileInfo(path).path() + QStringLiteral("/O.cjs"), ""); }, false},
    };
    for (const LookupCase &lookup : cases) {
        // A fresh window for each case, so colours set by an earlier case cannot pass a later one.
        Form1 &form = create();
        RecordingSkinEngine recorder;
        // the program may well live under a hidden folder; that does not hide the skin
        const QString folder = programFolder.filePath(QStringLiteral(".programs/") + QLatin1String(lookup.name));
        QDir().mkpath(folder);
        lookup.make(skinIn(folder));

        ApplySkin(form, folder, recorder);

        EXPECT_EQ(!recorder.calls.isEmpty(), lookup.counts) << lookup.name;
        // The window's colour changes exactly when the skin counts, and stays the design's white
        // otherwise.
        EXPECT_EQ(backColor(form).name(), (lookup.counts ? buttonFace : QColor(Qt::white)).name()) << lookup.name;
    }
}

TEST_F(SkinTest, TheStyleSheetEngineSkinsTheWindowAndTheDialogs)
{
    const QByteArray rule = "QPushButton#PushButton2 { background: rgb(10, 200, 30); border: none; }";
    writeFile(skinPath(), rule);
    StyleSheetSkinEngine sheets;

    ApplySkin(*window, programFolder.path(), sheets);

    EXPECT_TRUE(window->testAttribute(Qt::WA_StyledBackground));
    EXPECT_EQ(qApp->styleSheet(), QString::fromLatin1(rule));
    // The rule sets the background and removes the border, so a pixel four in from the corner of
    // Start shows the rule's colour.
    EXPECT_EQ(window->PushButton2->grab().toImage().pixelColor(4, 4), QColor(10, 200, 30));
}

TEST(StyleSheetSkinEngineTest, LayersTheVariantAndFailsOnMissingFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    writeFile(folder.filePath(QStringLiteral("base.qss")), "QLabel { color: red; }");
    writeFile(folder.filePath(QStringLiteral("dark.qss")), "QLabel { color: white; }");
    StyleSheetSkinEngine engine;

    engine.loadFile(folder.filePath(QStringLiteral("base.qss")), QStringLiteral("dark.qss"));
    // The variant's sheet follows the base on a new line, so its rules override the base's for the
    // same selector.
    EXPECT_EQ(engine.styleSheet(), QStringLiteral("QLabel { color: red; }\nQLabel { color: white; }"));

    // A missing base, a missing variant and a folder given as the base each end in a Failure.
    EXPECT_THROW(engine.loadFile(folder.filePath(QStringLiteral("none.qss")), QString()), Failure);
    EXPECT_THROW(engine.loadFile(folder.filePath(QStringLiteral("base.qss")), QStringLiteral("none.qss")), Failure);
    EXPECT_THROW(engine.loadFile(folder.path(), QString()), Failure);
}

// Points at the current test's list only while the handler below is installed.
QStringList *collectedWarnings = nullptr;

// Every message type is collected; the test then filters for parse errors.
void collectWarning(QtMsgType, const QMessageLogContext &, const QString &message)
{
    *collectedWarnings << message;
}

TEST_F(SkinTest, TheShippedSkinParsesAndGivesStartConvertingItsAccent)
{
    QStringList warnings;
    collectedWarnings = &warnings;
    // The handler covers only applying and showing, and the previous one is restored before any
    // assertion can return early.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarning);
    StyleSheetSkinEngine sheets;

    ApplySkin(*window, QStringLiteral(TABLORNIS_PROGRAM_DIR), sheets);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QImage shot = window->grab().toImage();
    qInstallMessageHandler(previous);

    EXPECT_FALSE(sheets.styleSheet().isEmpty());
    EXPECT_TRUE(warnings.filter(QStringLiteral("parse")).isEmpty()) << warnings.join('\n').toStdString();
    const QRect start = window->PushButton2->geometry();
    // Six pixels in from Start's left edge at half its height. The shipped skin's accent must be
    // clearly blue there, with blue exceeding red by more than 60.
    const QColor accent = shot.pixelColor(start.topLeft() + QPoint(6, start.height() / 2));
    EXPECT_GT(accent.blue(), accent.red() + 60) << accent.name().toStdString();
}

// Start-up applies the skin first, before anything else of the load handler.
TEST_F(SkinTest, StartUpAppliesTheSkinBesideTheProgram)
{
    // The shipped skin is copied beside the program, and start() must then skin the window as part
    // of starting it.
    makeFolderFor(skinPath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(TABLORNIS_PROGRAM_DIR "/x/o.cjs"), skinPath()));

    Form1 &form = start();

    // A skin that failed to load would show a prompt, so none may appear.
    EXPECT_TRUE(prompts.shown.empty()) << prompts.messages().join('\n').toStdString();
    EXPECT_TRUE(form.testAttribute(Qt::WA_StyledBackground));
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QPushButton#PushButton2")));
    EXPECT_EQ(backColor(*form.Frame3).name(), buttonFace.name());
}

} // namespace
