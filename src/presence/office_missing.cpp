/*
 * Says the office is required and offers its download page, and runs the program where the
 * office's libraries cannot load. runWithoutOffice writes the loader's reason to standard error,
 * then returns a status at once for a conversion command; any other start gets a Qt application
 * only to show the offer, and ends with 0 whatever the answer.
 */
#include "office_missing.h"

#include "platform/app_title.h"
#include "platform/convert_command_line.h"
#include "platform/qt_prompts.h"

#include "build_config.h"

#include <QApplication>

#include <cstdio>

namespace tablornis {

namespace {

// Every failure inside the offer is skipped without a report.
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

void OfferOfficeDownload(Prompts &prompts)
{
    // Starts as No, so a prompt that fails or throws counts as declining and opens nothing.
    Answer answer = Answer::No;
    ignoringFailures([&] { answer = prompts.message(missingOfficeText(), AppTitle(), Buttons::YesNo, Icon::None); });
    // Only Yes opens the page; the result of openUrl is dropped and its failures are skipped too.
    if (answer == Answer::Yes)
        ignoringFailures([&] { prompts.openUrl(QUrl(QString::fromUtf8(build::officeDownloadPage))); });
}

int runWithoutOffice(int argc, char **argv, const QString &why)
{
    std::fprintf(stderr, "tablornis: LibreOffice could not be loaded: %s\n", qPrintable(why));
    // Checked before any QApplication is made, so a conversion run never needs a display.
    if (isConvertCommand(argc, argv))
        return machineCannotConvertStatus; // no window to ask in
    QApplication app(argc, argv);
    // The title is made before the offer, whose caption AppTitle gives.
    MakeAppTitle();
    // No owner: the dialogs have no parent window here.
    QtPrompts prompts;
    OfferOfficeDownload(prompts);
    return 0;
}

} // namespace tablornis
