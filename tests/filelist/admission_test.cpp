/*
 * Unit tests for the helpers that decide what enters the file list: UTF-8 validity of names and
 * paths, which subfolder names are walked, wildcard matching, attribute values, whether a path
 * names an openable file, collapsing a doubled separator after a join, and exact lookup in the
 * list. Most tests are tables of inputs and expected results, with the input printed when a check
 * fails.
 */
#include "list_fixture.h"

#include "filelist/file_admission.h"
#include "filelist/file_attributes.h"
#include "filelist/file_system_failure.h"
#include "filelist/folder_files.h"
#include "filelist/wildcard.h"
#include "filelist/utf8_names.h"

using namespace tablornis;
using namespace tablornis::testing;

namespace {

TEST(Utf8Names, OnlyNamesThatAreNotValidUtf8FailToLeadBack)
{
    struct Case {
        QByteArray bytes;
        bool representable;
    };
    const std::vector<Case> cases = {
        {"plain.ods", true},
        {QStringLiteral("Документы 工作 Łódź – €").toUtf8(), true},
        {QStringLiteral("Re\u0301sume\u0301").toUtf8(), true}, // decomposed stays decomposed
        {"\xef\xbf\xbd", true},                               // a real U+FFFD in the name
        {"bad\xff", false},
        {"\xc3\x28", false},     // a lead byte without its trail
        {"\xc0\xaf", false},     // an overlong "/"
        {"\xed\xa0\x80", false}, // a surrogate half
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsRepresentableName(c.bytes), c.representable) << c.bytes.toHex().constData();

    EXPECT_TRUE(IsRepresentablePath(QStringLiteral("/Документы/工作/\U0001F4CA.ods")));
    // A lone surrogate in the QString has no UTF-8 form, so the whole path is rejected.
    EXPECT_FALSE(IsRepresentablePath(QStringLiteral("/a") + QChar(0xD800) + QStringLiteral(".ods")));
}

TEST(SubfolderNames, ControlCharactersQuestionMarksLongNamesAndDotsAreNotWalked)
{
    struct Case {
        QString name;
        bool unsafe;
        bool walkable;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Reports"), false, true},
        {QStringLiteral("R\u00E9sum\u00E9"), false, true},
        {QStringLiteral("Price \u20AC"), false, true},
        {QStringLiteral("\u0160koda"), false, true},
        {QStringLiteral("Q1 \u2013 2024"), false, true},
        {QStringLiteral("\u8CC7\u6599"), false, true},
        {QStringLiteral("tab\there"), true, false},
        {QStringLiteral("del\u007F"), true, false},
        {QStringLiteral("next line\u0085"), true, false},
        {QStringLiteral("what?"), true, false},
        {QStringLiteral("~temp"), false, true},
        {QStringLiteral("."), false, false},
        {QStringLiteral(".."), false, false},
        {QString(259, QLatin1Char('n')), false, true},
        {QString(260, QLatin1Char('n')), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(HasUnsafeNameChars(c.name), c.unsafe) << qPrintable(c.name);
        EXPECT_EQ(IsWalkableSubfolderName(c.name), c.walkable) << qPrintable(c.name);
    }
    // An empty name counts as having no unsafe characters.
    EXPECT_FALSE(HasUnsafeNameChars(QString()));
}

TEST(Wildcard, FollowsTheWindowsSearchRules)
{
    struct Case {
        const char *name;
        const char *pattern;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"a.ods", "*.ods", true},      {"A.ODS", "*.ods", true},      {"a.b.ods", "*.ods", true},
        {"a.odsx", "*.ods", false},    {"a.ods.bak", "*.ods", false}, {"ods", "*.ods", false},
        {"README", "*.*", true},       {".hidden", "*.*", true},      {"b..ods", "*..ods", true},
        {"b.ods", "*..ods", false},    {"README", "*.", true},        {"a.txt", "*.", false},
        {"a.od", "*.od?", true},       {"a.ods", "*.od?", true},      {"a.odsx", "*.od?", false},
        {"x.ods", "*.o*", true},       {"x.txt", "*.o*", false},      {"data", "data.*", true},
        {"report.txt", "*.txt", true}, {"Report.TXT", "*.txt", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchesWildcard(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)), c.matches)
            << c.name << " " << c.pattern;
}

TEST(Wildcard, ManyStarsStayFast)
{
    // The name contains no "b", so 40 stars must end in a rejection. The test only passes if that
    // rejection comes without a run time that grows with every star.
    EXPECT_FALSE(MatchesWildcard(QString(250, QLatin1Char('a')), QString(40, QLatin1Char('*')) + QStringLiteral("b")));
}

TEST(FileAttributes, ValuesOfFilesFoldersAndLinks)
{
    Tree tree;
    struct Case {
        QString path;
        int value;
    };
    // The expected values add up from the cases: a plain file is 32, read-only adds 1, a leading
    // dot adds 2, a folder is 16, a trailing slash changes nothing, and a link is 1024 plus its
    // target's value, or 1024 alone when dangling.
    const std::vector<Case> cases = {
        {tree.file(QStringLiteral("a.ods")), 32},
        {tree.file(QStringLiteral(".writable.ods")), 34},
        {tree.file(QStringLiteral(".readonly.ods"), Tree::readOnly), 35},
        {tree.file(QStringLiteral("readonly.ods"), Tree::readOnly), 33},
        {tree.folder(QStringLiteral("Sub")), 16},
        {tree.folder(QStringLiteral(".dot")), 18},
        {tree.path(QStringLiteral("Sub/")), 16},
        {tree.link(QStringLiteral("link.ods"), tree.path(QStringLiteral("a.ods"))), 1056},
        {tree.link(QStringLiteral("dangling"), tree.path(QStringLiteral("gone"))), 1024},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileAttributes(c.path), c.value) << qPrintable(c.path);

    // A missing path throws FileSystemFailure instead of returning a value. Its description ends
    // with the path asked for.
    try {
        FileAttributes(tree.path(QStringLiteral("missing.ods")));
        ADD_FAILURE() << "a missing path has no attributes";
    } catch (const FileSystemFailure &failure) {
        EXPECT_TRUE(failure.pathNotFound());
        EXPECT_TRUE(failure.description().endsWith(tree.path(QStringLiteral("missing.ods"))));
    }
}

TEST(IsOpenableFile, OnlyExistingRegularFilesWhosePathsLeadBack)
{
    Tree tree;
    EXPECT_TRUE(IsOpenableFile(tree.file(QStringLiteral("a.ods"))));
    EXPECT_TRUE(IsOpenableFile(tree.file(QStringLiteral("read only.ods"), Tree::readOnly)));
    EXPECT_TRUE(IsOpenableFile(tree.file(QStringLiteral("caf\u00E9.ods"))));
    EXPECT_TRUE(IsOpenableFile(tree.file(QStringLiteral("\u20AC\u0100 \u8CC7.ods"))));
    // A link to a regular file is openable, while a dangling link, a folder named like a
    // spreadsheet and an empty path are not.
    EXPECT_TRUE(IsOpenableFile(tree.link(QStringLiteral("link.ods"), tree.path(QStringLiteral("a.ods")))));
    EXPECT_FALSE(IsOpenableFile(tree.path(QStringLiteral("a")) + QChar(0xD800) + QStringLiteral(".ods")));
    EXPECT_FALSE(IsOpenableFile(tree.folder(QStringLiteral("x.ods"))));
    EXPECT_FALSE(IsOpenableFile(tree.path(QStringLiteral("missing.ods"))));
    EXPECT_FALSE(IsOpenableFile(tree.link(QStringLiteral("dangling.ods"), tree.path(QStringLiteral("gone")))));
    EXPECT_FALSE(IsOpenableFile(QString()));
}

TEST(NormalizeJoinedPath, DoubledSeparatorsBecomeSingleAtTheStartToo)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("/home/u/R//a.ods"), QStringLiteral("/home/u/R/a.ods")},
        {QStringLiteral("//a.ods"), QStringLiteral("/a.ods")},
        {QStringLiteral("//Sub/b.ods"), QStringLiteral("/Sub/b.ods")},
        {QStringLiteral("/R/a.ods"), QStringLiteral("/R/a.ods")},
        {QStringLiteral("/R///a.ods"), QStringLiteral("/R//a.ods")},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(NormalizeJoinedPath(path), expected) << qPrintable(path);
}

class IsListedTest : public ListTest {};

TEST_F(IsListedTest, ComparesWholeTextsExactly)
{
    EXPECT_FALSE(IsListed(list, QStringLiteral("/Data/a.ods")));
    list.append(QStringLiteral("/Data/a.ods"));
    list.append(QStringLiteral("/Data/b.ods"));
    EXPECT_TRUE(IsListed(list, QStringLiteral("/Data/a.ods")));
    EXPECT_TRUE(IsListed(list, QStringLiteral("/Data/b.ods")));
    // Differences in case, a leading space or a doubled slash each make a text count as not
    // listed.
    EXPECT_FALSE(IsListed(list, QStringLiteral("/data/A.ods")));
    EXPECT_FALSE(IsListed(list, QStringLiteral(" /Data/a.ods")));
    EXPECT_FALSE(IsListed(list, QStringLiteral("/Data//a.ods")));
}

} // namespace
