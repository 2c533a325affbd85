/*
 * Tests GetSubDirectories2016 and ListFolderFiles. GetSubDirectories2016 extends a list of start
 * folders, each ending in a separator, with every folder below them, level by level.
 * ListFolderFiles lists the matching file names of one folder. The walk is checked for its order,
 * the names it skips along with their whole subtree, the path length at which it stops descending,
 * its silence on unreadable folders, how it treats links that reach an already walked location,
 * and whether it lets queued events run. Each test builds its own temporary tree, and the walk
 * fills the list in place.
 */
#include "list_fixture.h"

#include "filelist/file_system_failure.h"
#include "filelist/folder_listing.h"
#include "filelist/folder_walk.h"

#include <QTimer>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

class FolderWalkTest : public ::testing::Test {
protected:
    // Walks from the given folders (relative to the tree) and returns the
    // resulting list relative to the tree.
    QStringList walk(const QStringList &start = {QString()})
    {
        QStringList folders;
        for (const QString &folder : start)
            folders << tree.path(folder) + QLatin1Char('/');
        GetSubDirectories2016(folders, true, errors);
        QStringList relative;
        for (const QString &folder : folders)
            relative << folder.mid(tree.path().size());
        return relative;
    }

    Tree tree;
    CollectingReporter errors;
};

TEST_F(FolderWalkTest, GoesLevelByLevelWithNamesInOrderWhateverTheirCase)
{
    tree.folder(QStringLiteral("c/c1"));
    tree.folder(QStringLiteral("B/B1"));
    tree.folder(QStringLiteral("A/A1/A11"));
    tree.file(QStringLiteral("A/file.ods"));
    // "c" sorts after "B" because case is ignored. Every folder of one level (A1, B1, c1) comes
    // before any folder of the next (A11). The file is not listed.
    EXPECT_EQ(walk(), (QStringList{"/", "/A/", "/B/", "/c/", "/A/A1/", "/B/B1/", "/c/c1/", "/A/A1/A11/"}));
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(FolderWalkTest, AFolderWithoutSubfoldersStaysAlone)
{
    tree.file(QStringLiteral("only.ods"));
    EXPECT_EQ(walk(), QStringList{"/"});
}

TEST_F(FolderWalkTest, WalksEveryStartFolderAndKeepsOneThatIsMissing)
{
    tree.folder(QStringLiteral("One/Below"));
    tree.folder(QStringLiteral("Two/Under"));
    // A missing start folder keeps its place among the start folders and adds nothing below it.
    EXPECT_EQ(walk({"One", "Missing", "Two"}), (QStringList{"/One/", "/Missing/", "/Two/", "/One/Below/", "/Two/Under/"}));
}

TEST_F(FolderWalkTest, NamesThatAreNotUtf8OrHoldControlsOrQuestionMarksAreLeftOutWithEverythingBeneath)
{
    tree.folder(QStringLiteral("Price \u20AC/inner"));
    tree.folder(QStringLiteral("\u8CC7\u6599/inner"));
    tree.folder(QStringLiteral("what?/inner"));
    tree.folder(QStringLiteral("tab\there/inner"));
    // The folder's name holds a byte that is not valid UTF-8; it is made by raw bytes because a
    // QString cannot hold it.
    tree.rawFile("bad\xff/inner/a.ods");
    tree.folder(QStringLiteral(".hidden/inner"));
    // Dot folders and non-ASCII names are walked, while the names with a question mark, a tab or
    // invalid bytes are left out along with everything beneath them.
    EXPECT_EQ(walk(), (QStringList{"/", "/.hidden/", "/Price \u20AC/", "/\u8CC7\u6599/", "/.hidden/inner/",
                                   "/Price \u20AC/inner/", "/\u8CC7\u6599/inner/"}));
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(FolderWalkTest, AFolderWhosePathReaches260CharactersIsListedButNotEntered)
{
    const QString deep = QString(200, QLatin1Char('a'));
    // With a root of R characters the b part is 57 - R long, so the full path of deeper is R + 1 +
    // 200 + 1 + 57 - R = 259 characters, and 260 with its closing separator.
    const QString deeper = deep + QLatin1Char('/') + QString(257 - tree.path().size() - deep.size(), QLatin1Char('b'));
    tree.folder(deeper + QStringLiteral("/c"));
    ASSERT_EQ(tree.path(deeper).size() + 1, 260);
    // deeper is listed, but c below it is not.
    EXPECT_EQ(walk(), (QStringList{"/", "/" + deep + "/", "/" + deeper + "/"}));
}

TEST_F(FolderWalkTest, AnUnreadableFolderLeavesTheListSilently)
{
    tree.folder(QStringLiteral("A/A1"));
    tree.folder(QStringLiteral("Locked/Inner"));
    tree.lock(QStringLiteral("Locked"));
    OrdinaryUser user;
    // Running as an ordinary user makes the lock hold even for root, and the throw proves the
    // folder really cannot be read.
    ASSERT_THROW(ListFolderFiles(tree.path(QStringLiteral("Locked")), {QStringLiteral("*.*")}), FileSystemFailure);
    // Locked is missing from the list entirely, and no report is made.
    EXPECT_EQ(walk(), (QStringList{"/", "/A/", "/A/A1/"}));
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(FolderWalkTest, AFolderWhoseRealLocationWasWalkedIsNotWalkedAgain)
{
    // "up" and "self" link back up the tree; B reaches A/A1 first, so A/A1 is
    // not walked a second time; C leads out of the tree and is followed.
    Tree outside;
    outside.folder(QStringLiteral("Shared/Deeper"));
    tree.folder(QStringLiteral("A/A1"));
    tree.link(QStringLiteral("A/A1/up"), tree.path());
    tree.link(QStringLiteral("A/self"), tree.path(QStringLiteral("A")));
    // B is met at the first level, before A/A1 at the second, so B is the one that is walked.
    tree.link(QStringLiteral("B"), tree.path(QStringLiteral("A/A1")));
    tree.link(QStringLiteral("C"), outside.path(QStringLiteral("Shared")));
    EXPECT_EQ(walk(), (QStringList{"/", "/A/", "/B/", "/C/", "/C/Deeper/"}));
}

TEST_F(FolderWalkTest, YieldsToTheEventLoop)
{
    tree.folder(QStringLiteral("A"));
    bool ran = false;
    // The zero timer can only fire if the walk processes pending events.
    QTimer::singleShot(0, [&] { ran = true; });
    walk();
    EXPECT_TRUE(ran);
}

TEST_F(FolderWalkTest, ListsOpenableFilesThatMatchWithHiddenOnesAndNeverFolders)
{
    for (const char *name : {"b.ODS", "a.ods", ".h.ods", "c.txt", "\u8CC7.ods", "~lock.ods", "bad\uFFFD.ods"})
        tree.file(QString::fromUtf8(name));
    tree.rawFile("bad\xff.ods"); // decoded, it would name the file above a second time
    tree.folder(QStringLiteral("x.ods"));
    // A dangling link, which cannot be opened and so is not listed.
    tree.link(QStringLiteral("gone.ods"), tree.path(QStringLiteral("nothing")));
    // The match ignores case (b.ODS). Dot files and ~lock.ods are listed. The folder x.ods, the
    // dangling link and the raw invalid name are not. Names come sorted, with "~" after the
    // letters.
    EXPECT_EQ(ListFolderFiles(tree.path(), {QStringLiteral("*.ods")}),
              (QStringList{".h.ods", "a.ods", "b.ODS", "bad\uFFFD.ods", "~lock.ods", "\u8CC7.ods"}));
    // A closing separator on the folder is accepted, and *.* takes c.txt too.
    EXPECT_EQ(ListFolderFiles(tree.path() + QLatin1Char('/'), {QStringLiteral("*.*")}),
              (QStringList{".h.ods", "a.ods", "b.ODS", "bad\uFFFD.ods", "c.txt", "~lock.ods", "\u8CC7.ods"}));
    EXPECT_TRUE(ListFolderFiles(tree.path(), {QStringLiteral("*.xls")}).isEmpty());
    // A missing folder gives an empty list, unlike the locked folder above, which throws.
    EXPECT_TRUE(ListFolderFiles(tree.path(QStringLiteral("missing")), {QStringLiteral("*.*")}).isEmpty());
}

TEST_F(FolderWalkTest, ListsMoreThanTheFirstHundredNames)
{
    // Zero-padded names, so sorting them gives numeric order from f000 to f100.
    for (int i = 0; i < 101; ++i)
        tree.file(QStringLiteral("f%1.ods").arg(i, 3, 10, QLatin1Char('0')));
    QStringList names = ListFolderFiles(tree.path(), {QStringLiteral("*.ods")});
    ASSERT_EQ(names.size(), 101);
    EXPECT_EQ(names.first(), QStringLiteral("f000.ods"));
    EXPECT_EQ(names.last(), QStringLiteral("f100.ods"));
    QFile::remove(tree.path(QStringLiteral("f100.ods")));
    // A second listing reflects the removal.
    names = ListFolderFiles(tree.path(), {QStringLiteral("*.ods")});
    ASSERT_EQ(names.size(), 100);
    EXPECT_EQ(names.last(), QStringLiteral("f099.ods"));
}

} // namespace
