/*
 * Tests AddPathsOnceStarted, which takes paths given at start-up for the file list and adds them
 * only once the event loop runs. Files are created empty in a temporary folder; SetUp records the
 * current directory and TearDown restores it, because a test changes it to resolve a relative
 * path. A folder adds the files in it, and a missing path gives the same error box as a drop.
 */
#include "form1_fixture.h"

#include "window/open_with.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

class OpenWithTest : public Form1Test {
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        ASSERT_TRUE(files.isValid());
        startedIn = QDir::currentPath();
    }
    void TearDown() override { QDir::setCurrent(startedIn); }

    QString file(const QString &name)
    {
        const QString path = files.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // The file is created empty and closed when the local QFile goes out of scope; the full
        // path is returned.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QStringList items() const
    {
        QStringList texts;
        // List positions start at 1, so the loop runs from 1 to count().
        for (int position = 1; position <= window->ListView1->count(); ++position)
            texts << window->ListView1->text(position);
        return texts;
    }

    QTemporaryDir files;
    QString startedIn;
};

TEST_F(OpenWithTest, FilesOnTheCommandLineAreListedOnceTheWindowRuns)
{
    const QString first = file(QStringLiteral("Budget 2024 #1.ods"));
    const QString second = file(QStringLiteral("~lock.txt")); // any file, as a drop takes it
    Form1 &form = start();
    form.showCentred();
    // The current folder changes after the window is made, so ./~lock.txt resolves to the file
    // created above.
    QDir::setCurrent(files.path());

    AddPathsOnceStarted(*form.ListView1, {first, QStringLiteral("./~lock.txt")});
    EXPECT_TRUE(items().isEmpty()); // not before the event loop runs
    // One pass of the event loop is enough for the queued paths to be added.
    QCoreApplication::processEvents();

    EXPECT_EQ(items(), (QStringList{first, second}));
    EXPECT_TRUE(prompts.shown.empty()) << prompts.messages().join(QLatin1Char('\n')).toStdString();
}

TEST_F(OpenWithTest, AFolderGivesItsFilesAndAMissingPathIsReportedAsADropWouldBe)
{
    const QString inFolder = file(QStringLiteral("books/a.ods"));
    const QString after = file(QStringLiteral("b.ods"));
    Form1 &form = start();

    AddPathsOnceStarted(*form.ListView1, {files.filePath(QStringLiteral("gone.ods")), files.filePath(QStringLiteral("books")), after});
    QCoreApplication::processEvents();

    // The missing path is skipped, the folder adds its file, and the path after them is still
    // added, in the given order.
    EXPECT_EQ(items(), (QStringList{inFolder, after}));
    ASSERT_EQ(prompts.messages().size(), 1);
    // The box names the list's drop handler, as a failed drop would.
    EXPECT_TRUE(prompts.messages()[0].contains(QStringLiteral("in Quenlora2021/08/31.Form1.ListView1_OLEDragDrop at line 100")))
        << prompts.messages()[0].toStdString();
}

} // namespace
