/*
 * Builds the main window and its controls from design values. The constructor's initialisers
 * create each control at a position and size given in twips, under its parent window or frame, and
 * hand the window's services to the list actions, the conversion run and the run controls. Then
 * setDesignProperties sets fonts, colours, defaults, accessible names and the tab order, and
 * connectHandlers wires the buttons, options, field and combo box to their handlers. C++ builds
 * members in the order the class declares them, so m_windowServices relies on m_settings being
 * built first, and m_listActions on ListView1.
 */
#include "window/form1.h"

#include "window/hover_cues.h"
#include "window/twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tablornis {

namespace {

// Sets the object name as well as the geometry, because the hover cues find controls by these
// names; for example, 7800 twips of width becomes 520 pixels.
template <class W> W *control(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    // Coordinates are relative to the parent, so controls created inside Frame2, Frame3 or Frame4
    // are measured from that frame's corner.
    widget->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return widget;
}

QFont arialBold(double points)
{
    // The point size is a real number, so 11.25 is kept as it is rather than rounded.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

} // namespace

// The flags list the title bar's parts one by one, so the window gets a system menu, minimise and
// close, and no maximise button, which fits its fixed size.
Form1::Form1(const Form1Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_services(services),
      m_settings(services.settings, services.prompts, UserSettingsStore::fileName()),
      m_windowServices{services.prompts, services.errors, m_settings, *this, services.programFolder},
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
      Label1(control(new QLabel(QStringLiteral("Save as:"), Frame2), "Label1", 3960, 300, 1935, 255)),
      Combo1(control(new QComboBox(Frame2), "Combo1", 3960, 600, 3600, 345)),
      Frame3(control(new QGroupBox(QStringLiteral("Save Option"), this), "Frame3", 120, 5170, 7800, 1815)),
      Option4(control(new QRadioButton(QStringLiteral("Save results to this folder:"), Frame3), "Option4", 240, 300,
                      3615, 255)),
      Frame4(control(new QGroupBox(Frame3), "Frame4", 480, 510, 6840, 810)),
      Text1(control(new QLineEdit(Frame4), "Text1", 240, 270, 5670, 345)),
      // On the field's line, not 2 pixels below it.
      PushButton3(control(new QPushButton(QStringLiteral("..."), Frame4), "PushButton3", 6000, 270, 600, 345)),
      Option5(control(new QRadioButton(QStringLiteral("Save results in folder of original file"), Frame3), "Option5",
                      240, 1410, 3615, 255)),
      m_listActions(*ListView1, m_windowServices),
      m_run({*this, *this, *this, services.prompts, services.errors, services.office}),
      m_runControls(*this, {PushButton2, PushButton8}, services.prompts, [this] { m_run.stopNow(); })
{
    // The defaults are set before the handlers are connected, so checking Option4 at start does
    // not run Option4_Click.
    setDesignProperties();
    // InstallHoverCues runs at the end of connectHandlers and looks controls up by name, so every
    // name, the window's own included, must already be set.
    connectHandlers();
}

void Form1::setDesignProperties()
{
    // InstallHoverCues matches the window itself by this name, not by searching its children.
    setObjectName(QStringLiteral("Form1"));
    // The size is fixed at 536 by 544 pixels.
    setFixedSize(twips(8040), twips(8160));
    setFont(arialBold(9));
    for (QPushButton *button : {PushButton1, PushButton2, PushButton3, PushButton4, PushButton8, PushButton9})
        button->setFont(arialBold(11.25));

    // White at design; the skin gives the window its own colours.
    QPalette white = palette();
    // The colour only shows because setAutoFillBackground below makes the window paint its own
    // background.
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // The one column reaches the list's right edge, and so does a selected
    // row; it can still be widened past it to show a long path whole.
    ListView1->horizontalHeader()->setStretchLastSection(true);
    // This text goes on the list as a whole, not on a single row.
    ListView1->setToolTip(QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line to "
                                         "right and out of window to reveal full names."));
    // Keep Cell Format is the choice at start.
    Option1->setChecked(true);
    // Each format in documentFormats adds one item, in that order, with its label shown and its
    // name kept as the item's data.
    for (const DocumentFormat format : documentFormats)
        Combo1->addItem(QLatin1String(traitsOf(format).label), QLatin1String(traitsOf(format).name));
    // Ties the label to the combo box it names.
    Label1->setBuddy(Combo1);
    Option4->setChecked(true);
    Option4->raise(); // its lower edge, and so its focus mark, reaches over the folder's frame

    // What a screen reader says where a control shows no words of its own.
    Combo1->setAccessibleName(QStringLiteral("Save as"));
    // Frame4 has no title, so without this a screen reader would find no name for it.
    Frame4->setAccessibleName(QStringLiteral("Output folder"));
    Text1->setAccessibleName(QStringLiteral("Output folder"));
    PushButton3->setAccessibleName(QStringLiteral("Browse for output folder"));
    ProgressBar1->setAccessibleName(QStringLiteral("Progress"));

    // Tab follows the reading order: the list, its buttons row by row, the
    // formatting options and the format, the output options with their
    // field, and the start.
    QWidget *const tabOrder[] = {ListView1, PushButton1, PushButton4, PushButton8, PushButton9, Option1, Option2,
                                 Option3, Combo1, Option4, Text1, PushButton3, Option5, PushButton2, ProgressBar1};
    // Each pair of neighbours is chained, from index 1 on, so the 15 controls take 14 calls.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void Form1::connectHandlers()
{
    // The lambda forwards the click to the list actions; with this as context, the connection ends
    // when the window is destroyed.
    connect(PushButton1, &QPushButton::clicked, this, [this] { m_listActions.PushButton1_Click(); });
    connect(PushButton4, &QPushButton::clicked, this, [this] { m_listActions.PushButton4_Click(); });
    connect(PushButton8, &QPushButton::clicked, this, [this] { m_listActions.PushButton8_Click(); });
    connect(PushButton9, &QPushButton::clicked, this, [this] { m_listActions.PushButton9_Click(); });
    // Start and the folder button are handled by the window itself, not by the list actions.
    connect(PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(PushButton3, &QPushButton::clicked, this, &Form1::PushButton3_Click);
    // On selection, whether by click, by arrow keys or by a screen reader's toggle.
    connect(Option4, &QRadioButton::toggled, this, [this](bool selected) {
        // Toggled fires on unchecking too: selecting Option5 unchecks Option4, and that
        // toggled(false) is ignored here.
        if (selected)
            Option4_Click();
    });
    connect(Option5, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            Option5_Click();
    });
    // textChanged also fires when the program sets the text, not only when the user types.
    connect(Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    // activated fires only for a choice the user makes, not for addItem or a change of index made
    // in code.
    connect(Combo1, &QComboBox::activated, this, &Form1::Combo1_Click);
    InstallHoverCues(*this, *this);
}

} // namespace tablornis
