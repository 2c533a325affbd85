/*
 * Checks the scrambling of text with a key and the sample-files button built on it. ScrambleText
 * adds the key's codes, repeated as needed, to the text's UTF-8 bytes and gives one character per
 * byte; UnscrambleText undoes it, and both throw Failure beyond maxScrambledLength.
 * StoreSampleList records the files of the program's Samples folder, sorted and joined by '|',
 * scrambled with "marigold", in the "Snapshot" setting. PushButton9_Click reads that record,
 * appends the listed files that still exist, and then asks whether to open the folder.
 */
#include "list_fixture.h"

#include "platform/app_title.h"
#include "filelist/scramble.h"

#include <QDir>
#include <QUrl>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// The question the button asks on every click, whether or not anything was appended, so every test
// of the button expects it.
const QString question = QStringLiteral("Would you like this software to open the folder where these sample files are "
                                        "stored (so that you can view them before working with them)?");

// Characters whose codes are the given 8-bit codes.
QString codes(std::initializer_list<int> values)
{
    // Each value becomes one byte and then one Latin-1 character, so a value from 0 to 255 gives
    // the character of that code.
    QByteArray bytes;
    for (int code : values)
        bytes.append(char(code));
    return QString::fromLatin1(bytes);
}

TEST(Scramble, AddsTheKeyCodesToTheUtf8CodesAndWrapsAt255)
{
    struct Case {
        QString plain, key, scrambled;
    };
    // A sum above 255 has 255 taken off, not 256, so 255 itself is kept and the same byte is
    // always recovered by subtracting.
    const std::vector<Case> cases = {
        {QStringLiteral("\u00E9"), QStringLiteral("dd"), codes({40, 14})}, // é is 195 169: 295 and 269 less 255
        {QStringLiteral("\u00C3"), QStringLiteral("<"), codes({255, 191})}, // 195 + 60: no wrap at 255
        {codes({1, 2, 3}), codes({10, 20}), codes({11, 22, 13})},          // the key starts again
        {{}, QStringLiteral("marigold"), {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ScrambleText(c.plain, c.key), c.scrambled);
        EXPECT_EQ(UnscrambleText(c.scrambled, c.key), c.plain);
    }
}

TEST(Scramble, EveryCharacterComesBackUpTo32766Codes)
{
    QString all;
    // Starting at 1 and stopping below 0xD800 keeps out code 0 and the lone surrogates; the emoji
    // added next brings in a real surrogate pair.
    for (int code = 1; code < 0xD800; code += 7)
        all += QChar(char16_t(code));
    all += QStringLiteral("\U0001F4CA R\u00E9sume\u0301 \u0414\u043E\u043A \u5DE5\u4F5C");
    for (const QString &key : {QStringLiteral("marigold"), codes({127, 1, 100}), QStringLiteral("\u00FF")})
        EXPECT_EQ(UnscrambleText(ScrambleText(all, key), key), all);

    // The bound counts 8-bit codes: an ASCII character is one, "\u00E9" two.
    const QString longest = QString(maxScrambledLength - 2, QLatin1Char('a')) + QStringLiteral("\u00E9");
    // "a" times maxScrambledLength - 2 plus the two UTF-8 bytes of é gives exactly
    // maxScrambledLength bytes, the largest that is accepted.
    const QString scrambled = ScrambleText(longest, QStringLiteral("marigold"));
    EXPECT_EQ(scrambled.size(), maxScrambledLength);
    EXPECT_EQ(UnscrambleText(scrambled, QStringLiteral("marigold")), longest);

    // One more byte past the bound throws in either direction, both when scrambling and when
    // unscrambling.
    EXPECT_THROW(ScrambleText(longest + QLatin1Char('x'), QStringLiteral("marigold")), Failure);
    EXPECT_THROW(UnscrambleText(scrambled + QLatin1Char('x'), QStringLiteral("marigold")), Failure);
}

class SampleFilesTest : public ListTest {
protected:
    QString sample(const QString &name) const { return programFolder() + QStringLiteral("/Samples/") + name; }
    // Creates an empty file under programFolder()/Samples, making the folder first if it does not
    // exist.
    void makeSample(const QString &name)
    {
        QDir().mkpath(programFolder() + QStringLiteral("/Samples"));
        QFile file(sample(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The "(absent)" default tells a setting never written apart from one written as an empty
    // string.
    QString snapshot() const { return settings.ReadSetting(QStringLiteral("Snapshot"), QStringLiteral("(absent)")); }
};

TEST_F(SampleFilesTest, StoredSamplesAreAppendedOnceAndTheQuestionIsAskedEachTime)
{
    // b.ods is made before a.ods, yet the record lists a first: the stored list is sorted, not
    // kept in creation order.
    makeSample(QStringLiteral("b.ods"));
    makeSample(QStringLiteral("a.ods"));
    StoreSampleList(settings, programFolder());
    const QString plain = sample(QStringLiteral("a.ods")) + QLatin1Char('|') + sample(QStringLiteral("b.ods"));
    // The record has one character per UTF-8 byte, so for these paths its size matches the plain
    // text's.
    EXPECT_EQ(snapshot().size(), plain.size());
    EXPECT_EQ(UnscrambleText(snapshot(), QStringLiteral("marigold")), plain);

    list.append(QStringLiteral("/elsewhere/x.ods"));
    // Clicking twice appends the recorded files only once, after the item already there, but asks
    // the question both times.
    actions.PushButton9_Click();
    actions.PushButton9_Click();
    EXPECT_EQ(items(), (QStringList{"/elsewhere/x.ods", sample("a.ods"), sample("b.ods")}));
    ASSERT_EQ(prompts.messages(), (QStringList{question, question}));
    EXPECT_EQ(prompts.shown[0].buttons, Buttons::YesNo);
    EXPECT_EQ(prompts.shown[0].icon, Icon::None);
    EXPECT_EQ(prompts.shown[0].caption, AppTitle());
    EXPECT_TRUE(prompts.openedUrls.empty()); // No does nothing more
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(SampleFilesTest, ADeletedSampleIsSkippedAndALaterOneIsNeverOffered)
{
    makeSample(QStringLiteral("a.ods"));
    makeSample(QStringLiteral("b.ods"));
    StoreSampleList(settings, programFolder());
    // a.ods disappears and c.ods appears after recording; the click reads the record as it stands,
    // so only b.ods comes in.
    QFile::remove(sample(QStringLiteral("a.ods")));
    makeSample(QStringLiteral("c.ods"));
    actions.PushButton9_Click();
    EXPECT_EQ(items(), QStringList{sample("b.ods")});
}

TEST_F(SampleFilesTest, OfficeLockFilesAreNeverRecorded)
{
    makeSample(QStringLiteral("Inventory.ods"));
    // The office suite's lock file for an open document sits beside it in the folder but is left
    // out of the record.
    makeSample(QStringLiteral(".~lock.Inventory.ods#"));
    StoreSampleList(settings, programFolder());
    EXPECT_EQ(UnscrambleText(snapshot(), QStringLiteral("marigold")), sample(QStringLiteral("Inventory.ods")));
}

TEST_F(SampleFilesTest, ARecordWhoseFilesAreAllGoneIsMadeAfreshFromTheSamplesFolder)
{
    // Recorded at the first start; then the program moved to a folder named in other scripts.
    makeSample(QStringLiteral("a.ods"));
    StoreSampleList(settings, programFolder());
    // The samples that were recorded are all removed, so no recorded path still exists.
    QDir(programFolder() + QStringLiteral("/Samples")).removeRecursively();
    const QString movedTo = tree.folder(QStringLiteral("Документы/工作 – Łódź"));
    const QString resume = tree.file(QStringLiteral("Документы/工作 – Łódź/Samples/Re\u0301sume\u0301.ods"));
    // Services for a program whose folder is movedTo; the settings, and so the old record, are
    // shared with the fixture.
    const WindowServices moved{prompts, errors, settings, pointer, movedTo};
    FileListView movedList{moved};
    FileListActions(movedList, moved).PushButton9_Click();

    ASSERT_EQ(movedList.count(), 1);
    // The list is indexed from 1; the one item is the file found by remaking the record from the
    // new Samples folder.
    EXPECT_EQ(movedList.text(1), resume);
    EXPECT_EQ(UnscrambleText(snapshot(), QStringLiteral("marigold")), resume);
    EXPECT_EQ(prompts.messages(), QStringList{question});
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(SampleFilesTest, YesOpensTheSamplesFolder)
{
    prompts.answer(Answer::Yes);
    actions.PushButton9_Click();
    // No record was ever stored, so nothing is appended, yet the question still comes and Yes
    // still opens the folder.
    EXPECT_TRUE(items().isEmpty()); // nothing recorded: nothing appended, but asked all the same
    EXPECT_EQ(prompts.messages(), QStringList{question});
    ASSERT_EQ(prompts.openedUrls.size(), 1u);
    // The URL ends with a slash after Samples, whereas the failure message below names the folder
    // without one.
    EXPECT_EQ(prompts.openedUrls[0], QUrl::fromLocalFile(programFolder() + QStringLiteral("/Samples/")));
}

TEST_F(SampleFilesTest, WhenNoProgramCanOpenTheFolderOneBoxSaysSoAndGivesItsPath)
{
    prompts.answer(Answer::Yes);
    // Opening the URL now fails, so the only way the user learns where the files are is the second
    // box.
    prompts.openUrlWorks = false;
    actions.PushButton9_Click();
    EXPECT_EQ(prompts.messages(),
              (QStringList{question, QStringLiteral("No program to show folders could be started. The sample files are "
                                                    "in the folder \"%1/Samples\".")
                                         .arg(programFolder())}));
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(SampleFilesTest, WithoutASamplesFolderTheRecordStaysEmpty)
{
    StoreSampleList(settings, programFolder());
    // With no Samples folder an empty record is written, not left absent, since "(absent)" would
    // be read otherwise.
    EXPECT_EQ(snapshot(), QString());
}

TEST_F(SampleFilesTest, ARecordTooLongToUnscrambleIsReportedAtLine100)
{
    // One byte past maxScrambledLength makes UnscrambleText throw when the click reads the record.
    settings.WriteSetting(QStringLiteral("Snapshot"), QString(maxScrambledLength + 1, QLatin1Char('x')));
    actions.PushButton9_Click();
    ASSERT_EQ(errors.reports.size(), 1u);
    EXPECT_EQ(errors.reports[0].location, QStringLiteral("Quenlora2021/08/31.Form1.PushButton9_Click"));
    EXPECT_EQ(errors.reports[0].line, 100);
    EXPECT_EQ(errors.reports[0].description, QStringLiteral("Overflow"));
    // The failure is reported before the question, so no box of any kind is shown.
    EXPECT_TRUE(prompts.shown.empty());
}

} // namespace
