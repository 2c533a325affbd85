/*
 * Checks the pointer and icon files shipped in the program folder and how LoadCursorFile reads
 * them. This covers the hand as a real cursor with its hot spot, the drag pointer as an icon, the
 * program icon's sizes, and the fallback and failure cases.
 */
#include "platform/failure.h"
#include "shell/program_icon.h"
#include "shell/window_pointer.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tablornis;

namespace {

const QString programFolder = QStringLiteral(TABLORNIS_PROGRAM_DIR);

TEST(PointerFilesTest, TheHandIsAWindowsCursorWithItsHotSpotOnTheFingertip)
{
    const QString path = programFolder + QStringLiteral("/HAND-M.CUR");
    QImageReader reader(path);
    const QImage hand = reader.read();
    ASSERT_FALSE(hand.isNull()) << reader.errorString().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(4), QByteArray("\0\0\2\0", 4)); // a cursor file, not an icon
    EXPECT_EQ(hand.size(), QSize(32, 32));
    EXPECT_EQ(hand.pixelColor(0, 31).alpha(), 0);       // a transparent corner
    EXPECT_EQ(hand.pixelColor(16, 22), QColor(Qt::white)); // the palm

    const QCursor cursor = LoadCursorFile(path);
    EXPECT_EQ(cursor.hotSpot(), QPoint(11, 1));
    // The hot spot must fall on an opaque pixel, so the click point lies on the drawn hand and not
    // on the transparent ground.
    EXPECT_GT(hand.pixelColor(cursor.hotSpot()).alpha(), 0);
}

TEST(PointerFilesTest, TheDragPointerIsAnIcon)
{
    const QString path = programFolder + QStringLiteral("/drag.ico");
    QImageReader reader(path);
    const QImage drag = reader.read();
    ASSERT_FALSE(drag.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(QImageReader::imageFormat(path), "ico");
    EXPECT_EQ(drag.size(), QSize(32, 32));
}

TEST(PointerFilesTest, TheProgramIconComesInSmallAndLargeSizes)
{
    const QList<QSize> sizes = ProgramIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
}

TEST(PointerFilesTest, APictureWithoutHotSpotIsCentredAndAnythingElseFails)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("hand.png"))));
    QFile text(folder.filePath(QStringLiteral("HAND-M.CUR")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();

    // A picture format with no hot spot gets its centre, so 20 by 10 gives (10, 5).
    EXPECT_EQ(LoadCursorFile(folder.filePath(QStringLiteral("hand.png"))).hotSpot(), QPoint(10, 5));
    // Unreadable content under a cursor name and a file that does not exist both throw Failure.
    EXPECT_THROW(LoadCursorFile(text.fileName()), Failure);
    EXPECT_THROW(LoadCursorFile(folder.filePath(QStringLiteral("none.cur"))), Failure);
}

} // namespace
