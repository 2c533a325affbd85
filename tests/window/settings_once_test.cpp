/*
 * Starts the main window with a configuration folder that cannot be written and checks that the
 * user hears of it exactly once. The warning must name the settings file and its folder. The
 * window must still work afterwards: option clicks and typing raise no further boxes, and the file
 * is never created.
 */
#include "window/form1_fixture.h"
#include "support/unwritable_folder.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

using SettingsOnceTest = Form1Test;

TEST_F(SettingsOnceTest, AConfigurationFolderThatCannotBeWrittenIsReportedOnceAtStartNamingTheFileAndNotOnClicks)
{
    // The folder stays closed for the whole test, so every later attempt to save settings also
    // fails.
    const UnwritableFolder closed(config.path());
    start();
    window->show();

    const QString file = QDir(config.path()).filePath(QStringLiteral("Kestrafel.ini"));
    // Exactly one prompt after start, which must be the warning itself.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("Your settings cannot be saved in \"%1\". Its folder \"%2\" cannot be written: you do not have "
                             "permission to write in it. Tablornis goes on with the settings it has, but changes made now "
                             "will not be kept.")
                  .arg(file, config.path()));
    EXPECT_EQ(prompts.shown[0].icon, Icon::Warning);

    // The window goes on: the options work, and nothing more is said.
    QTest::mouseClick(window->Option5, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(window->Frame4->isEnabled());
    QTest::mouseClick(window->Option4, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(window->Frame4->isEnabled());
    QTest::keyClicks(window->Text1, QStringLiteral("abc"));
    // Option clicks and typing would each try to store settings; neither may raise a second box or
    // create the file.
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
