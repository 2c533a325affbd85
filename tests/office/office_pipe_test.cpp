#include "office/office_leftovers.h"
#include "office/office_process.h"
#include "office/office_start.h"
#include "platform/wait_seconds.h"
#include "support/transfer_fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <bitset>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// The pipe name the office's command line gives.
QString pipeOnCommandLine(pid_t office)
{
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(office));
    if (!commandLine.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &argument : commandLine.readAll().split('\0'))
        if (argument.startsWith("--accept=pipe,name="))
            return QString::fromUtf8(argument.mid(19).split(';').front());
    return {};
}

// The bits of a name's last part, read as hexadecimal digits.
std::bitset<128> randomBits(const QString &name)
{
    const QString digits = name.section(QLatin1Char('-'), -1);
    std::bitset<128> bits;
    if (digits.size() != 32)
        return bits;
    for (int at = 0; at < 32; ++at) {
        bool ok = false;
        const unsigned digit = digits.mid(at, 1).toUInt(&ok, 16);
        for (int bit = 0; ok && bit < 4; ++bit)
            bits[at * 4 + bit] = (digit >> bit) & 1;
    }
    return bits;
}

TEST(OfficePipe, TwoOfficesAnswerOnPipesWhoseNamesDifferIn128RandomBits)
{
    OfficeProcess first(OfficeSetup::forThisCopy());
    OfficeProcess second(OfficeSetup::forThisCopy());
    ASSERT_TRUE(first.connect().is());
    ASSERT_TRUE(second.connect().is());

    const QString firstName = pipeOnCommandLine(first.processGroup());
    const QString secondName = pipeOnCommandLine(second.processGroup());
    ASSERT_EQ(firstName, first.pipeName());
    ASSERT_EQ(secondName, second.pipeName());
    EXPECT_TRUE(firstName.section(QLatin1Char('-'), -1).contains(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))))
        << qPrintable(firstName);
    // Two draws of 128 random bits differ in about half of them; a counter,
    // a clock or a process id would differ in a few.
    const std::size_t differing = (randomBits(firstName) ^ randomBits(secondName)).count();
    EXPECT_GT(differing, 24u) << qPrintable(firstName) << " " << qPrintable(secondName);
    EXPECT_LT(differing, 104u) << qPrintable(firstName) << " " << qPrintable(secondName);
}

// A user of this machine, made for the test and removed after it.
class OtherUser {
public:
    OtherUser() : m_name(QStringLiteral("tblpipe%1").arg(getpid()))
    {
        if (::getuid() != 0)
            return;
        QProcess add;
        add.start(QStringLiteral("useradd"), {"--system", "--no-create-home", "--shell", "/usr/sbin/nologin", m_name});
        if (!add.waitForFinished() || add.exitCode() != 0)
            return;
        QProcess id;
        id.start(QStringLiteral("id"), {"-u", m_name});
        id.waitForFinished();
        m_uid = static_cast<uid_t>(id.readAllStandardOutput().trimmed().toUInt());
        id.start(QStringLiteral("id"), {"-g", m_name});
        id.waitForFinished();
        m_gid = static_cast<gid_t>(id.readAllStandardOutput().trimmed().toUInt());
    }
    ~OtherUser()
    {
        if (m_uid != 0)
            QProcess::execute(QStringLiteral("userdel"), {m_name});
    }
    bool made() const { return m_uid != 0; }
    uid_t uid() const { return m_uid; }
    gid_t gid() const { return m_gid; }

private:
    QString m_name;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

// A process of the other user that listens on the socket and tells, by a
// byte on `told`, every connection it is given.
pid_t listenAs(const OtherUser &user, const QString &socketPath, int ready, int told)
{
    const QByteArray path = QFile::encodeName(socketPath);
    const pid_t listener = fork();
    if (listener != 0)
        return listener;
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid()) != 0 || ::setuid(user.uid()) != 0)
        _exit(1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::min<size_t>(path.size(), sizeof address.sun_path - 1));
    if (::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(socket, 4) != 0)
        _exit(2);
    [[maybe_unused]] ssize_t written = ::write(ready, "r", 1);
    for (;;) {
        const int client = ::accept(socket, nullptr, nullptr);
        if (client >= 0)
            written = ::write(told, "c", 1);
    }
}

class OfficePipeTest : public TransferFixture {};

// Another user who listens under the name the office is about to get is
// never connected to, and never handed a call: the office gets another
// name, its own, and the file converts.
TEST_F(OfficePipeTest, AnotherUsersSocketUnderTheOfficesNameIsNeverConnectedTo)
{
    const OtherUser other;
    if (!other.made())
        GTEST_SKIP() << "SKIPPED: another user can be made only as root with useradd; this test ran as uid "
                     << ::getuid() << ", so it does not show that another user's socket is left alone";
    const QString taken = drawPipeName();
    const QString socket = officeSocket(taken);
    int ready[2], told[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe2(told, O_NONBLOCK), 0);
    const pid_t listener = listenAs(other, socket, ready[1], told[1]);
    ASSERT_GT(listener, 0);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user's process could not listen";
    const auto stopListener = qScopeGuard([&] {
        ::kill(listener, SIGKILL);
        ::waitpid(listener, nullptr, 0);
        ::unlink(QFile::encodeName(socket).constData());
    });

    // Asked for it by name, the program does not connect to it either.
    EXPECT_FALSE(resolvePipe(taken).is());
    // The office is about to get the taken name first.
    int draws = 0;
    OfficeSetup setup = OfficeSetup::forThisCopy();
    setup.pipeName.clear();
    OfficeProcess office(setup, [&] { return draws++ == 0 ? taken : drawPipeName(); });
    const QString book = goodWorkbook(QStringLiteral("book.ods"));
    SheetTransfer transfer(office, options, [](double seconds) { WaitSeconds(seconds); }, [] {});
    Trap trap(reporter, QStringLiteral("test"));
    transfer.convertFile(trap, book);

    EXPECT_TRUE(reporter.reports.empty()) << qPrintable(firstReport());
    EXPECT_EQ(outputs(outDir()), QStringList{"book_S.odt"});
    EXPECT_EQ(draws, 2);
    EXPECT_NE(office.pipeName(), taken);
    EXPECT_EQ(pipeOnCommandLine(office.processGroup()), office.pipeName());
    EXPECT_EQ(::read(told[0], &byte, 1), -1) << "the other user's socket was connected to";
    // Its socket is left where it is, also when the office ends.
    office.end();
    EXPECT_TRUE(QFileInfo::exists(socket));
}

} // namespace
