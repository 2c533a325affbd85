#pragma once

#include "commandline/command_fixture.h"

#include <QDateTime>
#include <QJsonObject>

#include <functional>
#include <map>

namespace tablornis::testing {

// The lines of a report for programs, each checked to be JSON.
std::vector<QJsonObject> reportLines(const QString &file);
std::vector<QJsonObject> records(const std::vector<QJsonObject> &lines, const char *kind);
QStringList filesBelow(const QString &root);

// Waits until `done` holds, looking again whenever something changes in a
// folder on the way from `root` down to `file` or in the file; false when it
// does not hold within `milliseconds`.
bool waitForFile(const QString &root, const QString &file, const std::function<bool()> &done, int milliseconds);

// The tree that the recipes for many machines take: the workbooks in
// spreadsheets/, and documents/ and reports/K.jsonl made beside it by task K.
class RecipeTreeTest : public ConvertCommandTest {
protected:
    // 3 columns, a few rows: what each sheet is, so that its document can be read back.
    QString smallBook(const QString &name, int number, bool withEmptySheet) const;

    // 30 workbooks below ROOT/spreadsheets, some in a subfolder, some with a
    // sheet that stays empty; gives the documents they make, below documents/.
    QStringList thirtyWorkbooks(const QString &root) const;

    static QString reportOf(const QString &root, int task)
    {
        return root + QStringLiteral("/reports/%1.jsonl").arg(task);
    }

    // Waits until task's report holds `files` files.
    static bool waitForFilesDone(const QString &root, int task, std::size_t files);

    // The sources that a killed task's report says it converted; it ended
    // in the middle of its part, and each document its report names is
    // there, whole. The task saw ROOT as `taskRoot`. Read once the killed
    // run has ended and before another has begun, or with the time of the
    // kill, for a task that its scheduler starts again at once.
    QStringList finishedBeforeKill(const QString &root, int task, const QString &taskRoot,
                                   const QDateTime &killedAt = {}) const;

    // Once every task has ended: every sheet's document exactly once and
    // nothing else (no hidden part, no lock file, no temporary file of a
    // killed office); the parts are disjoint and whole, no file converted
    // twice; the task started again converted only what its killed run had
    // not finished (none when `restarted` is -1), and said so in
    // `restartedErrors`; the reports add up.
    void expectEveryDocumentOnce(const QString &root, const QStringList &documents, int restarted,
                                 const QStringList &finishedBeforeKill, const QString &restartedErrors) const;
};

} // namespace tablornis::testing
