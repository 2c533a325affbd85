/*
 * Runs each path-helper case twice: once as written, with backslashes and '\\' as the separator,
 * and once with every slash and backslash swapped and '/' as the separator. Further tests cover
 * long strings, where StripExtension and GetFolderPart must throw, and checks for whether files
 * and folders exist.
 */
#include "platform/path_helpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tablornis;

namespace {

struct PathCase {
    const char *routine;
    QString input;
    QString expected;
};

// Dispatches on the routine's name; any name other than the first three falls through to
// NormalizeBackslashes. StripExtension takes no separator.
QString apply(const PathCase &c, QChar separator)
{
    const QString routine = QString::fromLatin1(c.routine);
    if (routine == QLatin1String("GetFolderPart"))
        return GetFolderPart(c.input, separator);
    if (routine == QLatin1String("GetFileNamePart"))
        return GetFileNamePart(c.input, separator);
    if (routine == QLatin1String("StripExtension"))
        return StripExtension(c.input);
    return NormalizeBackslashes(c.input, separator);
}

// Examples: a leading dot alone, as in ".ods", is no extension, while a trailing dot is stripped.
// NormalizeBackslashes turns an inner pair into one backslash and inner runs of three or four into
// two; a leading single or quadruple becomes exactly two.
const std::vector<PathCase> windowsCases = {
    {"GetFolderPart", R"(C:\Data\book.ods)", R"(C:\Data\)"},
    {"GetFolderPart", "book.ods", ""},
    {"GetFolderPart", R"(C:\Data\)", R"(C:\Data\)"},
    {"GetFileNamePart", R"(C:\Data\book.ods)", "book.ods"},
    {"GetFileNamePart", "book.ods", "book.ods"},
    {"GetFileNamePart", R"(C:\Data\)", ""},
    {"StripExtension", "Q1.Report.ods", "Q1.Report"},
    {"StripExtension", "README", "README"},
    {"StripExtension", ".ods", ".ods"},
    {"StripExtension", "name.", "name"},
    {"StripExtension", "", ""},
    {"NormalizeBackslashes", R"(C:\Data\\book_Sheet1.odt)", R"(C:\Data\book_Sheet1.odt)"},
    {"NormalizeBackslashes", R"(C:\a\\\b)", R"(C:\a\\b)"},
    {"NormalizeBackslashes", R"(C:\a\\\\b)", R"(C:\a\\b)"},
    {"NormalizeBackslashes", R"(\x)", R"(\\x)"},
    {"NormalizeBackslashes", R"(\\\\srv\share\\f.ods)", R"(\\srv\share\f.ods)"},
    {"NormalizeBackslashes", R"(\)", R"(\\)"},
    {"NormalizeBackslashes", "", ""},
    // The other slash is no separator.
    {"GetFileNamePart", "C:/Data/book.ods", "C:/Data/book.ods"},
};

TEST(PathHelpers, BehaveAsSpecifiedWithBackslashesAndWithSlashes)
{
    for (const PathCase &c : windowsCases) {
        EXPECT_EQ(apply(c, QLatin1Char('\\')), c.expected) << c.routine << " " << qPrintable(c.input);
        // The same case on this platform: swap the two slashes.
        PathCase native = c;
        // Swaps both ways, so the final case becomes a backslash path with '/' as the separator,
        // and it must still stay unsplit.
        const auto swap = [](QString text) {
            for (QChar &ch : text)
                ch = ch == QLatin1Char('\\') ? QLatin1Char('/') : ch == QLatin1Char('/') ? QLatin1Char('\\') : ch;
            return text;
        };
        native.input = swap(c.input);
        EXPECT_EQ(apply(native, QLatin1Char('/')), swap(c.expected)) << c.routine << " " << qPrintable(native.input);
    }
}

// Here the dot or the last separator sits at position 40000. StripExtension and GetFolderPart must
// throw, while GetFileNamePart still returns what follows the separator.
TEST(PathHelpers, PositionsBeyondSixteenBitsFail)
{
    const QString longName = QString(40000, QLatin1Char('a')) + QStringLiteral(".ods");
    EXPECT_ANY_THROW(StripExtension(longName));
    EXPECT_ANY_THROW(GetFolderPart(QString(40000, QLatin1Char('a')) + QStringLiteral("/b"), QLatin1Char('/')));
    EXPECT_EQ(GetFileNamePart(QString(40000, QLatin1Char('a')) + QStringLiteral("/b"), QLatin1Char('/')), QStringLiteral("b"));
}

TEST(PathHelpers, ExistenceTests)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.ods"));
    // The open result is ignored; it only has to create the empty file.
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(FolderExists(dir.path()));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_FALSE(FolderExists(dir.filePath(QStringLiteral("missing"))));
    // An empty path counts neither as a folder nor as a file.
    EXPECT_FALSE(FolderExists(QString()));
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(FileExists(QString()));
}

} // namespace
