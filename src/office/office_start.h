#pragma once

#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>
#include <QStringList>

#include <atomic>

namespace tablornis {

// The record in a private profile of the office's process group, so that a
// later copy can end an office whose copy was killed outright.
inline const QString pidRecordName = QStringLiteral("tablornis-office.pid");

// The command line of a headless office on its own profile, answering on the pipe.
QStringList officeArguments(const QString &profileDir, const QString &pipeName);
// The component context of the office answering on the pipe; null when none
// answers, and when the pipe is not a socket of this user. Throws css::lang::DisposedException when this process has the
// office's objects only as stand-ins from a connection that the office broke
// off: every new connection is handed those, so this office cannot serve again.
css::uno::Reference<css::uno::XComponentContext> resolvePipe(const QString &pipeName);
// Makes a profile once by a whole first start of the office, up to its first
// answer and an orderly end, so that it holds everything a later start would
// otherwise make again. It is made in a folder of its own and renamed into
// place, so a copy never sees half of one.
// Its messages go to the log file (none: dropped). Once `given up` is set, the
// office is ended at once and nothing is made.
bool makeProfileTemplate(const QString &soffice, const QString &templateDir, const QString &logFile,
                         const std::atomic_bool &givenUp);
// Asks the office answering on the pipe to end in order; false when none answered.
bool terminateOffice(const QString &pipeName);
// The office log, opened for appending (close-on-exec); -1 when it cannot be.
int openOfficeLog(const QString &logFile);

} // namespace tablornis
