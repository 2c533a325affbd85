/*
 * Checks how the file list takes dropped paths. AcceptsDroppedFiles decides whether mime data is
 * made up only of local files. ListView1_OLEDragDrop expands each path in the order given: a file
 * is added as it is, and a folder adds the admitted files of its tree. The DropTest fixture turns
 * tree-relative names into full paths, both for dropping and for the expected list. The later
 * tests send real drag enter, move and drop events to the list's viewport, where items appear only
 * after the event loop has run, and check that a proposed move is answered as a copy.
 */
#include "list_fixture.h"

#include "filelist/drop_handling.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// The location a report from the drop handler must carry, compared verbatim.
const QString dropLocation = QStringLiteral("Quenlora2021/08/31.Form1.ListView1_OLEDragDrop");

// Wraps each path as a local file URL. The caller owns the result, and it must outlive any event
// built on it.
std::unique_ptr<QMimeData> filesData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

class DropTest : public ListTest {
protected:
    // Calls the drop handler directly with full paths, skipping the drag events.
    void drop(const QStringList &relative)
    {
        QStringList paths;
        for (const QString &path : relative)
            paths << tree.path(path);
        list.ListView1_OLEDragDrop(paths);
    }
    // Full paths in the same order, to compare with items().
    QStringList expected(const QStringList &relative) const
    {
        QStringList paths;
        for (const QString &path : relative)
            paths << tree.path(path);
        return paths;
    }
};

TEST_F(DropTest, OnlyAListOfLocalFilesCanBeDropped)
{
    // A folder counts as a file here, and neither path needs to exist for the data to be accepted.
    EXPECT_TRUE(AcceptsDroppedFiles(filesData({"/a.ods", "/folder"}).get()));
    QMimeData text;
    text.setText(QStringLiteral("/a.ods"));
    EXPECT_FALSE(AcceptsDroppedFiles(&text));
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/a.ods"))});
    EXPECT_FALSE(AcceptsDroppedFiles(&web));
    QMimeData mixed;
    mixed.setUrls({QUrl::fromLocalFile(QStringLiteral("/a.ods")), QUrl(QStringLiteral("https://example.org/b.ods"))});
    // A single non-local URL is enough to refuse the whole payload.
    EXPECT_FALSE(AcceptsDroppedFiles(&mixed));
    EXPECT_FALSE(AcceptsDroppedFiles(nullptr));
}

TEST_F(DropTest, AFileOfAnyKindIsAppendedAsDroppedEachTime)
{
    tree.file(QStringLiteral("~notes.txt"));
    tree.file(QStringLiteral(".writable.ods"));
    // A dropped file is never filtered: a name starting with ~ or a dot is kept, and a repeat is
    // appended again.
    drop({"~notes.txt", ".writable.ods", "~notes.txt"});
    EXPECT_EQ(items(), expected({"~notes.txt", ".writable.ods", "~notes.txt"}));
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(DropTest, AFolderContributesTheAdmittedFilesOfItsTreeFolderByFolder)
{
    for (const char *name : {"F/Report.ods", "F/~lock.ods", "F/picture.png", "F/Sub/deep.txt", "F/Sub/Inner/x.ods"})
        tree.file(QString::fromUtf8(name));
    tree.file(QStringLiteral("F/.writable.ods"));
    tree.file(QStringLiteral("F/.readonly.ods"), Tree::readOnly);
    tree.folder(QStringLiteral("Empty"));
    drop({"F", "Empty"});
    // F's own files come first, sorted without regard to case (picture before Report), then Sub's,
    // then Inner's. ~lock.ods and the writable dot file are not admitted, but the read-only dot
    // file is. The empty folder adds nothing.
    EXPECT_EQ(items(), expected({"F/.readonly.ods", "F/picture.png", "F/Report.ods", "F/Sub/deep.txt", "F/Sub/Inner/x.ods"}));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(DropTest, TwoFoldersAndAFileAreTakenInPayloadOrder)
{
    tree.file(QStringLiteral("A/a.ods"));
    tree.file(QStringLiteral("A/B/ab.ods"));
    tree.file(QStringLiteral("B/b.ods"));
    tree.file(QStringLiteral("single.ods"));
    drop({"B", "single.ods", "A"});
    // Each dropped item is expanded completely before the next one, so A's subfolder B comes after
    // the single file.
    EXPECT_EQ(items(), expected({"B/b.ods", "single.ods", "A/a.ods", "A/B/ab.ods"}));
}

TEST_F(DropTest, APathThatCannotBeExaminedIsReportedAndTheDropGoesOn)
{
    tree.file(QStringLiteral("kept.ods"));
    // vanished.ods is never created, so examining it fails; kept.ods after it is still added.
    drop({"vanished.ods", "kept.ods"});
    EXPECT_EQ(items(), expected({"kept.ods"}));
    ASSERT_EQ(errors.reports.size(), 1u);
    EXPECT_EQ(errors.reports[0].location, dropLocation);
    EXPECT_EQ(errors.reports[0].line, 100);
    // The report names the full path that failed.
    EXPECT_TRUE(errors.reports[0].description.contains(tree.path(QStringLiteral("vanished.ods"))));
}

TEST_F(DropTest, TheListTakesFileDropsFromOutsideAndRefusesOtherData)
{
    tree.file(QStringLiteral("dropped.ods"));
    const QPoint point(10, 10);
    QMimeData text;
    text.setText(QStringLiteral("not files"));
    QDragEnterEvent refused(point, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Drag events for an item view go to its viewport, not to the view itself.
    QCoreApplication::sendEvent(list.viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    const auto files = filesData({tree.path(QStringLiteral("dropped.ods"))});
    QDragEnterEvent entered(point, Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &entered);
    EXPECT_TRUE(entered.isAccepted());
    QDragMoveEvent moved(point, Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &moved);
    EXPECT_TRUE(moved.isAccepted());

    // The drop is accepted at once, but the list only changes once queued events run.
    QDropEvent dropped(QPointF(point), Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &dropped);
    EXPECT_TRUE(dropped.isAccepted());
    QCoreApplication::processEvents(); // the drop is handled once the drag has ended
    EXPECT_EQ(items(), expected({"dropped.ods"}));
}

TEST_F(DropTest, AMoveProposalIsTakenAsACopySoTheSourceKeepsItsFile)
{
    const QString dropped = tree.file(QStringLiteral("dropped.ods"));
    const auto files = filesData({dropped});
    const QPoint point(10, 10);
    // Shift asks a file manager to move.
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    // With Copy and Move both offered and Shift held, Qt proposes Move, as the assertion below
    // confirms.
    QDragEnterEvent entered(point, offered, files.get(), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(entered.proposedAction(), Qt::MoveAction);
    QCoreApplication::sendEvent(list.viewport(), &entered);
    EXPECT_TRUE(entered.isAccepted());
    // The list overrides the proposal and answers with a copy already at drag enter.
    EXPECT_EQ(entered.dropAction(), Qt::CopyAction);

    QDropEvent drop(QPointF(point), offered, files.get(), Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(drop.proposedAction(), Qt::MoveAction);
    QCoreApplication::sendEvent(list.viewport(), &drop);
    ASSERT_TRUE(drop.isAccepted());
    // A source removes its original only when the drop reports a move.
    if (drop.dropAction() == Qt::MoveAction)
        QFile::remove(dropped);
    QCoreApplication::processEvents();

    // Because the drop reported a copy, the simulated source above did not remove the file.
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(QFile::exists(dropped));
    EXPECT_EQ(items(), QStringList{dropped});
}

} // namespace
