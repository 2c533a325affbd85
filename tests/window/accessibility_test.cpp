/*
 * Checks that the main window works with screen readers: every numbered control has a spoken name,
 * the second save option can be chosen by mouse, arrow key or accessibility action with the same
 * effect, and restoring that choice at start-up runs no handler. Each test builds a new window
 * through the fixture's start() and reads the settings file back with stored().
 */
#include "form1_fixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// Returns an empty string when Qt has no accessible interface for the widget, so a widget without
// one fails the name check rather than being skipped.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(widget);
    return control ? control->text(QAccessible::Name) : QString();
}

TEST_F(Form1Test, EveryControlHasANameAScreenReaderSays)
{
    Form1 &form = start();
    // Only object names made of one of these prefixes and a single digit count, so PushButton9
    // matches while Combo1 or a two-digit name would not; the count of 17 below depends on this
    // pattern.
    static const QRegularExpression controlName(QStringLiteral("^(ListView|ProgressBar|PushButton|Frame|Option|Text)\\d$"));
    int controls = 0;
    for (QWidget *widget : form.findChildren<QWidget *>()) {
        if (!controlName.match(widget->objectName()).hasMatch())
            continue;
        ++controls;
        // trimmed() makes a name of only spaces fail as empty, and the object name is printed to
        // show which control lacks a name.
        EXPECT_FALSE(accessibleName(widget).trimmed().isEmpty()) << widget->objectName().toStdString();
    }
    EXPECT_EQ(controls, 17);
    EXPECT_EQ(accessibleName(form.Text1), QStringLiteral("Output folder"));
    EXPECT_EQ(accessibleName(form.PushButton3), QStringLiteral("Browse for output folder"));
}

// The second save option chosen by each of the ways a user has.
class ChooseOption5Test : public Form1Test, public ::testing::WithParamInterface<int> {};

TEST_P(ChooseOption5Test, TheFolderFieldIsDisabledAndTheChoiceStored)
{
    Form1 &form = start();
    // The window must be shown and exposed before a real mouse click or key press can reach the
    // option.
    form.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const std::function<void()> ways[] = {
        [&] { QTest::mouseClick(form.Option5, Qt::LeftButton); },
        [&] {
            form.Option4->setFocus();
            // With focus on Option4, the Down arrow moves the selection to the next radio button
            // in the group, Option5.
            QTest::keyClick(form.Option4, Qt::Key_Down);
        },
        [&] {
            QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(form.Option5)->actionInterface();
            ASSERT_NE(actions, nullptr);
            // The toggle action is what a screen reader sends, and it must select the option just
            // as a click does.
            actions->doAction(QAccessibleActionInterface::toggleAction());
        },
    };
    // The test parameter, 0 to 2 from the instantiation below, picks one of the three ways.
    ways[GetParam()]();

    EXPECT_TRUE(form.Option5->isChecked());
    EXPECT_FALSE(form.Option4->isChecked());
    EXPECT_FALSE(form.Frame4->isEnabled());
    EXPECT_FALSE(form.Text1->isEnabled());
    // The handlers store the words False and True, unlike the 0 and 1 seeded in the restore test
    // below.
    EXPECT_EQ(stored(QStringLiteral("Option4")), QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("Option5")), QStringLiteral("True"));
}

INSTANTIATE_TEST_SUITE_P(Ways, ChooseOption5Test, ::testing::Values(0, 1, 2)); // click, arrow key, screen reader

TEST_F(Form1Test, ARestoredChoiceRunsNoHandler)
{
    // The store is seeded with 0 and 1 before the window exists, so a handler run during load
    // would overwrite them with False and True and fail the last check.
    store(QStringLiteral("Option4"), QStringLiteral("0"));
    store(QStringLiteral("Option5"), QStringLiteral("1"));
    Form1 &form = start();
    EXPECT_TRUE(form.Option5->isChecked());
    EXPECT_FALSE(form.Frame4->isEnabled());
    EXPECT_EQ(stored(QStringLiteral("Option5")), QStringLiteral("1")); // read, not written back
}

} // namespace
