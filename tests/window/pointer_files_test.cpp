/*
 * Checks the pointer pictures in the program folder and the program icon. The hand file must read
 * as a 32 by 32 image. Its header must mark it as a cursor. Loaded as a cursor, it must report a
 * hot spot that lies on a drawn pixel. The drag pointer must be read in the ico format, and the
 * program icon must offer both a small and a large size.
 */
#include "platform/cursor_file.h"
#include "window/program_icon.h"

#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

using namespace tablornis;

namespace {

// The folder comes from the build as a macro, and every picture path below is built on it.
const QString programFolder = QStringLiteral(TABLORNIS_PROGRAM_DIR);

TEST(PointerFilesTest, TheHandIsAWindowsCursorWithItsHotSpotOnTheFingertip)
{
    const QString path = programFolder + QStringLiteral("/HAND-M.CUR");
    QImageReader reader(path);
    const QImage hand = reader.read();
    ASSERT_FALSE(hand.isNull()) << reader.errorString().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // In the icon-file header, bytes 2 and 3 hold a little-endian type word, so type 2 here rules
    // out the type 1 of a plain icon.
    EXPECT_EQ(file.read(4), QByteArray("\0\0\2\0", 4)); // a cursor file, not an icon
    EXPECT_EQ(hand.size(), QSize(32, 32));
    EXPECT_EQ(hand.pixelColor(0, 31).alpha(), 0);       // a transparent corner
    EXPECT_EQ(hand.pixelColor(16, 22), QColor(Qt::white)); // the palm

    // The hot spot is read back through the program's own loader, not the image reader, so the
    // loader's handling of the cursor header is tested too.
    const QCursor cursor = loadCursorFile(path);
    EXPECT_EQ(cursor.hotSpot(), QPoint(11, 1));
    // A hot spot on a transparent pixel would mean a click lands beside the fingertip, so the
    // pixel under it must be at least partly opaque.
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
    const QList<QSize> sizes = programIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
}

} // namespace
