// The GNU parallel recipe, docs/gnu-parallel.sh as it is, over ssh to this
// machine: an sshd of the test's own on a loopback port, a key made for the
// test, and three names for this machine in ./machines. One part's program
// is killed in the middle; parallel tries the part again.

#include "commandline/recipe_tree.h"

#include <QScopeGuard>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tablornis::testing;

namespace {

// Gives each test its own sshd on a free loopback port and keys made for it, with m0, m1 and m2 in
// the ssh config all naming 127.0.0.1.
class ParallelSshTest : public RecipeTreeTest {
protected:
    void SetUp() override
    {
        RecipeTreeTest::SetUp();
        const QString ssh = folder(QStringLiteral("ssh"));
        // -N "" makes keys without a passphrase, so BatchMode logins can use them; the client
        // key's public half becomes authorized_keys.
        for (const char *key : {"host_key", "key"})
            ASSERT_EQ(QProcess::execute(QStringLiteral("ssh-keygen"), {"-q", "-t", "ed25519", "-N", "", "-f", ssh + '/' + key}), 0);
        QFile::copy(ssh + QStringLiteral("/key.pub"), ssh + QStringLiteral("/authorized_keys"));
        const int port = freePort();
        // Only key logins on the loopback; PidFile none and StrictModes no let sshd run from the
        // test's temporary folder, and prohibit-password lets a root run log in with the key.
        write(ssh + QStringLiteral("/sshd_config"),
              QStringLiteral("ListenAddress 127.0.0.1\nPort %1\nHostKey %2/host_key\nAuthorizedKeysFile %2/authorized_keys\n"
                             "PidFile none\nUsePAM no\nStrictModes no\nPasswordAuthentication no\n"
                             "KbdInteractiveAuthentication no\nPermitRootLogin prohibit-password\n")
                  .arg(port)
                  .arg(ssh));
        QFile hostKey(ssh + QStringLiteral("/host_key.pub"));
        ASSERT_TRUE(hostKey.open(QIODevice::ReadOnly));
        // A port other than 22 needs the "[host]:port" form, so that StrictHostKeyChecking yes
        // accepts the host key without asking.
        write(ssh + QStringLiteral("/known_hosts"), QStringLiteral("[127.0.0.1]:%1 %2").arg(port).arg(QString::fromUtf8(hostKey.readAll())));
        // BatchMode yes makes ssh fail rather than prompt; the user is whoever runs the test.
        write(ssh + QStringLiteral("/config"),
              QStringLiteral("Host m0 m1 m2\n  HostName 127.0.0.1\n  Port %1\n  User %2\n  IdentityFile %3/key\n"
                             "  IdentitiesOnly yes\n  UserKnownHostsFile %3/known_hosts\n  StrictHostKeyChecking yes\n"
                             "  BatchMode yes\n")
                  .arg(port)
                  .arg(QString::fromLocal8Bit(getpwuid(geteuid())->pw_name))
                  .arg(ssh));
        write(path(QStringLiteral("machines")), QStringLiteral("m0\nm1\nm2\n"));

        // sshd as root wants its privilege separation folder.
        if (geteuid() == 0)
            QDir().mkpath(QStringLiteral("/run/sshd"));
        sshd.setReadChannel(QProcess::StandardError);
        sshd.start(QStringLiteral("/usr/sbin/sshd"), {"-D", "-e", "-f", ssh + QStringLiteral("/sshd_config")});
        QByteArray said;
        // -D keeps sshd in the foreground and -e sends its log to standard error, which is read
        // until "Server listening", each wait up to 30 s.
        while (!said.contains("Server listening") && sshd.waitForReadyRead(30000))
            said += sshd.readAllStandardError();
        ASSERT_TRUE(said.contains("Server listening")) << said.constData();
    }

    void TearDown() override
    {
        sshd.terminate();
        sshd.waitForFinished(30000);
    }

    // A port on the loopback that no one listens on now.
    static int freePort()
    {
        // Binding to port 0 of the zeroed address lets the kernel pick a port, which getsockname
        // reads back; the socket is closed before sshd binds it.
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(probe, reinterpret_cast<sockaddr *>(&address), size), 0);
        EXPECT_EQ(getsockname(probe, reinterpret_cast<sockaddr *>(&address), &size), 0);
        close(probe);
        return ntohs(address.sin_port);
    }

    static void write(const QString &file, const QString &text)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // WriteOnly truncates, so each file holds only the given text.
        out.write(text.toUtf8());
    }

    // The program converting `part` below `share`, as ssh started it.
    static pid_t programOfPart(const QString &share, const QString &part)
    {
        // Looks at every /proc entry whose command line runs a program named tablornis with the
        // part, such as "1/3", and share/spreadsheets among its arguments; 0 if none.
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (!commandLine.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> arguments = commandLine.readAll().split('\0');
            if (!arguments.isEmpty() && QFileInfo(QString::fromUtf8(arguments.front())).fileName() == QLatin1String("tablornis")
                && arguments.contains(part.toUtf8())
                && arguments.contains((share + QStringLiteral("/spreadsheets")).toUtf8()))
                return static_cast<pid_t>(entry.toInt());
        }
        return 0;
    }

    QProcess sshd;
};

TEST_F(ParallelSshTest, ThreeMachinesConvertEverySheetOnceAndAKilledPartIsTriedAgain)
{
    const QString share = folder(QStringLiteral("share"));
    const QStringList documents = thirtyWorkbooks(share);

    // The program on the PATH of every login, and our cache and temporary
    // folder, carried by parallel's own --env.
    QProcessEnvironment environment = this->environment();
    // The program's folder comes first on PATH so that the logins started through ssh find it.
    environment.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(TABLORNIS_PROGRAM)).absolutePath()
                                                   + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("PARALLEL_SSH"), QStringLiteral("ssh -F ") + path(QStringLiteral("ssh/config")));
    // PARALLEL holds options parallel reads at start; each --env carries that variable to the
    // remote commands.
    environment.insert(QStringLiteral("PARALLEL"), QStringLiteral("--env PATH --env XDG_CACHE_HOME --env TMPDIR"));
    QProcess parallel;
    parallel.setProcessEnvironment(environment);
    parallel.setWorkingDirectory(dir.path());
    // Merged channels put parallel's errors and output in one text for the failure messages.
    parallel.setProcessChannelMode(QProcess::MergedChannels);
    parallel.start(QStringLiteral("sh"), {QStringLiteral(TABLORNIS_DOCS "/gnu-parallel.sh"), share});
    ASSERT_TRUE(parallel.waitForStarted());
    // Kills parallel if an assertion leaves the test early, so no run outlives it.
    const auto endParallel = qScopeGuard([&] {
        if (parallel.state() != QProcess::NotRunning) {
            parallel.kill();
            parallel.waitForFinished(60000);
        }
    });

    ASSERT_TRUE(waitForFilesDone(share, 1, 2));
    // The program of part 1/3 is the one killed, after two of its files are done.
    const pid_t program = programOfPart(share, QStringLiteral("1/3"));
    ASSERT_NE(program, 0);
    // The time is taken before the kill, so files finished by then count as done before it.
    const QDateTime killedAt = QDateTime::currentDateTimeUtc();
    ASSERT_EQ(::kill(program, SIGKILL), 0);

    ASSERT_TRUE(parallel.waitForFinished(600000));
    const QString output = QString::fromUtf8(parallel.readAll());
    // parallel tries the killed part again, so the whole run is still expected to succeed.
    EXPECT_EQ(parallel.exitCode(), 0) << qPrintable(output);
    const QStringList finished = finishedBeforeKill(share, 1, share, killedAt);
    // At least the two files awaited before the kill must be among those finished before it.
    EXPECT_GE(finished.size(), 2);
    expectEveryDocumentOnce(share, documents, 1, finished, output);
    // The killed program's offices were ended by the one that took its part.
    EXPECT_TRUE(officesRunning().isEmpty()) << qPrintable(officesRunning().join(' '));
}

} // namespace
