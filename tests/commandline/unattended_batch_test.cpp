// The command line as a nightly job or a service account runs it: another
// locale, colliding names, signals, no display, no writable home.

#include "commandline/command_fixture.h"
#include "commandline/convert_arguments.h"

#include <QRegularExpression>
#include <QSet>

#include <csignal>
#include <unistd.h>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

class UnattendedBatchTest : public ConvertCommandTest {
protected:
    // The paths of the Unix sockets that the program's offices hold now,
    // read from /proc: which sockets are ours is seen, not computed.
    static QSet<QString> officeSockets()
    {
        QSet<QString> inodes;
        for (const QString &process : officesRunning()) {
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(process));
            for (const QString &fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
                const QString target = QFile::symLinkTarget(fds.filePath(fd));
                if (target.contains(QLatin1String("socket:[")))
                    inodes << target.section(QLatin1Char('['), 1).chopped(1);
            }
        }
        QSet<QString> paths;
        QFile table(QStringLiteral("/proc/net/unix"));
        if (table.open(QIODevice::ReadOnly))
            for (const QByteArray &line : table.readAll().split('\n')) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                if (fields.size() >= 8 && inodes.contains(QString::fromUtf8(fields[6])))
                    paths << QString::fromUtf8(fields[7]);
            }
        return paths;
    }

    // Runs the batch and notes the offices' sockets whenever it writes a
    // line; once its first file is done, sends the signals, one right after
    // the other (with none, it watches to the end). Two signals of one kind
    // sent before the first is handled may arrive as one; two kinds never do.
    Finished runWatched(const QStringList &arguments, const QProcessEnvironment &environment, int signalCount,
                        QSet<QString> &sockets, qint64 &pid) const
    {
        QProcess process;
        startProgram(process, QStringList{QStringLiteral("--convert")} + arguments, environment);
        pid = process.processId();
        QByteArray errors;
        while ((signalCount == 0 || !errors.contains("[1/")) && process.waitForReadyRead(300000)) {
            errors += process.readAllStandardError();
            sockets += officeSockets();
        }
        const int kinds[] = {SIGTERM, SIGINT};
        for (int i = 0; i < signalCount; ++i)
            ::kill(static_cast<pid_t>(pid), kinds[i]);
        EXPECT_TRUE(process.state() == QProcess::NotRunning || process.waitForFinished(120000));
        errors += process.readAllStandardError();
        return {process.exitCode(), QString::fromUtf8(errors), {}};
    }

    // The pipes in /tmp that our offices listen on, by the names on their command lines.
    static QStringList listeningPipes()
    {
        QStringList found;
        for (const QString &process : officesRunning()) {
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(process));
            if (!commandLine.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &argument : commandLine.readAll().split('\0'))
                if (argument.startsWith("--accept=pipe,name=")) {
                    const QString pipe = QString::fromUtf8(argument.mid(19).split(';').front());
                    const QString socket = QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(pipe);
                    if (QFileInfo::exists(socket))
                        found << socket;
                }
        }
        return found;
    }

    // What a run may leave: documents only.
    void expectNothingLeft(const QSet<QString> &sockets, qint64 pid, const QString &out) const
    {
        for (const QString &socket : sockets)
            EXPECT_FALSE(QFileInfo::exists(socket)) << qPrintable(socket);
        const QString ourPipes = QStringLiteral("tablornis-%1-%2-").arg(::getuid()).arg(pid);
        for (const QString &entry : QDir(QStringLiteral("/tmp")).entryList(QDir::AllEntries | QDir::System))
            EXPECT_FALSE(entry.contains(ourPipes)) << qPrintable(entry);
        EXPECT_TRUE(officesRunning().isEmpty());
        EXPECT_TRUE(profilesAndTemporaryFiles().isEmpty()) << qPrintable(profilesAndTemporaryFiles().join(' '));
        const QStringList left = QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(left, documents(out)) << qPrintable(left.join(' '));
    }
};

TEST_F(UnattendedBatchTest, NamesOutsideAsciiConvertUnderAnEmptyEnvironment)
{
    workbook(QStringLiteral("Größe €/Bücher €.ods"), {sheet("Q1 Résumé", {{"A1", "Straße"}, {"C3", "naïve"}})});
    const QString out = folder(QStringLiteral("out"));
    // As cron and service managers start it: no locale at all.
    QProcessEnvironment bare;
    bare.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    bare.insert(QStringLiteral("HOME"), QDir::homePath());
    bare.insert(QStringLiteral("XDG_CACHE_HOME"), cache());
    bare.insert(QStringLiteral("TMPDIR"), tmp());
    // A sanitized build's leak suppressions, which are no locale.
    for (const QString &sanitizer : {QStringLiteral("LSAN_OPTIONS"), QStringLiteral("UBSAN_OPTIONS")})
        if (environment().contains(sanitizer))
            bare.insert(sanitizer, environment().value(sanitizer));
    const Finished finished =
        runProgram({QStringLiteral("--convert"), QStringLiteral("--out"), out, QStringLiteral("Größe €")}, bare);

    EXPECT_EQ(finished.status, 0) << qPrintable(finished.errors);
    EXPECT_EQ(documents(out), QStringList{QStringLiteral("Bücher €_Q1 Résumé.odt")});
    EXPECT_EQ(readTextDocument(sharedOfficeContext(), out + QStringLiteral("/Bücher €_Q1 Résumé.odt")).firstTable,
              (Grid{{"Straße", "", ""}, {"", "", ""}, {"", "", "naïve"}}));
    // Only our own lines: the office's messages go to its log.
    EXPECT_EQ(finished.errors, QStringLiteral("[1/1] Größe €/Bücher €.ods: 1 document\n")
                                   + finished.errors.section(QLatin1Char('\n'), 1))
        << qPrintable(finished.errors);
    EXPECT_EQ(finished.errors.count(QLatin1Char('\n')), 2) << qPrintable(finished.errors);
}

TEST_F(UnattendedBatchTest, NoDocumentOfARunIsStoredOverAnother)
{
    workbook(QStringLiteral("coll/x/r.ods"), {sheet("Only", {{"C3", "from x"}})});
    workbook(QStringLiteral("coll/y/r.ods"), {sheet("Only", {{"C3", "from y"}})});
    const auto textOf = [&](const QString &document) {
        return readTextDocument(sharedOfficeContext(), document).firstTable.back().back();
    };

    // A folder's subfolders are kept under the output folder.
    const QString mirrored = folder(QStringLiteral("mirrored"));
    const Finished folders = run({"--jobs", "2", "--out", mirrored, "coll"});
    EXPECT_EQ(folders.status, 0) << qPrintable(folders.errors);
    EXPECT_EQ(textOf(mirrored + QStringLiteral("/x/r_Only.odt")), QStringLiteral("from x"));
    EXPECT_EQ(textOf(mirrored + QStringLiteral("/y/r_Only.odt")), QStringLiteral("from y"));

    // Two files of one name into one folder: the later is reported, naming
    // both, and the first one's document stays; a file named twice is converted once.
    const QString flat = folder(QStringLiteral("flat"));
    const Finished files =
        run({"--jobs", "2", "--out", flat, "coll/x/r.ods", "coll/y/r.ods", "./coll/x/r.ods", path("coll/x/r.ods")});
    EXPECT_EQ(files.status, 1) << qPrintable(files.errors);
    EXPECT_EQ(documents(flat), QStringList{QStringLiteral("r_Only.odt")});
    EXPECT_EQ(textOf(flat + QStringLiteral("/r_Only.odt")), QStringLiteral("from x"));
    EXPECT_TRUE(files.errors.contains(QStringLiteral(
        "[2/2] failed: Sheet \"Only\" of \"coll/y/r.ods\": not stored, since Sheet \"Only\" of \"coll/x/r.ods\" gives "
        "the same document, \"%1/r_Only.odt\", in this run.\n").arg(flat)))
        << qPrintable(files.errors);
    EXPECT_TRUE(files.errors.contains(QStringLiteral(": 1 document, 2 files, 1 failed\n"))) << qPrintable(files.errors);

    // A document of an earlier run is replaced, as ever.
    const Finished again = run({"--out", flat, "coll/y/r.ods"});
    EXPECT_EQ(again.status, 0) << qPrintable(again.errors);
    EXPECT_EQ(textOf(flat + QStringLiteral("/r_Only.odt")), QStringLiteral("from y"));
}

TEST_F(UnattendedBatchTest, NothingIsLeftBehindAfterANormalEndOneSignalTwoOrAnOfficeKilledByTheDeadline)
{
    for (int i = 1; i <= 6; ++i)
        workbook(QStringLiteral("books/book%1.ods").arg(i), {sheet("A", {{"C3", "a"}}), sheet("B", {{"C3", "b"}})});
    QFile endless(path(QStringLiteral("endless/endless.fods")));
    QDir().mkpath(path(QStringLiteral("endless")));
    ASSERT_TRUE(endless.open(QIODevice::WriteOnly));
    endless.write(endlessRows);
    endless.close();
    QProcessEnvironment shortDeadline = environment();
    shortDeadline.insert(QStringLiteral("TABLORNIS_OFFICE_TIMEOUT"), QStringLiteral("5"));

    struct Case {
        const char *what;
        int signalCount;
        bool killedByDeadline;
        int status;
    };
    for (const Case &c : {Case{"normal end", 0, false, 0}, Case{"one signal", 1, false, 130},
                          Case{"two signals", 2, false, 130}, Case{"deadline", 0, true, 1}}) {
        const QString out = folder(QStringLiteral("out-") + QLatin1String(c.what));
        QStringList arguments{"--jobs", "2", "--out", out, "books"};
        if (c.killedByDeadline)
            arguments << QStringLiteral("--ext") << QStringLiteral("*") << path(QStringLiteral("endless"));
        QSet<QString> sockets;
        qint64 pid = 0;
        const Finished finished =
            runWatched(arguments, c.killedByDeadline ? shortDeadline : environment(), c.signalCount, sockets, pid);
        EXPECT_EQ(finished.status, c.status) << c.what << qPrintable(finished.errors);
        // Each office that had started has its two pipes.
        EXPECT_GE(sockets.size(), 2) << c.what;
        EXPECT_EQ(sockets.size() % 2, 0) << c.what << qPrintable(QStringList(sockets.values()).join(' '));
        expectNothingLeft(sockets, pid, out);
        // What only the second signal does shows.
        EXPECT_EQ(finished.errors.contains(QStringLiteral("a second signal: ending at once")), c.signalCount == 2)
            << c.what << qPrintable(finished.errors);
        if (c.signalCount > 0) {
            EXPECT_TRUE(finished.errors.contains(QRegularExpression(
                QStringLiteral("Stopped after .*: \\d+ documents?, \\d+ files? done, \\d+ cut, \\d+ not started, "))))
                << qPrintable(finished.errors);
        }
        if (c.killedByDeadline) {
            EXPECT_TRUE(finished.errors.contains(QStringLiteral("did not answer within 5 seconds"))) << qPrintable(finished.errors);
        }
    }
}

TEST_F(UnattendedBatchTest, ASignalWhileTheOfficeStartsEndsTheRunAndLeavesNothing)
{
    workbook(QStringLiteral("a.ods"), {sheet("S", {{"C3", "x"}})});
    const QString out = folder(QStringLiteral("out"));
    // The office's first start on a fresh cache makes the prepared profile;
    // on a used one the profile is copied and the office starts at once.
    const QString fresh = cache() + QStringLiteral("/fresh");
    for (const bool freshCache : {true, false}) {
        SCOPED_TRACE(freshCache ? "fresh cache" : "used cache");
        QProcessEnvironment startEnvironment = environment();
        if (freshCache) {
            QDir(fresh).removeRecursively();
            startEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), fresh);
        }
        // Caught while it starts: the office is stopped before it listens on
        // its pipe, so it cannot have answered. On a machine so loaded that
        // it listens before it is seen, the run goes on and is tried again.
        bool caught = false;
        for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
            QProcess process;
            startProgram(process, {"--convert", "--jobs", "1", "--out", out, "a.ods"}, startEnvironment);
            QStringList offices;
            while ((offices = officesRunning()).isEmpty() && !process.waitForFinished(10)) {
            }
            ASSERT_FALSE(offices.isEmpty()) << "no office was started";
            const pid_t group = ::getpgid(offices.front().toInt());
            ASSERT_GT(group, 0);
            ::killpg(group, SIGSTOP);
            if (!listeningPipes().isEmpty()) {
                ::killpg(group, SIGCONT);
                process.waitForFinished(300000);
                continue;
            }
            caught = true;
            // The office stays stopped: a run that waited for it would never
            // end. How long the end takes is bench/exit-runs.sh's to measure.
            ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
            ASSERT_TRUE(process.waitForFinished(60000)) << "the run waited for an office that cannot answer";
            const QString errors = QString::fromUtf8(process.readAllStandardError());
            EXPECT_EQ(process.exitCode(), 130) << qPrintable(errors);
            EXPECT_TRUE(errors.contains(QStringLiteral("Stopped after "))) << qPrintable(errors);
            expectNothingLeft({}, process.processId(), out);
            EXPECT_TRUE(QDir(fresh + QStringLiteral("/Kestrafel/Tablornis/offices"))
                            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
            EXPECT_FALSE(QFileInfo::exists(fresh + QStringLiteral("/Kestrafel/Tablornis/office-profile.new")));
        }
        EXPECT_TRUE(caught);
    }
}

TEST_F(UnattendedBatchTest, OptionsWithoutConvertNeverOpenTheWindow)
{
    // Over SSH: no display at all.
    QProcessEnvironment noDisplay = environment();
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        noDisplay.remove(QString::fromLatin1(variable));

    const Finished version = runProgram({"--version"}, noDisplay);
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.startsWith(QStringLiteral("tablornis "))) << qPrintable(version.output);
    EXPECT_EQ(version.errors, QString());

    for (const char *helpOption : {"-h", "--help"}) {
        const Finished help = runProgram({QString::fromLatin1(helpOption)}, noDisplay);
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.output.startsWith(QStringLiteral("usage: tablornis --convert "))) << qPrintable(help.output);
        EXPECT_TRUE(help.output.contains(QStringLiteral("/Kestrafel/Tablornis/office.log"))) << qPrintable(help.output);
    }

    for (const QStringList &arguments : {QStringList{"--colour"}, QStringList{"-x", "a.ods"}, QStringList{"--out", "o", "a.ods"}}) {
        const Finished wrong = runProgram(arguments, noDisplay);
        EXPECT_EQ(wrong.status, 2) << qPrintable(arguments.join(' '));
        EXPECT_EQ(wrong.errors.count(QLatin1Char('\n')), 2) << qPrintable(wrong.errors);
        EXPECT_TRUE(wrong.errors.contains(QStringLiteral("\nusage: tablornis --convert "))) << qPrintable(wrong.errors);
    }

    // Plain paths are for the window, which cannot open here and says so.
    const Finished window = runProgram({path("a.ods")}, noDisplay);
    EXPECT_EQ(window.status, 1);
    EXPECT_EQ(window.errors.count(QLatin1Char('\n')), 1) << qPrintable(window.errors);
    EXPECT_TRUE(window.errors.contains(QStringLiteral("no display"))) << qPrintable(window.errors);
}

TEST_F(UnattendedBatchTest, EachProblemIsOneLineAndNothingDoneIsSaid)
{
    workbook(QStringLiteral("blank.ods"), {sheet("Small", {{"B2", "b2"}}), sheet("Empty", {})});
    QFile(path("zero.ods")).open(QIODevice::WriteOnly);
    folder(QStringLiteral("nothing here"));
    const QString out = folder(QStringLiteral("out"));

    // One job, so that the files end in their order.
    const Finished files = run({"--jobs", "1", "--out", out, "missing.ods", "zero.ods", "blank.ods"});
    EXPECT_EQ(files.status, 1) << qPrintable(files.errors);
    const QStringList lines = files.errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QStringLiteral("missing.ods")),
              QStringList{QStringLiteral("[1/3] failed: \"missing.ods\": the file does not exist.")});
    EXPECT_EQ(lines.filter(QStringLiteral("zero.ods")),
              QStringList{QStringLiteral("[2/3] failed: \"zero.ods\": the file is empty (0 bytes), so it holds no spreadsheet.")});
    EXPECT_EQ(lines.filter(QStringLiteral("blank.ods")),
              QStringList{QStringLiteral("[3/3] blank.ods: 0 documents: no sheet has content beyond A1:B2")});
    EXPECT_TRUE(files.errors.endsWith(QStringLiteral(": 0 documents, 3 files, 2 failed\n"))) << qPrintable(files.errors);

    // A typo in the extension, or a folder without a match.
    for (const QStringList &arguments : {QStringList{"--ext", ".ods", "."}, QStringList{"nothing here"}}) {
        const Finished nothing = run(QStringList{"--out", out} + arguments);
        EXPECT_EQ(nothing.status, 1) << qPrintable(nothing.errors);
        EXPECT_EQ(nothing.errors.count(QLatin1Char('\n')), 1) << qPrintable(nothing.errors);
        EXPECT_TRUE(nothing.errors.contains(QStringLiteral("no file with the extension"))) << qPrintable(nothing.errors);
    }
}

TEST(DefaultJobs, TwiceTheProcessorsAsTheFreeMemoryAllows)
{
    constexpr qint64 megabyte = 1024 * 1024;
    struct Case {
        int processors;
        qint64 available;
        int jobs;
    };
    for (const Case &c : {Case{2, 16000 * megabyte, 4}, Case{8, 64000 * megabyte, 16}, Case{2, 600 * megabyte, 2},
                          Case{4, 100 * megabyte, 1}, Case{1, 0, 1}})
        EXPECT_EQ(defaultJobs(c.processors, c.available), c.jobs) << c.processors << " " << c.available;
}

TEST_F(UnattendedBatchTest, AHomeThatCannotBeWrittenIsSaidAtOnceAndATemporaryCacheServes)
{
    workbook(QStringLiteral("a.ods"), {sheet("S", {{"C3", "x"}})});
    const QString out = folder(QStringLiteral("out"));
    // A home below a file cannot be made, not even by root.
    QFile(path(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    const QString home = path(QStringLiteral("file/home"));
    QProcessEnvironment serviceAccount = environment();
    serviceAccount.insert(QStringLiteral("HOME"), home);
    serviceAccount.remove(QStringLiteral("XDG_CACHE_HOME"));
    const Finished finished = runProgram({"--convert", "--out", out, "a.ods"}, serviceAccount);

    EXPECT_EQ(finished.status, 0) << qPrintable(finished.errors);
    EXPECT_TRUE(finished.errors.startsWith(QStringLiteral(
        "tablornis: the cache folder \"%1/.cache/Kestrafel/Tablornis\" cannot be made or written; the "
        "temporary folder \"%2/tablornis-cache-").arg(home, tmp())))
        << qPrintable(finished.errors);
    EXPECT_EQ(documents(out), QStringList{QStringLiteral("a_S.odt")});
    EXPECT_EQ(QDir(tmp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
