/*
 * Chooses between the command-line converter, which takes over before any QApplication exists, and
 * the window. For the window it builds the office process with signal handling, settings, prompts,
 * error box, a random source built on the clock and the data folder, and hands them to Form1. It
 * then loads and shows Form1, passes the launch paths to its list and returns the event loop's
 * exit code.
 */
#include "application.h"

#include "platform/convert_command_line.h"
#include "platform/error_box.h"
#include "office/office_process.h"
#include "office/process_end.h"
#include "platform/qt_prompts.h"
#include "platform/settings_store.h"
#include "commandline/convert_command.h"
#include "window/form1.h"
#include "window/home_page.h"
#include "window/open_with.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace tablornis {

int runApplication(int argc, char **argv, const char *dataFolder)
{
    if (isConvertCommand(argc, argv))
        return runConvertCommand(argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrafel"));
    QApplication::setApplicationName(QStringLiteral("Tablornis"));
    QApplication::setDesktopFileName(QStringLiteral("tablornis")); // the menu entry, for its icon

    // A problem with the office cache is only printed; the window opens all the same.
    if (!officeCache().problem.isEmpty())
        std::fprintf(stderr, "tablornis: %s\n", qPrintable(officeCache().problem));
    OfficeProcess office(OfficeSetup::forThisCopy());
    ProcessEnd programEnd(office);
    endProgramOnSignals(programEnd, &app);
    UserSettingsStore settings;
    QtPrompts prompts;
    ErrorBox errors(prompts);
    SystemClock clock;
    ClockSeededRandom random(clock);

    const QString programData = QDir::cleanPath(QString::fromLocal8Bit(dataFolder));
    Form1 window({prompts, errors, settings, office, programEnd, random, programData});
    // The owner is set only once the window exists, since the window is built with these prompts.
    prompts.setOwner(&window);
    window.Form_Load();
    window.showCentred();
    AddPathsOnceStarted(*window.ListView1, QCoreApplication::arguments().mid(1));
    return app.exec();
}

} // namespace tablornis
