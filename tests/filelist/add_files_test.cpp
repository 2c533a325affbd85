/*
 * Tests the two ways of adding to the file list. PushButton1_Click shows an open-files dialog and
 * appends what it returns. PushButton4_Click asks for extensions, then for a folder, then walks
 * that folder's tree and appends the matching files. Answers are scripted on prompts in the order
 * the dialogs appear. The settings store is checked for the Extension and LastFolder values that
 * later prompts offer as presets. AddFolderTest builds one tree whose names probe letter case,
 * extra dots, a leading tilde, a subfolder and a folder named like a spreadsheet.
 */
#include "list_fixture.h"

#include "platform/app_title.h"

#include <QSettings>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// These prompts break lines with a bare \r, unlike the \r\n in the conversion messages.
const QString tooManyFiles =
    QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button.");
const QString extensionPrompt = QStringLiteral(
    "Enter file extension to load:\r\r(* for all spreadsheets: ods, ots, sxc, stc, xlsx, xlsm, xls, fods, csv and tsv; "
    "txt for all txt files, doc for all doc files, ods,xlsx for both, etc.)");

// A multi-selection arrives as one string of NUL-separated pieces, the folder first and then the
// names. For example, {"/Data", "b.ods"} becomes "/Data\0b.ods".
QString joined(const QStringList &pieces)
{
    return pieces.join(QChar(0));
}

class AddFilesTest : public ListTest {};

TEST_F(AddFilesTest, CancelAddsNothingAndShowsTheDialogAsSpecified)
{
    actions.PushButton1_Click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, ShownPrompt::Kind::OpenFiles);
    EXPECT_EQ(prompts.shown[0].text, QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"));
    // Every spreadsheet kind first, then each kind.
    EXPECT_EQ(prompts.shown[0].preset,
              QStringLiteral("Spreadsheets (*.ods;*.ots;*.sxc;*.stc;*.xlsx;*.xlsm;*.xls;*.fods;*.csv;*.tsv)|"
                             "*.ods;*.ots;*.sxc;*.stc;*.xlsx;*.xlsm;*.xls;*.fods;*.csv;*.tsv|"
                             "Calc Spreadsheets (*.ods;*.ots;*.sxc;*.stc)|*.ods;*.ots;*.sxc;*.stc|"
                             "Excel Workbooks (*.xlsx;*.xlsm;*.xls)|*.xlsx;*.xlsm;*.xls|"
                             "Flat OpenDocument Spreadsheets (*.fods)|*.fods|Text Tables (*.csv;*.tsv)|*.csv;*.tsv|"
                             "All Files (*.*)|*.*"));
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(errors.reports.empty());
}

TEST_F(AddFilesTest, OneChosenFileIsAppendedAsReturnedEachTime)
{
    // The path is kept exactly as returned, with its doubled slash and tilde, and the second click
    // appends it again with no duplicate check.
    const QString path = QStringLiteral("/Data//~notes.txt"); // no test, no normalising
    prompts.answerOpenFiles({path}).answerOpenFiles({path});
    actions.PushButton1_Click();
    actions.PushButton1_Click();
    EXPECT_EQ(items(), (QStringList{path, path}));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(AddFilesTest, SeveralChosenFilesAreJoinedToTheirFolderInTheOrderReturned)
{
    prompts.answerOpenFiles({joined({"/Data", "b.ods", "a.ods", "~c.ods"})});
    prompts.answerOpenFiles({joined({"/", "x.ods", "y.ods"})});
    actions.PushButton1_Click();
    actions.PushButton1_Click();
    // Joining the root "/" with "x.ods" gives "/x.ods" and not "//x.ods", and names keep the
    // dialog's order rather than being sorted.
    EXPECT_EQ(items(), (QStringList{"/Data/b.ods", "/Data/a.ods", "/Data/~c.ods", "/x.ods", "/y.ods"}));
}

TEST_F(AddFilesTest, TooManyFilesAddNothingAndSendTheUserToAddAll)
{
    const QString folder = QStringLiteral("/Data");
    QStringList longSelection{folder};
    // Grows the selection one long name at a time until the joined text passes 30000 characters.
    while (joined(longSelection).size() <= 30000)
        longSelection << QStringLiteral("a rather long spreadsheet name %1.ods").arg(longSelection.size());
    // Both answers lead to the same message: one with no text and its flag set, and one over-long
    // selection with the flag clear. Neither adds anything.
    for (const OpenFilesResult &answer : {OpenFilesResult{{}, true}, OpenFilesResult{joined(longSelection), false}}) {
        prompts.shown.clear();
        prompts.answerOpenFiles(answer);
        actions.PushButton1_Click();
        ASSERT_EQ(prompts.messages(), QStringList{tooManyFiles});
        EXPECT_EQ(prompts.shown.back().caption, AppTitle());
        EXPECT_EQ(prompts.shown.back().buttons, Buttons::Ok);
        EXPECT_EQ(prompts.shown.back().icon, Icon::None);
    }
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(errors.reports.empty());
}

class AddFolderTest : public ListTest {
protected:
    AddFolderTest()
    {
        // Besides matching files, the tree holds a lock-style tilde name, a text file, an
        // upper-case extension, a subfolder, and a folder named x.ods with a file inside it.
        for (const char *name : {"a.ods", "b.ODS", "~lock.ods", "notes.txt", "d..ods", "e.xlsx", "f.CSV", "Sub/c.ods",
                                 "x.ods/inner.ods"})
            tree.file(QString::fromUtf8(name));
        tree.file(QStringLiteral(".writable.ods"));                  // attribute value 34
        tree.file(QStringLiteral(".readonly.ods"), Tree::readOnly);  // 35
    }
    QString stored(const char *key) const
    {
        // "(absent)" as the default lets the test tell a key that was never written from an empty
        // one.
        return settings.ReadSetting(QString::fromLatin1(key), QStringLiteral("(absent)"));
    }
    QString in(const QString &relative) const { return tree.path(relative); }
};

TEST_F(AddFolderTest, CancelAtTheExtensionPromptStoresAndAddsNothing)
{
    actions.PushButton4_Click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, ShownPrompt::Kind::Input);
    EXPECT_EQ(prompts.shown[0].text, extensionPrompt);
    EXPECT_EQ(prompts.shown[0].caption, AppTitle());
    EXPECT_EQ(prompts.shown[0].preset, QStringLiteral("ods"));
    // Cancelling the first prompt writes no Extension at all.
    EXPECT_EQ(stored("Extension"), QStringLiteral("(absent)"));
    EXPECT_TRUE(items().isEmpty());
}

TEST_F(AddFolderTest, CancelAtThePickerKeepsTheExtensionAndTheLastFolder)
{
    settings.WriteSetting(QStringLiteral("LastFolder"), QStringLiteral("/earlier"));
    prompts.answerInput(QStringLiteral("txt"));
    actions.PushButton4_Click();
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].kind, ShownPrompt::Kind::PickFolder);
    EXPECT_EQ(prompts.shown[1].text, QStringLiteral("Please select folder:"));
    // The picker opens at the stored LastFolder.
    EXPECT_EQ(prompts.shown[1].preset, QStringLiteral("/earlier"));
    // The extension is stored before the picker is shown, so a cancel there still keeps it, while
    // LastFolder stays unchanged.
    EXPECT_EQ(stored("Extension"), QStringLiteral("txt"));
    EXPECT_EQ(stored("LastFolder"), QStringLiteral("/earlier"));
    EXPECT_TRUE(items().isEmpty());
    // No pointer change at all, since the walk never started.
    EXPECT_TRUE(pointer.history.empty());

    actions.PushButton4_Click(); // the next prompt offers what was typed
    EXPECT_EQ(prompts.shown[2].preset, QStringLiteral("txt"));
}

TEST_F(AddFolderTest, AddsTheAdmittedFilesOfTheTreeForEachExtensionAnswer)
{
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("ods"), {".readonly.ods", "a.ods", "b.ODS", "d..ods", "Sub/c.ods", "x.ods/inner.ods"}},
        // Every spreadsheet kind, in the folder's order, not every file.
        {QStringLiteral("*"),
         {".readonly.ods", "a.ods", "b.ODS", "d..ods", "e.xlsx", "f.CSV", "Sub/c.ods", "x.ods/inner.ods"}},
        {QStringLiteral("xlsx, csv"), {"e.xlsx", "f.CSV"}},
        {QStringLiteral("csv,ods,csv"), {".readonly.ods", "a.ods", "b.ODS", "d..ods", "f.CSV", "Sub/c.ods", "x.ods/inner.ods"}},
        {QStringLiteral(".ods"), {"d..ods"}},
        {QStringLiteral("xls"), {}},
    };
    for (const auto &[extension, expected] : cases) {
        list.clear();
        pointer.history.clear();
        prompts.answerInput(extension).answerFolder(tree.path());
        actions.PushButton4_Click();
        QStringList paths;
        for (const QString &name : expected)
            paths << in(name);
        EXPECT_EQ(items(), paths) << qPrintable(extension);
        EXPECT_EQ(stored("Extension"), extension);
        EXPECT_EQ(stored("LastFolder"), tree.path());
        // Each walk sets the pointer busy and then back to default, exactly once.
        EXPECT_EQ(pointer.history, (std::vector<Pointer>{Pointer::Busy, Pointer::Default}));
    }
    EXPECT_TRUE(errors.reports.empty());
    EXPECT_EQ(prompts.shown.back().preset, tree.path()); // the picker starts at the folder chosen last
}

TEST_F(AddFolderTest, TheWindowIsBusyWhileTheWalkYieldsSoClearingIsRefused)
{
    list.append(QStringLiteral("/kept.ods"));
    bool busyMeanwhile = false;
    // The queued call runs only when the event loop is entered, which happens while the walk
    // yields. It records the pointer state and then tries the clear button.
    QMetaObject::invokeMethod(
        &list,
        [&] {
            busyMeanwhile = pointer.isBusy();
            actions.PushButton8_Click();
        },
        Qt::QueuedConnection);
    prompts.answerInput(QStringLiteral("txt")).answerFolder(tree.path());
    actions.PushButton4_Click();
    EXPECT_TRUE(busyMeanwhile);
    // /kept.ods survives, so the clear attempted during the walk was refused, and the walk's
    // result is appended after it.
    EXPECT_EQ(items(), (QStringList{"/kept.ods", in("notes.txt")}));
    EXPECT_FALSE(pointer.isBusy());
}

TEST_F(AddFolderTest, AFailedWriteIsReportedAndLaterReadsGiveTheStoredValues)
{
    settings.WriteSetting(QStringLiteral("Extension"), QStringLiteral("txt"));
    settings.WriteSetting(QStringLiteral("LastFolder"), QStringLiteral("/earlier"));
    const QFile::Permissions readOnly =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // Making the settings file read-only makes the writes of Extension and LastFolder fail.
    QFile::setPermissions(m_config.path(), readOnly);
    {
        OrdinaryUser user;
        prompts.answerInput(QStringLiteral("ods")).answerFolder(tree.path());
        actions.PushButton4_Click();
        // With no answer left in the script, this prompt is cancelled. Its preset is "txt", so the
        // failed write of "ods" changed nothing stored.
        actions.PushButton4_Click(); // cancelled at the prompt
    }
    QFile::setPermissions(m_config.path(), readOnly | QFile::WriteOwner);

    ASSERT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[1].preset, QStringLiteral("/earlier"));
    EXPECT_EQ(prompts.shown[2].preset, QStringLiteral("txt"));
    ASSERT_EQ(errors.reports.size(), 2u);
    EXPECT_EQ(errors.reports[0].line, 100);
    EXPECT_EQ(errors.reports[1].line, 334);
    for (const Report &report : errors.reports)
        EXPECT_EQ(report.description, QStringLiteral("Permission denied (settings store)"));
    // All six ods files of the tree were added despite the failed writes.
    EXPECT_EQ(items().size(), 6); // the walk went on with the answer given
    // Reading after write access returns still gives the old "txt", so the failed value was not
    // kept for a later write.
    EXPECT_EQ(stored("Extension"), QStringLiteral("txt")); // what failed is not written later either
}

TEST_F(AddFolderTest, TwoRunsListEveryFileTwice)
{
    for (int run = 0; run < 2; ++run) {
        prompts.answerInput(QStringLiteral("txt")).answerFolder(tree.path());
        actions.PushButton4_Click();
    }
    // A second walk appends the same file again, since the folder walk does not check the list for
    // entries.
    EXPECT_EQ(items(), (QStringList{in("notes.txt"), in("notes.txt")}));
}

} // namespace
