/*
 * Tests the Qt prompts wrapper and its pure helpers. Each dialog test first queues an action with
 * onNextDialog and then calls the blocking prompt. The queued zero-delay timer fires inside the
 * dialog's modal event loop, checks the dialog and closes it, which lets the prompt return its
 * answer. The helpers displayText, nameFilters and openFilesResult are checked directly on input
 * and output. The folder picker tests share a fixture that records what the picker preselected.
 */
#include "platform/qt_prompts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace tablornis;

namespace {

// Acts on the next modal dialog as soon as its event loop runs.
template <class Dialog> void onNextDialog(std::function<void(Dialog *)> act)
{
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop the
    // prompt call enters, so the queueing must happen before that call.
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no modal dialog is open";
        act(dialog);
    });
}

TEST(QtPrompts, LineBreaksAreShownAsTheyWouldBe)
{
    // Both "\r\n" and a lone "\r" become "\n"; for example, "b\r\rc" gives "b\n\nc".
    EXPECT_EQ(displayText(QStringLiteral("a\r\nb\r\rc\r\n\r\nd")), QStringLiteral("a\nb\n\nc\n\nd"));
}

TEST(QtPrompts, MessageBoxShowsTheTextPlainWithItsCaptionIconAndButtons)
{
    QtPrompts prompts;
    onNextDialog<QMessageBox>([](QMessageBox *box) {
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Application Error"));
        // With plain text format the tags stay literal characters and are not rendered.
        EXPECT_EQ(box->text(), QStringLiteral("<b>x</b>\nin y\n\nz"));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(prompts.message(QStringLiteral("<b>x</b>\r\nin y\r\rz"), QStringLiteral("Application Error"), Buttons::Ok,
                              Icon::Warning),
              Answer::Ok);

    // One round per button, checking that each click maps to its own Answer.
    for (const auto &[button, answer] : {std::pair{QMessageBox::Yes, Answer::Yes}, std::pair{QMessageBox::No, Answer::No}}) {
        onNextDialog<QMessageBox>([button](QMessageBox *box) {
            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            box->button(button)->click();
        });
        EXPECT_EQ(prompts.message(QStringLiteral("?"), QStringLiteral("Tablornis"), Buttons::YesNo, Icon::None), answer);
    }
}

TEST(QtPrompts, AMessageBoxIsWideEnoughForItsCaption)
{
    QtPrompts prompts;
    for (const QString &caption : {QStringLiteral("Tablornis"), QStringLiteral("A caption much longer than its text")}) {
        onNextDialog<QMessageBox>([&caption](QMessageBox *box) {
            QFont bold = box->font();
            bold.setBold(true);
            // The box must be at least the bold caption's width plus 100 pixels, for both a short
            // caption and one longer than the text.
            EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(caption) + 100) << caption.toStdString();
            box->button(QMessageBox::Ok)->click();
        });
        prompts.message(QStringLiteral("Done."), caption, Buttons::Ok, Icon::None);
    }
}

TEST(QtPrompts, InputBoxReturnsTheAnswerOrEmptyWhenCancelled)
{
    QtPrompts prompts;
    // The input prompt is found as a plain QDialog holding a QLineEdit preset to the default
    // answer.
    onNextDialog<QDialog>([](QDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tablornis"));
        auto *edit = dialog->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("ods"));
        edit->setText(QStringLiteral("ots"));
        dialog->accept();
    });
    EXPECT_EQ(prompts.input(QStringLiteral("Extension:"), QStringLiteral("Tablornis"), QStringLiteral("ods")),
              QStringLiteral("ots"));

    // Rejecting the dialog must give an empty QString, not the default.
    onNextDialog<QDialog>([](QDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(prompts.input(QStringLiteral("Extension:"), QStringLiteral("Tablornis"), QStringLiteral("ods")), QString());
}

TEST(QtPrompts, FilterListBecomesQtNameFilters)
{
    // The filter text is label|pattern pairs; inside the labels the semicolons become spaces and
    // "*.*" becomes "*". Only the labels form the Qt filters.
    EXPECT_EQ(nameFilters(QStringLiteral("Calc Spreadsheets (*.ods;*.ots;*.sxc;*.stc)|*.ods;*.ots;*.sxc;*.stc|"
                                         "All Files (*.*)|*.*")),
              (QStringList{QStringLiteral("Calc Spreadsheets (*.ods *.ots *.sxc *.stc)"), QStringLiteral("All Files (*)")}));
}

// The files and the length bound go in; the expected joined name and overflow flag come out.
struct FilesShape {
    QStringList files;
    int maxLength;
    QString fileName;
    bool tooManyFiles;
};

TEST(QtPrompts, ChosenFilesTakeTheDialogsAnswerShape)
{
    const QChar nul(0);
    // The joined text of 29995 characters fits a bound of 29996 but not one of 29995, so it must
    // be shorter than maxLength; when it is not, the name is empty and tooManyFiles is set.
    const QString longName(29990, QLatin1Char('x')); // "/d" NUL name NUL "b": 29995 characters
    // The cases cover: no files gives an empty name; one file stays a full path; several share a
    // folder and are joined with NULs; a root folder stays "/".
    const FilesShape cases[] = {
        {{}, 30000, QString(), false},
        {{QStringLiteral("/data/a.ods")}, 30000, QStringLiteral("/data/a.ods"), false},
        {{QStringLiteral("/data/a.ods"), QStringLiteral("/data/b c.ods"), QStringLiteral("/data/x.txt")}, 30000,
         QStringLiteral("/data") + nul + QStringLiteral("a.ods") + nul + QStringLiteral("b c.ods") + nul + QStringLiteral("x.txt"),
         false},
        {{QStringLiteral("/a.ods"), QStringLiteral("/b.ods")}, 30000,
         QStringLiteral("/") + nul + QStringLiteral("a.ods") + nul + QStringLiteral("b.ods"), false},
        {{QStringLiteral("/d/") + longName, QStringLiteral("/d/b")}, 29996, QStringLiteral("/d") + nul + longName + nul + QStringLiteral("b"),
         false},
        {{QStringLiteral("/d/") + longName, QStringLiteral("/d/b")}, 29995, QString(), true},
    };
    for (const FilesShape &shape : cases) {
        const OpenFilesResult result = openFilesResult(shape.files, shape.maxLength);
        EXPECT_EQ(result.fileName, shape.fileName) << shape.files.join(QLatin1Char(',')).left(60).toStdString();
        EXPECT_EQ(result.tooManyFiles, shape.tooManyFiles) << shape.maxLength;
    }
}

TEST(QtPrompts, OpenFileDialogReturnsSeveralFilesAsFolderAndNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"a.ods", "b.ods"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QtPrompts prompts;
    onNextDialog<QFileDialog>([&dir](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Add File(s)"));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Calc Spreadsheets (*.ods)"));
        dialog->setDirectory(dir.path());
        // No column cuts what it shows of the listed files.
        auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        // The file model fills asynchronously, so the test waits for both files before measuring
        // the columns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return details->model()->rowCount(details->rootIndex()) == 2; }));
        const QAbstractItemModel *files = details->model();
        for (int row = 0; row < 2; ++row)
            for (int column = 1; column < details->header()->count(); ++column) { // the name column takes the rest
                const QString shown = files->index(row, column, details->rootIndex()).data().toString();
                EXPECT_GT(details->header()->sectionSize(column), details->fontMetrics().horizontalAdvance(shown))
                    << shown.toStdString();
            }
        // The names are typed in reverse order; the result must keep that typed order.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("\"b.ods\" \"a.ods\""));
        // Accept is called through the meta-object, as QFileDialog's accept is not public.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const OpenFilesResult result =
        prompts.openFiles({QStringLiteral("Add File(s)"), QStringLiteral("Calc Spreadsheets (*.ods)|*.ods|All Files (*.*)|*.*"), 30000});
    // The result splits at NUL into the absolute folder followed by the names, in the order they
    // were typed.
    EXPECT_EQ(result.fileName.split(QChar(0)),
              (QStringList{QDir(dir.path()).absolutePath(), QStringLiteral("b.ods"), QStringLiteral("a.ods")}));
    EXPECT_FALSE(result.tooManyFiles);

    onNextDialog<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    // A default request that is cancelled must give an empty file name.
    EXPECT_EQ(prompts.openFiles({}).fileName, QString());
}

// Each test gets a fresh temporary folder holding an empty Reports subfolder.
class FolderPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Reports")));
    }
    QString reports() const { return QDir(dir.path()).absoluteFilePath(QStringLiteral("Reports")); }

    // Opens the picker, notes what it preselected and accepts it (or cancels).
    QString pick(const QString &startFolder, bool accept = true)
    {
        onNextDialog<QFileDialog>([this, accept](QFileDialog *dialog) {
            title = dialog->windowTitle();
            fileMode = dialog->fileMode();
            // value(0) gives an empty string when nothing is selected.
            preselected = dialog->selectedFiles().value(0);
            if (accept)
                QMetaObject::invokeMethod(dialog, "accept");
            else
                dialog->reject();
        });
        return prompts.pickFolder(QStringLiteral("Please select folder:"), startFolder);
    }

    QTemporaryDir dir;
    QtPrompts prompts;
    QString title;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QString preselected;
};

TEST_F(FolderPickerTest, PreselectsAnExistingStartFolderAndReturnsItWithoutClosingSeparator)
{
    // A trailing separator on the start folder is dropped from the answer.
    EXPECT_EQ(pick(reports() + QStringLiteral("/")), reports());
    EXPECT_EQ(preselected, reports());
    EXPECT_EQ(title, QStringLiteral("Please select folder:"));
    EXPECT_EQ(fileMode, QFileDialog::Directory);
}

TEST_F(FolderPickerTest, TheRootKeepsItsSeparator)
{
    // For the root folder, the separator is the whole path and stays.
    EXPECT_EQ(pick(QStringLiteral("/")), QStringLiteral("/"));
}

TEST_F(FolderPickerTest, AnEmptyOrVanishedStartFolderOpensOnTheHomeFolder)
{
    // Both an empty start and a folder that does not exist open on, and return, the home folder.
    for (const QString &start : {QString(), reports() + QStringLiteral("/gone")}) {
        EXPECT_EQ(pick(start), QDir::homePath());
        EXPECT_EQ(preselected, QDir::homePath());
    }
}

TEST_F(FolderPickerTest, CancelGivesEmptyText)
{
    // Cancelling gives empty text, even when the start folder exists.
    EXPECT_EQ(pick(reports(), false), QString());
}

} // namespace
