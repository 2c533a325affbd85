/*
 * Builds and drives the main conversion window. Its controls are placed in twips, given fonts, tab
 * order and accessible names, and wired to handlers. List buttons go to m_listActions, and the
 * start button goes to m_run, which reads the list, options and progress back through this
 * window's accessors. Form_Load must run after construction: it applies the skin and reads stored
 * settings into the controls. Each handler runs its numbered steps through a Trap, so a failure is
 * reported with the procedure and step number. The output-folder choice and text are written back
 * to the settings as they change.
 */
#include "form1.h"

#include "convert/path_helpers.h"
#include "platform/app_title.h"
#include "platform/cursor_file.h"
#include "platform/program_end.h"
#include "platform/trap.h"
#include "presence/office_presence.h"
#include "shell/desktop_folder.h"
#include "shell/home_page.h"
#include "shell/hover_cues.h"
#include "shell/program_icon.h"
#include "shell/skin.h"

#include "build_config.h"

#include <QCloseEvent>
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

// Positions and sizes are designed in twips, 15 to the pixel.
int twips(int value)
{
    // Rounds to the nearest pixel, e.g. 7800 twips give 520 pixels and 405 give 27.
    return qRound(value / 15.0);
}

// Names the widget and places it in its parent's coordinates, converting every value from twips.
template <class W> W *control(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return widget;
}

QString location(const char *procedure)
{
    // The procedure name is appended to a fixed prefix to form the location a Trap reports
    // failures under.
    return QStringLiteral("Quenlora2021/08/31.Form1.") + QLatin1String(procedure);
}

// Clearing the selected option of a group leaves the group with none selected.
// A restored choice is no choice of the user's: its handler does not run.
void setOptionValue(QRadioButton *option, bool selected)
{
    // Blocks toggled, so a restored choice does not run Option4_Click or Option5_Click and rewrite
    // the store.
    const QSignalBlocker restoring(option);
    // An auto-exclusive radio button refuses to be unchecked while it is the checked one, so
    // exclusivity is turned off just for the change.
    if (!selected && option->isChecked()) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
        return;
    }
    option->setChecked(selected);
}

QFont arialBold(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

// Members are initialised in declaration order. Option1 to Option3 take Frame2 as parent and Text1
// and PushButton3 take Frame4, so those frames must come earlier in the class. m_listActions and
// m_run are built last, from the finished list view and this window.
Form1::Form1(const Form1Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_services(services),
      m_windowServices{services.prompts, services.errors, services.settings, *this, services.programFolder},
      ListView1(control(new FileListView(m_windowServices, this), "ListView1", 120, 120, 7800, 2535)),
      ProgressBar1(control(new ProgressBar(this), "ProgressBar1", 120, 7630, 7800, 405)),
      PushButton1(control(new QPushButton(QStringLiteral("Add Calc File(s)"), this), "PushButton1", 120, 2750, 3840, 405)),
      PushButton4(control(new QPushButton(QStringLiteral("Add All Calc Files In Folder"), this), "PushButton4", 4080,
                          2750, 3840, 405)),
      PushButton2(control(new QPushButton(QStringLiteral("Start Converting"), this), "PushButton2", 120, 7110, 7800, 405)),
      PushButton8(control(new QPushButton(QStringLiteral("Clear List"), this), "PushButton8", 120, 3260, 3840, 405)),
      PushButton9(control(new QPushButton(QStringLiteral("Load Sample/Example Files"), this), "PushButton9", 4080, 3260,
                          3840, 405)),
      Frame2(control(new QGroupBox(QStringLiteral("Formatting Options"), this), "Frame2", 120, 3720, 7800, 1395)),
      Option1(control(new QRadioButton(QStringLiteral("Keep Cell Format"), Frame2), "Option1", 240, 300, 1935, 255)),
      Option2(control(new QRadioButton(QStringLiteral("Remove Cell Format"), Frame2), "Option2", 240, 650, 2055, 255)),
      Option3(control(new QRadioButton(QStringLiteral("Paste As Picture"), Frame2), "Option3", 240, 1000, 1935, 255)),
      Frame3(control(new QGroupBox(QStringLiteral("Save Option"), this), "Frame3", 120, 5170, 7800, 1815)),
      Option4(control(new QRadioButton(QStringLiteral("Save results to this folder:"), Frame3), "Option4", 240, 300,
                      3615, 255)),
      Frame4(control(new QGroupBox(Frame3), "Frame4", 480, 510, 6840, 810)),
      Text1(control(new QLineEdit(Frame4), "Text1", 240, 270, 5670, 345)),
      PushButton3(control(new QPushButton(QStringLiteral("..."), Frame4), "PushButton3", 6000, 300, 600, 345)),
      Option5(control(new QRadioButton(QStringLiteral("Save results in folder of original file"), Frame3), "Option5",
                      240, 1410, 3615, 255)),
      m_listActions(*ListView1, m_windowServices),
      m_run({*this, *this, *this, services.prompts, services.errors, services.office})
{
    // Properties are set before handlers are connected, so the initial checks of Option1 and
    // Option4 run no handler.
    setDesignProperties();
    connectHandlers();
}

void Form1::setDesignProperties()
{
    setObjectName(QStringLiteral("Form1"));
    // 536 by 544 pixels; the window cannot be resized.
    setFixedSize(twips(8040), twips(8160));
    setFont(arialBold(9));
    // The buttons get a larger bold face than the 9-point window font the other controls inherit.
    for (QPushButton *button : {PushButton1, PushButton2, PushButton3, PushButton4, PushButton8, PushButton9})
        button->setFont(arialBold(11.25));

    // White at design; the skin gives the window its own colours.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    ListView1->horizontalHeader()->setStretchLastSection(false); // the column keeps the width it is given
    ListView1->setToolTip(QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line to "
                                         "right and out of window to reveal full names."));
    // Design defaults; Form_Load later replaces the output choice with stored values.
    Option1->setChecked(true);
    Option4->setChecked(true);

    // What a screen reader says where a control shows no words of its own.
    Frame4->setAccessibleName(QStringLiteral("Output folder"));
    Text1->setAccessibleName(QStringLiteral("Output folder"));
    PushButton3->setAccessibleName(QStringLiteral("Browse for output folder"));
    ProgressBar1->setAccessibleName(QStringLiteral("Progress"));

    QWidget *const tabOrder[] = {ListView1, ProgressBar1, PushButton1, PushButton4, PushButton2, PushButton8,
                                 PushButton9, Frame2, Option1, Option2, Option3, Frame3, Frame4,
                                 Text1, PushButton3, Option4, Option5};
    // Chains each control to the next, so Tab follows the array from the list to Option5.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void Form1::connectHandlers()
{
    // The list-editing buttons act through m_listActions, which owns the list view's changes.
    connect(PushButton1, &QPushButton::clicked, this, [this] { m_listActions.PushButton1_Click(); });
    connect(PushButton4, &QPushButton::clicked, this, [this] { m_listActions.PushButton4_Click(); });
    connect(PushButton8, &QPushButton::clicked, this, [this] { m_listActions.PushButton8_Click(); });
    connect(PushButton9, &QPushButton::clicked, this, [this] { m_listActions.PushButton9_Click(); });
    connect(PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(PushButton3, &QPushButton::clicked, this, &Form1::PushButton3_Click);
    // On selection, whether by click, by arrow keys or by a screen reader's toggle.
    connect(Option4, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            Option4_Click();
    });
    connect(Option5, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            Option5_Click();
    });
    // Every edit, typed or set in code, stores the text at once.
    connect(Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    // Cues are installed once the handlers are in place.
    InstallHoverCues(*this, *this);
}

void Form1::Form_Load()
{
    SettingsStore &settings = m_services.settings;
    const QString &programFolder = m_services.programFolder;
    Trap t(m_services.errors, location("Form_Load"));

    t.step(100, [&] { ApplySkin(*this, programFolder, SkinFramework1); });
    // The cursor file is optional; without it m_handCursor stays empty and setPointer falls back
    // to the arrow.
    const QString handCursorFile = programFolder + QDir::separator() + QStringLiteral("HAND-M.CUR");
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
    // 7000 twips give 467 pixels, within the list's 520.
    t.step(134, [&] { ListView1->setColumnWidth(0, twips(7000)); });
    // The default is made before the store is read; setting the text stores it back.
    t.step(136, [&] { Text1->setText(settings.ReadSetting(QStringLiteral("Text1"), GetDesktopFolder())); });
    // Stored values default to Option4 on and Option5 off, so a first run saves to the chosen
    // folder.
    t.step(138, [&] {
        setOptionValue(Option4, readBoolean(settings.ReadSetting(QStringLiteral("Option4"), QStringLiteral("1"))));
    });
    t.step(140, [&] {
        setOptionValue(Option5, readBoolean(settings.ReadSetting(QStringLiteral("Option5"), QStringLiteral("0"))));
    });
    // The folder box is usable only when saving to that folder is selected.
    if (t.test(142, [&] { return Option4->isChecked(); }))
        t.step(144, [&] { Frame4->setEnabled(true); });
    else
        t.step(146, [&] { Frame4->setEnabled(false); });
    t.step(148, [&] { CheckOfficeInstalled(m_services.office, m_services.prompts, m_services.programEnd); });
}

void Form1::showCentred()
{
    // Centred on the available area of the screen the window is on, leaving out task bars.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
    show();
}

void Form1::setPointer(Pointer pointer)
{
    // The requested pointer is recorded even when the hand cursor falls back to the arrow.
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

// Positions count from 1; 0 or past the count throws a Failure instead of reaching the list view.
QString Form1::itemText(int position) const
{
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

ConversionOptions Form1::options() const
{
    // The fields follow the option buttons' order, then the folder text.
    return {Option1->isChecked(), Option2->isChecked(), Option3->isChecked(),
            Option4->isChecked(), Option5->isChecked(), Text1->text()};
}

void Form1::PushButton3_Click()
{
    SettingsStore &settings = m_services.settings;
    Trap t(m_services.errors, location("PushButton3_Click"));
    QString folder;

    // The picker opens at the last folder chosen, or with an empty start the first time.
    t.step(100, [&] {
        folder = m_services.prompts.pickFolder(QStringLiteral("Please select folder:"),
                                               settings.ReadSetting(QStringLiteral("LastFolderDot"), QString()));
    });
    // An empty answer means the picker was cancelled; nothing is stored or changed.
    if (t.leaveIf(102, [&] { return folder.isEmpty(); }))
        return;
    t.step(104, [&] { settings.WriteSetting(QStringLiteral("LastFolderDot"), folder); });
    // The text always ends with a separator, e.g. "/home/u/out" becomes "/home/u/out/". Setting it
    // also stores it through Text1_Change.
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
    SettingsStore &settings = m_services.settings;
    Trap t(m_services.errors, location(procedure));
    // Both options are written, since only the newly selected one's handler runs.
    t.step(0, [&] { settings.WriteSetting(QStringLiteral("Option4"), booleanText(Option4->isChecked())); });
    t.step(0, [&] { settings.WriteSetting(QStringLiteral("Option5"), booleanText(Option5->isChecked())); });
    t.step(0, [&] { Frame4->setEnabled(Option4->isChecked()); });
}

void Form1::Text1_Change()
{
    Trap t(m_services.errors, location("Text1_Change"));
    t.step(0, [&] { m_services.settings.WriteSetting(QStringLiteral("Text1"), Text1->text()); });
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The close is accepted before the program end runs, so the window closes either way.
    event->accept();
    Form_Unload();
}

void Form1::Form_Unload()
{
    // The same end runs on closing the window as on a signal, through the shared ProgramEnd.
    m_services.programEnd.endProgram();
}

} // namespace tablornis
