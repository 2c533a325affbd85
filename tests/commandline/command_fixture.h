#pragma once

#include "support/office_fixture.h"
#include "support/workbooks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tablornis::testing {

using Grid = std::vector<std::vector<QString>>;

struct Finished {
    int status = -1;
    QString errors; // standard error
    QString output; // standard output
};

// The program itself, run on the command line with a cache folder of its own,
// where its offices' profiles live, and its own temporary folder.
class ConvertCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(tmp());
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString tmp() const { return path(QStringLiteral("tmp")); }
    // Shared by the tests, so that the prepared office profile is made once.
    static QString cache() { return qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/command"); }

    // What the program is given: ours, with its own cache and temporary folder.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), tmp());
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache());
        return environment;
    }

    // The program with exactly these arguments.
    void startProgram(QProcess &process, const QStringList &arguments, const QProcessEnvironment &environment) const
    {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.setReadChannel(QProcess::StandardError);
        process.start(QStringLiteral(TABLORNIS_PROGRAM), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    void start(QProcess &process, const QStringList &arguments) const
    {
        startProgram(process, QStringList{QStringLiteral("--convert")} + arguments, environment());
    }

    Finished runProgram(const QStringList &arguments, const QProcessEnvironment &environment) const
    {
        QProcess process;
        startProgram(process, arguments, environment);
        EXPECT_TRUE(process.waitForFinished(600000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
                QString::fromUtf8(process.readAllStandardOutput())};
    }

    Finished run(const QStringList &arguments) const
    {
        return runProgram(QStringList{QStringLiteral("--convert")} + arguments, environment());
    }

    QString workbook(const QString &name, const std::vector<SheetData> &sheets) const
    {
        QDir().mkpath(QFileInfo(path(name)).path());
        writeWorkbook(sharedOfficeContext(), path(name), sheets);
        return path(name);
    }

    QString folder(const QString &name) const
    {
        QDir().mkpath(path(name));
        return path(name);
    }

    // The program's offices that still run: their profiles are in its cache folder.
    static QStringList officesRunning()
    {
        QStringList found;
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(cache().toUtf8()))
                found << entry;
        }
        return found;
    }

    // What the program's offices left: profiles, and temporary files.
    QStringList profilesAndTemporaryFiles() const
    {
        const QString profiles = cache() + QStringLiteral("/Kestrafel/Tablornis/offices");
        return QDir(profiles).entryList(QDir::Dirs | QDir::NoDotAndDotDot)
            + QDir(tmp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

inline QStringList documents(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.odt")}, QDir::Files, QDir::Name);
}

// Files the office leaves behind when it is ended while it holds a document.
inline QStringList lockAndTemporaryFiles(const QString &root)
{
    QStringList found;
    QDirIterator it(root, {QStringLiteral(".~lock.*#"), QStringLiteral("lu*.tmp")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

inline SheetData sheet(const char *name, std::vector<std::pair<QString, QString>> cells)
{
    return {QString::fromUtf8(name), std::move(cells)};
}

} // namespace tablornis::testing
