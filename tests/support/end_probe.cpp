// The program's window with its real office and its real end, ended while a
// call into that office is pending (the office is stopped, so the call waits),
// or ended while idle with its office live.
//   tablornis-end-probe close|signal|idle WORKBOOK OUTDIR
// "close" closes the window as the window system does, "signal" sends SIGTERM;
// "idle" sends SIGTERM before any run, so the office is ended in order.
// Exits 0 through the program's own end; 3 if any box was shown first (the
// end was held back until the call failed); 2 on bad arguments.
// Prints "office <group>" once the office answers, "ending" when it asks for
// the end, and "hidden <ms>" when the window leaves the screen, counted from then.

#include "platform/error_box.h"
#include "office/office_process.h"
#include "office/process_end.h"
#include "platform/settings_store.h"
#include "window/form1.h"
#include "window/home_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace tablornis;

namespace {

class BoxesEndTheProbe : public Prompts {
public:
    Answer message(const QString &text, const QString &, Buttons, Icon) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        _exit(3);
    }
    QString input(const QString &, const QString &, const QString &) override { _exit(3); }
    OpenFilesResult openFiles(const OpenFilesRequest &) override { _exit(3); }
    QString pickFolder(const QString &, const QString &) override { _exit(3); }
    bool openUrl(const QUrl &) override { return true; }
};

class NeverHome : public RandomSource {
public:
    double next() override { return 0.5; }
};

class HideTimer : public QObject {
public:
    QElapsedTimer sinceEnd;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && sinceEnd.isValid()) {
            std::printf("hidden %lld\n", static_cast<long long>(sinceEnd.elapsed()));
            std::fflush(stdout);
        }
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrafel"));
    QApplication::setApplicationName(QStringLiteral("Tablornis"));
    const QStringList arguments = QCoreApplication::arguments();
    const QString how = arguments.value(1);
    if (arguments.size() != 4 || !QStringList{"close", "signal", "idle"}.contains(how))
        return 2;

    OfficeSetup setup = OfficeSetup::forThisCopy();
    setup.connectBound = std::chrono::minutes(2); // a loaded machine is no failure of what is tested here
    OfficeProcess office(setup);
    ProcessEnd programEnd(office);
    endProgramOnSignals(programEnd, &app);
    office.connect(); // up and answering, then stopped: the next call waits
    std::printf("office %d\n", office.processGroup());
    std::fflush(stdout);
    if (how == QLatin1String("idle")) {
        QTimer::singleShot(0, [] { ::kill(getpid(), SIGTERM); });
        app.exec();
        leaveProcess(4);
    }
    ::killpg(office.processGroup(), SIGSTOP);

    UserSettingsStore settings;
    BoxesEndTheProbe prompts;
    ErrorBox errors(prompts);
    NeverHome random;
    Form1 window({prompts, errors, settings, office, programEnd, random, QCoreApplication::applicationDirPath()});
    window.show();
    HideTimer hideTimer;
    window.installEventFilter(&hideTimer);
    window.ListView1->append(arguments[2]);
    window.Text1->setText(arguments[3]);

    // Once the run has reached the office (the busy pointer comes just before
    // its first call), the user closes the window or the system ends the program.
    QTimer whenBusy;
    QObject::connect(&whenBusy, &QTimer::timeout, [&] {
        if (window.pointer() != Pointer::Busy)
            return;
        whenBusy.stop();
        std::printf("ending\n");
        std::fflush(stdout);
        hideTimer.sinceEnd.start();
        if (how == QLatin1String("close"))
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(window.windowHandle());
        else
            ::kill(getpid(), SIGTERM);
    });
    whenBusy.start(10);
    window.PushButton2_Click();
    leaveProcess(4); // the run came back: the end was not obeyed at all
}
