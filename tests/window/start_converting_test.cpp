/*
 * Clicks Start on the shown main window and checks how each run ends. Runs with no files or no
 * usable folder are refused with one message. A file that cannot be opened gets one error box
 * while the next file is still converted. A second click during a run is ignored. A chosen Word
 * format produces Word packages and stays chosen after a restart. Each case compares the shown
 * prompts, the files written and the idle state left behind.
 */
#include "window/run_fixture.h"

#include <QComboBox>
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

TEST_F(StartConvertingTest, RefusesWithAMessageWhenThereIsNothingToDoOrNowhereToPutIt)
{
    // An empty a.ods is enough, since every case here is refused before any file is opened.
    QFile(data.filePath(QStringLiteral("a.ods"))).open(QIODevice::WriteOnly);
    struct Case {
        const char *what;
        bool withItem;
        QString text1;
        QString message;
    };
    // A folder path that names a file is refused with the same text as a missing folder.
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

TEST_F(StartConvertingTest, AFileThatCannotBeOpenedGivesOneBoxNamingItThenTheNextConvertsBesideItsSource)
{
    const QString good = workbook(QStringLiteral("good.ods"));
    const QString missing = data.filePath(QStringLiteral("missing.ods"));
    const QString locked = data.filePath(QStringLiteral("locked.ods"));
    writeWorkbook(sharedOfficeContext(), locked, {{QStringLiteral("S"), {{QStringLiteral("C3"), QStringLiteral("x")}}}},
                  QStringLiteral("secret"));
    // Option5 with an empty Text1 sends each document beside its source file, so good_S.odt lands
    // in the data folder.
    QTest::mouseClick(window->Option5, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(window->Option5->isChecked());
    window->Text1->clear();
    struct Case {
        QString path;
        QString reason;
    };
    for (const Case &c : {Case{missing, QStringLiteral("the file does not exist.")},
                          Case{locked, QStringLiteral("the file is password-protected.")}}) {
        window->ListView1->clear();
        window->ListView1->append(c.path);
        window->ListView1->append(good);
        prompts.shown.clear();

        clickStart();

        // Each failing file gives exactly one error box, and both reasons are raised at the same
        // line.
        ASSERT_EQ(errorLines(), std::vector<int>{124}) << qPrintable(c.path);
        // The box starts with the quoted path, a colon, the reason and a line break.
        EXPECT_TRUE(prompts.shown.front().text.startsWith(QStringLiteral("\"%1\": %2\r\n").arg(c.path, c.reason)))
            << qPrintable(prompts.shown.front().text);
        // The good file is still converted: one document from two files, with the one bad file
        // counted as a failure.
        EXPECT_EQ(plainMessages(),
                  QStringList{QStringLiteral("Done.\r\n\r\n1 document written from 2 files.\r\n1 file had failures.")});
        expectIdle({c.path, good});
    }
    EXPECT_EQ(QDir(data.path()).entryList({QStringLiteral("*.odt")}), QStringList{"good_S.odt"});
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
    // The callback checks that the run is active and what the bar shows, then clicks Start again
    // inside the run.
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
    // A single closing message and two documents prove the second click started no run of its own.
    EXPECT_EQ(plainMessages(), QStringList{QStringLiteral("Done.\r\n\r\n2 documents written from 2 files.\r\nNo file had failures.")});
    EXPECT_TRUE(errorLines().empty());
    EXPECT_EQ(QDir(data.path()).entryList({QStringLiteral("*.odt")}), (QStringList{"first_S.odt", "second_S.odt"}));
    expectIdle({first, second});
}

TEST_F(StartConvertingTest, WordChosenGivesWordDocumentsAndStaysChosenAfterARestart)
{
    const QString book = workbook(QStringLiteral("book.ods"));
    window->ListView1->append(book);
    window->Text1->setText(data.path());
    window->Combo1->setFocus();
    // One step down in the format box moves the choice from ODF text to Word.
    QTest::keyClick(window->Combo1, Qt::Key_Down); // from ODF text to Word
    ASSERT_EQ(window->Combo1->currentText(), QStringLiteral("Word Document (.docx)"));
    // The choice is stored at once as "docx", before any run.
    EXPECT_EQ(stored(QStringLiteral("SaveAs")), QStringLiteral("docx"));

    clickStart();

    EXPECT_EQ(plainMessages(), QStringList{QStringLiteral("Done.\r\n\r\n1 document written from 1 file.\r\nNo file had failures.")});
    EXPECT_TRUE(errorLines().empty());
    ASSERT_EQ(QDir(data.path()).entryList({QStringLiteral("book_*")}), QStringList{"book_S.docx"});
    QFile document(data.filePath(QStringLiteral("book_S.docx")));
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    EXPECT_TRUE(document.readAll().contains("word/document.xml")); // a Word package, not ODF under another name

    // Starting again reads the stored word and restores the Word choice.
    EXPECT_EQ(start().Combo1->currentText(), QStringLiteral("Word Document (.docx)"));
    EXPECT_EQ(window->options().to, DocumentFormat::Docx);
    // A stored word that names no format is reported, and ODF text stays chosen.
    store(QStringLiteral("SaveAs"), QStringLiteral("rtf"));
    prompts.shown.clear();
    EXPECT_EQ(start().options().to, DocumentFormat::Odt);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_TRUE(prompts.shown.front().text.contains(QStringLiteral("Form_Load at line 141"))) << qPrintable(prompts.shown.front().text);
}

} // namespace
