#pragma once

#include <QString>

#include <functional>

namespace tablornis {

// Where the names of the offices' pipes come from: a new name on each call.
using PipeNames = std::function<QString()>;

// A pipe name no one can guess: 128 bits from the system's random source
// (after the user and process ids, which tell whose office it is).
QString drawPipeName();

// Whether anything, of anyone, already stands under the pipe's socket name.
bool isPipeNameTaken(const QString &pipeName);
// Whether the pipe's socket is a socket of this user, not a link: the only
// kind this program connects to, since another user could listen under the
// name and would be handed every call and the files' paths and contents.
bool isOwnPipe(const QString &pipeName);
// `first`, or when its name is taken, the first name from `names` that is not.
QString freePipeName(const QString &first, const PipeNames &names);

// The record in a private profile of the pipe its office answers on, so that
// a later copy can remove what an office killed outright left.
inline const QString pipeRecordName = QStringLiteral("tablornis-office.pipe");
QString recordedPipeName(const QString &profileDir);

} // namespace tablornis
