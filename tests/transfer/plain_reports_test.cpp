/*
 * Runs the built bench as a separate process on a set of broken inputs and checks that each
 * failure it prints names its file in quotes, says in plain words what happened and carries none
 * of the office's internal texts such as source names, URLs, exception names or numbered
 * positions. A folder no document can be stored in must instead be refused up front, in one
 * message box and with no error lines. As permissions do not stop root, the helpers run the bench
 * as "nobody" when the test is root and give that user the folders it must write to. A second test
 * checks the wording of the row reports directly.
 */
#include "reports/plain_reports.h"
#include "support/office_fixture.h"
#include "support/workbooks.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// Permissions mean nothing to root: the conversion then runs as "nobody".
QStringList asOrdinaryUser(const QString &program, const QStringList &arguments)
{
    // Not root: permissions already apply, so the program runs as it is.
    if (geteuid() != 0)
        return QStringList{program} + arguments;
    // setpriv sets both the user and group to nobody/nogroup and drops every supplementary group,
    // so nothing of root's access remains.
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                       QStringLiteral("--clear-groups"), program}
        + arguments;
}

void chownToNobody(const QString &path)
{
    // Only root may give a file away; as an ordinary user the folders already belong to the user
    // who runs the bench.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), getpwnam("nobody")->pw_uid, getpwnam("nobody")->pw_gid), 0);
    }
}

// What the bench reports, as "ERROR <step> <description>" lines, or with
// kind "MESSAGE" the message boxes it shows. It runs from a copy beside the
// files, which "nobody" can reach wherever the build is.
QStringList reportsOf(const QString &home, const QStringList &arguments, const QString &kind = QStringLiteral("ERROR"))
{
    // Copied only on the first call for a home; later calls in the test reuse the copy.
    const QString benchCopy = home + QStringLiteral("/tablornis-bench");
    if (!QFile::exists(benchCopy)) {
        EXPECT_TRUE(QFile::copy(QStringLiteral(TABLORNIS_BENCH), benchCopy));
    }
    const QStringList command = asOrdinaryUser(benchCopy, arguments);
    QProcess bench;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // HOME and the XDG cache and config locations all point at home, so whatever the bench keeps
    // there lands in a folder the running user owns.
    for (const char *variable : {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        environment.insert(QString::fromUtf8(variable), home);
    bench.setProcessEnvironment(environment);
    bench.start(command.front(), command.mid(1));
    // 300000 ms is five minutes for one bench run.
    EXPECT_TRUE(bench.waitForFinished(300000));
    QStringList reports;
    // For "ERROR 7 \"a.ods\": text" the section from field 2 to the end gives "\"a.ods\": text",
    // dropping kind and step; a MESSAGE line drops only its kind.
    for (const QString &line : QString::fromUtf8(bench.readAllStandardError()).split(QLatin1Char('\n')))
        if (line.startsWith(kind + QLatin1Char(' ')))
            reports << line.section(QLatin1Char(' '), kind == QLatin1String("ERROR") ? 2 : 1);
    return reports;
}

TEST(PlainReports, EveryFailureNamesItsFileAndSaysWhatHappenedWithoutTheOfficesOwnTexts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A QTemporaryDir is made accessible only to its owner; 0755 lets "nobody" reach the files
    // inside it.
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const auto file = [&](const char *name) { return dir.filePath(QString::fromUtf8(name)); };
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    const SheetData sheet{QStringLiteral("S"), {{QStringLiteral("C3"), QStringLiteral("x")}}};
    writeWorkbook(sharedOfficeContext(), file("good.ods"), {sheet});
    writeWorkbook(sharedOfficeContext(), file("locked.ods"), {sheet}, QStringLiteral("secret"));
    writeWorkbook(sharedOfficeContext(), file("unreadable.ods"), {sheet});
    // Mode 0: as "nobody" the bench cannot read it.
    ASSERT_EQ(chmod(QFile::encodeName(file("unreadable.ods")).constData(), 0), 0);
    // Plain text under a spreadsheet extension.
    write(file("notes.ods"), "just some text\n");
    QFile good(file("good.ods"));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    write(file("truncated.ods"), good.readAll().left(3000));
    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    chownToNobody(home);
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    chownToNobody(out);
    const QString closed = dir.filePath(QStringLiteral("closed")); // no one but root may write here
    QDir().mkpath(closed);

    struct Case {
        const char *file;
        const char *cause;
    };
    // Each cause is matched as a part of the report, not as the whole text.
    const Case cases[] = {
        {"missing.ods", "the file does not exist."},
        {"locked.ods", "the file is password-protected."},
        {"notes.ods", "not a spreadsheet"},
        {"truncated.ods", "LibreOffice could not open the file; it may be damaged."},
        {"unreadable.ods", "you do not have permission to read it."},
    };
    QStringList arguments{QStringLiteral("--out"), out};
    for (const Case &c : cases)
        arguments << file(c.file);
    // One bench run over all cases; missing.ods is never created.
    const QStringList reports = reportsOf(home, arguments);
    // A folder no document can be stored in is refused before the run, in one message.
    const QStringList closedArguments{QStringLiteral("--out"), closed, file("good.ods")};
    const QStringList unstored = reportsOf(home, closedArguments);
    // The same arguments run twice: once collecting error lines, once collecting message boxes.
    const QStringList refused = reportsOf(home, closedArguments, QStringLiteral("MESSAGE"));

    // Matches source file extensions, file URLs, exception names, UNO names and prefixes, a colon
    // followed by digits, and the words "type detection".
    static const QRegularExpression officeInternals(
        QStringLiteral("\\.cxx|\\.hxx|file:/|Exception|com\\.sun|uno:|:\\d+\\b|type detection"));
    for (const QString &report : reports + unstored)
        EXPECT_FALSE(officeInternals.match(report).hasMatch()) << qPrintable(report);
    for (const Case &c : cases) {
        const QString name = QStringLiteral("\"%1\"").arg(file(c.file));
        // Reports are picked by the quoted path, and the first of them must begin with that path
        // and a colon.
        const QStringList forFile = reports.filter(name);
        ASSERT_FALSE(forFile.isEmpty()) << c.file;
        EXPECT_TRUE(forFile.front().startsWith(name + QStringLiteral(": "))) << qPrintable(forFile.front());
        EXPECT_TRUE(forFile.front().contains(QString::fromUtf8(c.cause))) << qPrintable(forFile.front());
    }
    EXPECT_TRUE(unstored.isEmpty()) << qPrintable(unstored.join(QLatin1Char('\n')));
    EXPECT_EQ(refused, QStringList{QStringLiteral("No document can be stored in the folder \"%1\": you do not have "
                                                  "permission to write in it. Please select another folder.")
                                       .arg(closed)});
}

TEST(RowReports, NameTheFirstTenRowsAndCountTheRest)
{
    EXPECT_EQ(differingRowsReport({17}),
              QStringLiteral("the document does not hold row 17 of the sheet as the sheet shows them; it was kept as it is."));
    std::vector<qint64> rows;
    // 25 rows, 995 to 1019: the first ten are named, with thousands separators from 1,000 on, and
    // the other 15 are counted.
    for (qint64 row = 995; row < 1020; ++row)
        rows.push_back(row);
    EXPECT_EQ(undrawnRowsReport(rows), QStringLiteral("the picture does not show rows 995, 996, 997, 998, 999, 1,000, 1,001, "
                                                      "1,002, 1,003, 1,004 and 15 more of the sheet; the document was kept "
                                                      "as it is."));
}

} // namespace
