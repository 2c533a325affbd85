#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace tablornis {

// The sockets an office makes for its pipes: the one it accepts our
// connection on, and the one it uses to find another office on the same
// profile. An office ended in order removes them; a killed one leaves them.
QStringList officeSockets(const QString &pipeName, const QString &profileDir);
// The socket of the pipe of that name.
QString officeSocket(const QString &pipeName);
// Removes the office's sockets that are still there; call once it has ended.
// Only sockets of this user go: under a taken name stands another's.
void removeOfficeSockets(const QString &pipeName, const QString &profileDir);

// Where the files it converts are handed to it, each in a folder of its own:
// beside its profile, since it may only read them.
QString officeSourcesDir(const QString &profileDir);
// The office's own temporary folder: inside its profile, so that it goes
// with the profile, whatever ended the office.
QString officeTempDir(const QString &profileDir);
// Where the office stores the documents it makes before they are moved into
// place: inside its profile too, with the temporary and lock files of a store.
QString officeStoreDir(const QString &profileDir);

// The environment of a started office: ours, with its temporary folder, and
// with a UTF-8 locale when ours is not one, so that names outside ASCII are
// read and written as they are.
QStringList officeEnvironment(const QString &profileDir);

// Offices that are running now, by process group, so that a second
// termination signal can end them at once. The last call is
// async-signal-safe.
void noteOfficeGroup(pid_t group);
void forgetOfficeGroup(pid_t group);
void killOfficeGroups();

} // namespace tablornis
