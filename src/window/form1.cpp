/*
 * Behaviour of the main window. Form_Load restores the saved choices from the settings store, and
 * the click and change handlers write the user's choices back under the same keys: Text1, Option4,
 * Option5, SaveAs and LastFolderDot. Each action runs as a numbered step of a Trap, which is built
 * with the error reporter and the procedure's location. The window also answers the conversion run
 * with its list items, progress display and chosen options. Closing the window hides it and ends
 * the program.
 */
#include "form1.h"

#include "platform/path_helpers.h"
#include "platform/app_title.h"
#include "platform/cursor_file.h"
#include "platform/program_end.h"
#include "platform/trap.h"
#include "presence/office_presence.h"
#include "window/desktop_folder.h"
#include "window/home_page.h"
#include "window/hover_cues.h"
#include "window/program_icon.h"
#include "window/skin.h"
#include "window/twips.h"

#include "build_config.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>

namespace tablornis {

namespace {

QString location(const char *procedure)
{
    // A fixed prefix followed by the procedure's name gives the location that each Trap reports
    // under.
    return QStringLiteral("Quenlora2021/08/31.Form1.") + QLatin1String(procedure);
}

// Clearing the selected option of a group leaves the group with none selected.
// A restored choice is no choice of the user's: its handler does not run.
void setOptionValue(QRadioButton *option, bool selected)
{
    const QSignalBlocker restoring(option);
    if (!selected && option->isChecked()) {
        // An auto-exclusive radio button cannot be unchecked by setChecked(false) alone, so
        // exclusivity is lifted for the uncheck and then restored.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
        return;
    }
    // For true, auto-exclusivity unchecks the group's other options; for false on an unchecked
    // option, nothing changes.
    option->setChecked(selected);
}

} // namespace

void Form1::Form_Load()
{
    SettingsStore &settings = m_settings;
    const QString &programFolder = m_services.programFolder;
    Trap t(m_services.errors, location("Form_Load"));

    t.step(100, [&] { ApplySkin(*this, programFolder, SkinFramework1); });
    const QString handCursorFile = programFolder + QDir::separator() + QStringLiteral("HAND-M.CUR");
    // If the file is missing, m_handCursor stays empty, and setPointer falls back to the arrow.
    if (t.test(102, [&] { return FileExists(handCursorFile); }))
        t.step(104, [&] { m_handCursor = loadCursorFile(handCursorFile); });
    t.step(106, [&] { MaybeOpenHomePage(m_services.random, m_services.prompts, QString::fromUtf8(build::homePage)); });
    if (t.test(108, [&] { return settings.ReadSetting(QStringLiteral("Snapshot"), QString()).isEmpty(); }))
        t.step(108, [&] { StoreSampleList(settings, programFolder); });
    if (t.test(128, [&] { return settings.ReadSetting(QStringLiteral("Snapshot"), QString()).isEmpty(); }))
        t.step(128, [&] { StoreSampleList(settings, programFolder); });
    t.step(130, [&] {
        setWindowTitle(QString::fromLatin1(productName));
        setWindowIcon(programIcon());
        MakeAppTitle();
    });
    t.step(132, [&] { ListView1->setHeaderText(QStringLiteral("Calc File(s)")); });
    t.step(134, [&] { ListView1->setColumnWidth(0, twips(7000)); });
    // The default is made before the store is read; setting the text stores it back.
    t.step(136, [&] { Text1->setText(settings.ReadSetting(QStringLiteral("Text1"), GetDesktopFolder())); });
    t.step(138, [&] {
        // The defaults "1" and "0" make Option4 the selected option when nothing is stored.
        setOptionValue(Option4, readBoolean(settings.ReadSetting(QStringLiteral("Option4"), QStringLiteral("1"))));
    });
    t.step(140, [&] {
        setOptionValue(Option5, readBoolean(settings.ReadSetting(QStringLiteral("Option5"), QStringLiteral("0"))));
    });
    // What the documents are stored as; a stored word that names no format leaves the design's.
    t.step(141, [&] {
        const QString name = settings.ReadSetting(QStringLiteral("SaveAs"), QLatin1String(traitsOf(DocumentFormat::Odt).name));
        const int index = Combo1->findData(name);
        if (index < 0)
            throw Failure(QStringLiteral("Invalid property value"));
        // Blocking signals keeps Combo1_Click from writing SaveAs straight back.
        const QSignalBlocker restoring(Combo1);
        Combo1->setCurrentIndex(index);
    });
    // Frame4 follows Option4, the same rule that storeOutputMode applies after a click.
    if (t.test(142, [&] { return Option4->isChecked(); }))
        t.step(144, [&] { Frame4->setEnabled(true); });
    else
        t.step(146, [&] { Frame4->setEnabled(false); });
    t.step(148, [&] { CheckOfficeInstalled(m_services.office, m_services.prompts, m_services.programEnd); });
}

void Form1::showCentred()
{
    // Centres the window at its current size within the available area of its own screen.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
    show();
}

void Form1::setPointer(Pointer pointer)
{
    // The requested kind is recorded even for Hand without a loaded cursor, so pointer() can say
    // Hand while an arrow shows.
    m_pointer = pointer;
    switch (pointer) {
    case Pointer::Busy:
        setCursor(Qt::WaitCursor);
        break;
    case Pointer::Hand:
        setCursor(m_handCursor.value_or(QCursor(Qt::ArrowCursor)));
        break;
    case Pointer::Default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void Form1::PushButton2_Click()
{
    m_run.PushButton2_Click();
}

int Form1::itemCount() const
{
    return ListView1->count();
}

QString Form1::itemText(int position) const
{
    // Positions run from 1 to the count, so 0 or count+1 throws.
    if (position < 1 || position > ListView1->count())
        throw Failure(QStringLiteral("Index out of bounds"));
    return ListView1->text(position);
}

void Form1::setProgressValue(double value)
{
    ProgressBar1->setValue(value);
}

void Form1::setProgressText(const QString &text)
{
    ProgressBar1->setText(text);
}

void Form1::showRunning(bool running)
{
    m_runControls.show(running);
}

ConversionOptions Form1::options() const
{
    // Given in the order that ConversionOptions takes them; Combo1 data that names no format gives
    // Odt.
    return {Option1->isChecked(),
            Option2->isChecked(),
            Option3->isChecked(),
            Option4->isChecked(),
            Option5->isChecked(),
            Text1->text(),
            formatNamed(Combo1->currentData().toString()).value_or(DocumentFormat::Odt)};
}

void Form1::PushButton3_Click()
{
    SettingsStore &settings = m_settings;
    Trap t(m_services.errors, location("PushButton3_Click"));
    QString folder;

    t.step(100, [&] {
        // The picker starts at the last folder picked, or with an empty path if none was stored.
        folder = m_services.prompts.pickFolder(QStringLiteral("Please select folder:"),
                                               settings.ReadSetting(QStringLiteral("LastFolderDot"), QString()));
    });
    // An empty answer leaves both the settings and Text1 unchanged.
    if (t.leaveIf(102, [&] { return folder.isEmpty(); }))
        return;
    // The folder is remembered as picked, before any separator is appended.
    t.step(104, [&] { settings.WriteSetting(QStringLiteral("LastFolderDot"), folder); });
    // One separator is appended only when it is missing, so Text1 ends in exactly one, like
    // GetDesktopFolder's default.
    if (t.test(104, [&] { return !folder.endsWith(QDir::separator()); }))
        t.step(106, [&] { Text1->setText(folder + QDir::separator()); });
    else
        t.step(108, [&] { Text1->setText(folder); });
}

void Form1::Option4_Click()
{
    storeOutputMode("Option4_Click");
}

void Form1::Option5_Click()
{
    storeOutputMode("Option5_Click");
}

// These handlers have no numbered lines; a failure is still shown, at line 0.
void Form1::storeOutputMode(const char *procedure)
{
    SettingsStore &settings = m_settings;
    Trap t(m_services.errors, location(procedure));
    // Both options are written each time, since clicking one changes the other as well.
    t.step(0, [&] { settings.WriteSetting(QStringLiteral("Option4"), booleanText(Option4->isChecked())); });
    t.step(0, [&] { settings.WriteSetting(QStringLiteral("Option5"), booleanText(Option5->isChecked())); });
    t.step(0, [&] { Frame4->setEnabled(Option4->isChecked()); });
}

void Form1::Combo1_Click()
{
    Trap t(m_services.errors, location("Combo1_Click"));
    // The item's data (the format's name) is stored, which is what Form_Load looks up with
    // findData.
    t.step(0, [&] { m_settings.WriteSetting(QStringLiteral("SaveAs"), Combo1->currentData().toString()); });
}

void Form1::Text1_Change()
{
    Trap t(m_services.errors, location("Text1_Change"));
    // Each edit writes the whole current text.
    t.step(0, [&] { m_settings.WriteSetting(QStringLiteral("Text1"), Text1->text()); });
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The close is accepted before the program is ended, so the window closes whatever Form_Unload
    // does.
    event->accept();
    Form_Unload();
}

void Form1::Form_Unload()
{
    // Gone from the screen at once, however long its office takes to end.
    hide();
    // Ending the program is left to programEnd; the window itself only hides.
    m_services.programEnd.endProgram();
}

} // namespace tablornis
