#include "office_start.h"

#include "office/uno_runtime.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QUrl>

#include <unistd.h>

namespace tablornis {

namespace {

QString profileUrl(const QString &folder)
{
    return QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
}

} // namespace

QStringList officeArguments(const QString &profileDir, const QString &pipeName)
{
    return {QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--nologo"),
            QStringLiteral("--norestore"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
            profileUrl(profileDir),
            QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName)};
}

css::uno::Reference<css::uno::XComponentContext> resolvePipe(const QString &pipeName)
{
    const auto resolver = css::bridge::UnoUrlResolver::create(localUnoContext());
    try {
        const auto remote =
            resolver->resolve(toOUString(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName)));
        css::uno::Reference<css::uno::XComponentContext> context(remote, css::uno::UNO_QUERY);
        // An office that is going down may still take the connection.
        if (!context.is() || !context->getServiceManager().is())
            return {};
        return context;
    } catch (const css::connection::NoConnectException &) {
        return {};
    } catch (const css::uno::RuntimeException &) {
        return {};
    }
}

bool makeProfileTemplate(const QString &soffice, const QString &templateDir)
{
    const QString building = templateDir + QStringLiteral(".new");
    QDir(building).removeRecursively();
    const QString pipe = QStringLiteral("tablornis-%1-%2-profile").arg(getuid()).arg(getpid());
    QProcess office;
    office.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    office.setStandardOutputFile(QProcess::nullDevice());
    office.start(soffice, officeArguments(building, pipe));
    bool answered = false;
    for (const QDeadlineTimer bound(60000); !bound.hasExpired() && office.state() != QProcess::NotRunning;) {
        if (const auto context = resolvePipe(pipe); context.is()) {
            try {
                css::frame::Desktop::create(context)->terminate();
            } catch (const css::uno::RuntimeException &) {
                // the bridge goes with the office
            }
            answered = true;
            break;
        }
        office.waitForFinished(100);
    }
    if (!office.waitForFinished(30000)) {
        office.kill();
        office.waitForFinished();
        answered = false;
    }
    if (answered && QDir().rename(building, templateDir))
        return true;
    QDir(building).removeRecursively();
    return false;
}

} // namespace tablornis
