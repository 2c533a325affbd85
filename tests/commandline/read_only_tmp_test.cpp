// Folders the program cannot use are told before any office starts: the
// program in a mount namespace of its own whose /tmp is read-only.

#include "commandline/command_fixture.h"

#include <unistd.h>

using namespace tablornis::testing;

namespace {

// Runs the program with `arguments` where /tmp and /var/tmp (the office's
// second choice for its pipes) are read-only; as root, or as another user
// in a user namespace of its own.
Finished runWithReadOnlyTmp(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardError);
    QStringList unshare = geteuid() == 0 ? QStringList{QStringLiteral("-m")} : QStringList{QStringLiteral("-r"), QStringLiteral("-m")};
    unshare << QStringLiteral("sh") << QStringLiteral("-c")
            << QStringLiteral("for folder in /tmp /var/tmp; do mount --bind $folder $folder && "
                              "mount -o remount,bind,ro $folder || exit 99; done; exec \"$0\" \"$@\"")
            << QStringLiteral(TABLORNIS_PROGRAM) << arguments;
    process.start(QStringLiteral("unshare"), unshare);
    EXPECT_TRUE(process.waitForStarted());
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
            QString::fromUtf8(process.readAllStandardOutput())};
}

TEST_F(ConvertCommandTest, AReadOnlyTmpIsToldAtOnceAndNoOfficeStarts)
{
    const QString book = workbook(QStringLiteral("a.ods"), {sheet("S", {{"C3", "x"}})});
    // A cache of this test's own: no office may make a profile in it.
    const QString ownCache = path(QStringLiteral("cache"));
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), ownCache);
    // Elsewhere than /tmp, so that only the pipes' folder is at fault.
    const QString output = QDir::homePath() + QStringLiteral("/.tablornis-test-%1").arg(getpid());
    ASSERT_TRUE(QDir().mkpath(output));
    const Finished finished =
        runWithReadOnlyTmp({QStringLiteral("--convert"), QStringLiteral("--out"), output, book}, environment);
    QDir(output).removeRecursively();
    ASSERT_NE(finished.status, 99) << "no read-only /tmp could be made: " << qPrintable(finished.errors);
    EXPECT_EQ(finished.status, 75) << qPrintable(finished.errors);
    EXPECT_TRUE(finished.errors.startsWith(
        QStringLiteral("tablornis: LibreOffice cannot make its pipes in \"/tmp\": Read-only file system")))
        << qPrintable(finished.errors);
    EXPECT_EQ(finished.errors.count(QLatin1Char('\n')), 1) << qPrintable(finished.errors);
    EXPECT_FALSE(QFileInfo::exists(ownCache)) << "an office was started";
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (commandLine.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(commandLine.readAll().contains(ownCache.toUtf8())) << "an office is left: " << qPrintable(entry);
        }
    }
}

TEST_F(ConvertCommandTest, ATemporaryFolderThatCannotBeWrittenIsToldAtOnce)
{
    const QString book = workbook(QStringLiteral("a.ods"), {sheet("S", {{"C3", "x"}})});
    const QString missing = path(QStringLiteral("no-such-folder"));
    const QString ownCache = path(QStringLiteral("cache"));
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("TMPDIR"), missing);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), ownCache);
    const Finished finished = runProgram({QStringLiteral("--convert"), QStringLiteral("--out"), folder(QStringLiteral("out")), book},
                                         environment);
    EXPECT_EQ(finished.status, 75) << qPrintable(finished.errors);
    EXPECT_EQ(finished.errors,
              QStringLiteral("tablornis: the temporary folder \"%1\" (TMPDIR) cannot be written: No such file or directory\n")
                  .arg(missing));
    EXPECT_FALSE(QFileInfo::exists(ownCache)) << "an office was started";
}

} // namespace
