/*
 * Builds a widget tree that mirrors the main window's layout for the shell tests. It converts the
 * design's twip coordinates to pixels and gives each control the name the tests look up. Frames
 * nest their options, and Frame4 sits inside Frame3 holding Text1 and PushButton3, so lookups
 * search the whole tree. The window and the window-coloured controls start white, the state the
 * skin tests expect before a skin is applied.
 */
#include "stand_in_window.h"

#include "shell/back_color.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <stdexcept>

namespace tablornis::testing {

namespace {

// Places a control as the design gives it, in twips.
template <class Control>
Control *place(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    // Every coordinate is divided by 15 with integer truncation; for example, a 405-twip height
    // becomes 27 pixels and a 2750-twip top becomes 183.
    control->setGeometry(left / 15, top / 15, width / 15, height / 15);
    return control;
}

QPushButton *button(QWidget *parent, const char *name, const char *text, int left, int top, int width, int height)
{
    auto *control = place<QPushButton>(parent, name, left, top, width, height);
    control->setText(QLatin1String(text));
    return control;
}

void option(QWidget *parent, const char *name, const char *text, int top, int width)
{
    // Options share a left edge of 240 twips and a height of 255 twips inside their frame.
    place<QRadioButton>(parent, name, 240, top, width, 255)->setText(QLatin1String(text));
}

QGroupBox *frame(QWidget *parent, const char *name, const char *title, int left, int top, int width, int height)
{
    auto *control = place<QGroupBox>(parent, name, left, top, width, height);
    control->setTitle(QLatin1String(title));
    return control;
}

} // namespace

StandInWindow::StandInWindow()
{
    setObjectName(QStringLiteral("Form1"));
    // 8040 and 8160 twips give a fixed 536 by 544 pixels.
    setFixedSize(8040 / 15, 8160 / 15);
    place<QTreeWidget>(this, "ListView1", 120, 120, 7800, 2535);
    place<QProgressBar>(this, "ProgressBar1", 120, 7630, 7800, 405);
    button(this, "PushButton1", "Add Calc File(s)", 120, 2750, 3840, 405);
    button(this, "PushButton4", "Add All Calc Files In Folder", 4080, 2750, 3840, 405);
    button(this, "PushButton2", "Start Converting", 120, 7110, 7800, 405);
    button(this, "PushButton8", "Clear List", 120, 3260, 3840, 405);
    button(this, "PushButton9", "Load Sample/Example Files", 4080, 3260, 3840, 405);
    QGroupBox *frame2 = frame(this, "Frame2", "Formatting Options", 120, 3720, 7800, 1395);
    option(frame2, "Option1", "Keep Cell Format", 300, 1935);
    option(frame2, "Option2", "Remove Cell Format", 650, 2055);
    option(frame2, "Option3", "Paste As Picture", 1000, 1935);
    QGroupBox *frame3 = frame(this, "Frame3", "Save Option", 120, 5170, 7800, 1815);
    option(frame3, "Option4", "Save results to this folder:", 300, 3615);
    QGroupBox *frame4 = frame(frame3, "Frame4", "", 480, 510, 6840, 810);
    place<QLineEdit>(frame4, "Text1", 240, 270, 5670, 345);
    button(frame4, "PushButton3", "...", 6000, 300, 600, 345);
    option(frame3, "Option5", "Save results in folder of original file", 1410, 3615);

    setBackColor(*this, Qt::white);
    for (const QString &name : windowColouredControls)
        setBackColor(control(name), Qt::white);
}

QWidget &StandInWindow::control(const QString &name)
{
    // The window answers to its own name, so Form1 can be looked up like any control; other names
    // are searched recursively, and a missing one throws logic_error.
    if (name == objectName())
        return *this;
    auto *found = findChild<QWidget *>(name);
    if (!found)
        throw std::logic_error("no control " + name.toStdString());
    return *found;
}

} // namespace tablornis::testing
