#include "window/form1_fixture.h"
#include "support/workbooks.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

class StartConvertingTest : public Form1Test {
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        ASSERT_TRUE(data.isValid());
        start();
        window->show();
        prompts.shown.clear();
    }

    QString workbook(const QString &name)
    {
        writeWorkbook(sharedOfficeContext(), data.filePath(name),
                      {{QStringLiteral("S"), {{QStringLiteral("C3"), QStringLiteral("x")}}}});
        return data.filePath(name);
    }

    void clickStart() { QTest::mouseClick(window->PushButton2, Qt::LeftButton); }

    // The line numbers of the error boxes shown, in order.
    std::vector<int> errorLines() const
    {
        std::vector<int> lines;
        static const QRegularExpression line(QStringLiteral("PushButton2_Click at line (\\d+)\r\r"));
        for (const ShownPrompt &shown : prompts.shown)
            if (shown.caption == QLatin1String("Application Error"))
                lines.push_back(line.match(shown.text).captured(1).toInt());
        return lines;
    }

    QStringList plainMessages() const
    {
        QStringList texts;
        for (const ShownPrompt &shown : prompts.shown)
            if (shown.caption == QLatin1String("Tablornis"))
                texts << shown.text;
        return texts;
    }

    QStringList listed() const
    {
        QStringList items;
        for (int i = 1; i <= window->ListView1->count(); ++i)
            items << window->ListView1->text(i);
        return items;
    }

    void expectIdle(const QStringList &items) const
    {
        EXPECT_EQ(window->ProgressBar1->value(), 0);
        EXPECT_EQ(window->ProgressBar1->text(), QStringLiteral("Progress Bar"));
        EXPECT_EQ(window->pointer(), Pointer::Default);
        EXPECT_EQ(listed(), items);
        EXPECT_FALSE(window->isConverting());
    }

    QTemporaryDir data;
};

TEST_F(StartConvertingTest, RefusesWithAMessageWhenThereIsNothingToDoOrNowhereToPutIt)
{
    QFile(data.filePath(QStringLiteral("a.ods"))).open(QIODevice::WriteOnly);
    struct Case {
        const char *what;
        bool withItem;
        QString text1;
        QString message;
    };
    const std::vector<Case> cases{
        {"empty list", false, data.path(), QStringLiteral("No files added.")},
        {"missing folder", true, data.filePath(QStringLiteral("nowhere")),
         QStringLiteral("Folder does not exist. Please select another folder.")},
        {"a file", true, data.filePath(QStringLiteral("a.ods")),
         QStringLiteral("Folder does not exist. Please select another folder.")},
    };
    for (const Case &c : cases) {
        window->ListView1->clear();
        if (c.withItem)
            window->ListView1->append(data.filePath(QStringLiteral("a.ods")));
        window->Text1->setText(c.text1);
        prompts.shown.clear();
        clickStart();
        EXPECT_EQ(plainMessages(), QStringList{c.message}) << c.what;
        EXPECT_EQ(prompts.shown.size(), 1u) << c.what;
        expectIdle(c.withItem ? QStringList{data.filePath(QStringLiteral("a.ods"))} : QStringList{});
    }
    EXPECT_TRUE(QDir(data.path()).entryList({QStringLiteral("*.odt")}).isEmpty());
}

TEST_F(StartConvertingTest, ReportsAMissingFileStepByStepThenConvertsTheNextBesideItsSource)
{
    const QString good = workbook(QStringLiteral("good.ods"));
    const QString missing = data.filePath(QStringLiteral("missing.ods"));
    window->ListView1->append(missing);
    window->ListView1->append(good);
    QTest::mouseClick(window->Option5, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(window->Option5->isChecked());
    window->Text1->clear();

    clickStart();

    const std::vector<int> lines = errorLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_GE(lines.front(), 124);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    EXPECT_EQ(plainMessages(), QStringList{QStringLiteral("Done.\r\n\r\n1 document written from 2 files.\r\n1 file had failures.")});
    EXPECT_EQ(QDir(data.path()).entryList({QStringLiteral("*.odt")}), QStringList{"good_S.odt"});
    expectIdle({missing, good});
}

TEST_F(StartConvertingTest, ASecondClickWhileTheRunYieldsIsIgnored)
{
    const QString first = workbook(QStringLiteral("first.ods"));
    const QString second = workbook(QStringLiteral("second.ods"));
    window->ListView1->append(first);
    window->ListView1->append(second);
    window->Text1->setText(data.path());
    bool clickedDuringRun = false;
    Pointer pointerDuringRun = Pointer::Default;
    QString barDuringRun;
    QTimer::singleShot(0, window.get(), [&] { // runs at the run's first yield
        clickedDuringRun = window->isConverting();
        barDuringRun = window->ProgressBar1->text();
        clickStart();
        pointerDuringRun = window->pointer();
    });

    clickStart();

    EXPECT_TRUE(clickedDuringRun);
    EXPECT_EQ(barDuringRun, QStringLiteral("Processing: first.ods"));
    EXPECT_EQ(pointerDuringRun, Pointer::Default); // the busy pointer comes right after this yield
    EXPECT_EQ(plainMessages(), QStringList{QStringLiteral("Done.\r\n\r\n2 documents written from 2 files.\r\nNo file had failures.")});
    EXPECT_TRUE(errorLines().empty());
    EXPECT_EQ(QDir(data.path()).entryList({QStringLiteral("*.odt")}), (QStringList{"first_S.odt", "second_S.odt"}));
    expectIdle({first, second});
}

} // namespace
