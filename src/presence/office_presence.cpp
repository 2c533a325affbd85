#include "office_presence.h"

#include "platform/app_title.h"
#include "platform/office_process.h"
#include "platform/program_end.h"
#include "platform/prompts.h"

#include "build_config.h"

namespace tablornis {

namespace {

// Every failure inside the check is skipped without a report.
template <class F> void ignoringFailures(F &&action)
{
    try {
        action();
    } catch (...) {
    }
}

QString missingOfficeText()
{
    return QStringLiteral("Error 214878392") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("OpenOffice is required to run this software. It is not installed on this computer.")
        + QStringLiteral("\r\r") + QStringLiteral("Woud you like to open this site now?") + QStringLiteral("\r\n\r\n")
        + QStringLiteral("(If you think this error is a mistake and you have OpenOffice installed, please email a "
                         "screenshot of this error message and a screenshot of the OpenOffice 'About' window to ")
        + QString::fromUtf8(build::supportEmail) + QStringLiteral(")");
}

} // namespace

void CheckOfficeInstalled(OfficeProcess &office, Prompts &prompts, ProgramEnd &programEnd)
{
    bool present = false;
    ignoringFailures([&] {
        if (office.isInstalled()) {
            office.startInBackground();
            present = true;
        }
    });
    if (present)
        return;

    Answer answer = Answer::No;
    ignoringFailures([&] { answer = prompts.message(missingOfficeText(), AppTitle(), Buttons::YesNo, Icon::None); });
    if (answer == Answer::Yes)
        ignoringFailures([&] { prompts.openUrl(QUrl(QString::fromUtf8(build::officeDownloadPage))); });
    programEnd.endProgram();
}

} // namespace tablornis
