#include "list_fixture.h"

#include "platform/app_title.h"
#include "filelist/scramble.h"
#include "filelist/windows1252.h"

#include <QDir>
#include <QUrl>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

const QString question = QStringLiteral("Would you like this software to open the folder where these sample files are "
                                        "stored (so that you can view them before working with them)?");

QString codes(std::initializer_list<int> values)
{
    QString text;
    for (int code : values)
        text += windows1252Character(code);
    return text;
}

TEST(Scramble, AddsTheKeyCodesAndWrapsAt255)
{
    struct Case {
        QString plain, key, scrambled;
    };
    const std::vector<Case> cases = {
        {codes({200}), codes({100}), codes({45})},               // 300 - 255
        {codes({100}), codes({155}), codes({255})},              // no wrap at 255
        {codes({1, 2, 3}), codes({10, 20}), codes({11, 22, 13})}, // the key starts again
        {{}, QStringLiteral("marigold"), {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ScrambleText(c.plain, c.key), c.scrambled);
        EXPECT_EQ(UnscrambleText(c.scrambled, c.key), c.plain);
    }
}

TEST(Scramble, EveryCodeFrom1To255ComesBackUpTo32766Characters)
{
    QString all;
    for (int code = 1; code <= 255; ++code)
        all += windows1252Character(code);
    for (const QString &key : {QStringLiteral("marigold"), codes({255, 1, 128}), codes({200})})
        EXPECT_EQ(UnscrambleText(ScrambleText(all, key), key), all);

    QString longest;
    while (longest.size() < maxScrambledLength)
        longest += all;
    longest.truncate(maxScrambledLength);
    const QString scrambled = ScrambleText(longest, QStringLiteral("marigold"));
    EXPECT_EQ(scrambled.size(), longest.size());
    EXPECT_EQ(UnscrambleText(scrambled, QStringLiteral("marigold")), longest);

    EXPECT_THROW(ScrambleText(longest + QLatin1Char('x'), QStringLiteral("marigold")), Failure);
    EXPECT_THROW(UnscrambleText(longest + QLatin1Char('x'), QStringLiteral("marigold")), Failure);
}

class SampleFilesTest : public ListTest {
protected:
    QString sample(const QString &name) const { return programFolder() + QStringLiteral("/Samples/") + name; }
    void makeSample(const QString &name)
    {
        QDir().mkpath(programFolder() + QStringLiteral("/Samples"));
        QFile file(sample(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString snapshot() const { return settings.ReadSetting(QStringLiteral("Snapshot"), QStringLiteral("(absent)")); }
};

TEST_F(SampleFilesTest, StoredSamplesAreAppendedOnceAndTheQuestionIsAskedEachTime)
{
    makeSample(QStringLiteral("b.ods"));
    makeSample(QStringLiteral("a.ods"));
    StoreSampleList(settings, programFolder());
    const QString plain = sample(QStringLiteral("a.ods")) + QLatin1Char('|') + sample(QStringLiteral("b.ods"));
    EXPECT_EQ(snapshot().size(), plain.size());
    EXPECT_EQ(UnscrambleText(snapshot(), QStringLiteral("marigold")), plain);

    list.append(QStringLiteral("/elsewhere/x.ods"));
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
    QFile::remove(sample(QStringLiteral("a.ods")));
    makeSample(QStringLiteral("c.ods"));
    actions.PushButton9_Click();
    EXPECT_EQ(items(), QStringList{sample("b.ods")});
}

TEST_F(SampleFilesTest, YesOpensTheSamplesFolder)
{
    prompts.answer(Answer::Yes);
    actions.PushButton9_Click();
    EXPECT_TRUE(items().isEmpty()); // nothing recorded: nothing appended, but asked all the same
    EXPECT_EQ(prompts.messages(), QStringList{question});
    ASSERT_EQ(prompts.openedUrls.size(), 1u);
    EXPECT_EQ(prompts.openedUrls[0], QUrl::fromLocalFile(programFolder() + QStringLiteral("/Samples/")));
}

TEST_F(SampleFilesTest, WithoutASamplesFolderTheRecordStaysEmpty)
{
    StoreSampleList(settings, programFolder());
    EXPECT_EQ(snapshot(), QString());
}

TEST_F(SampleFilesTest, ARecordTooLongToUnscrambleIsReportedAtLine100)
{
    settings.WriteSetting(QStringLiteral("Snapshot"), QString(maxScrambledLength + 1, QLatin1Char('x')));
    actions.PushButton9_Click();
    ASSERT_EQ(errors.reports.size(), 1u);
    EXPECT_EQ(errors.reports[0].location, QStringLiteral("Quenlora2021/08/31.Form1.PushButton9_Click"));
    EXPECT_EQ(errors.reports[0].line, 100);
    EXPECT_EQ(errors.reports[0].description, QStringLiteral("Overflow"));
    EXPECT_TRUE(prompts.shown.empty());
}

} // namespace
