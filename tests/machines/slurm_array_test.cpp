// The Slurm recipe, docs/slurm-array.sh as it is, given to sbatch on a Slurm
// of this one machine (slurm.sh starts it): the array's three tasks over one
// tree, and a task killed in the middle of its part and submitted again.

#include "commandline/recipe_tree.h"

#include <QRegularExpression>

using namespace tablornis::testing;

namespace {

class SlurmArrayTest : public RecipeTreeTest {
protected:
    void SetUp() override
    {
        RecipeTreeTest::SetUp();
        ASSERT_FALSE(qEnvironmentVariable("SLURM_CONF").isEmpty());
        documents = thirtyWorkbooks(dir.path());
    }

    // sbatch --wait of the recipe from the tree's folder, with the program on
    // the PATH: sbatch hands its environment to the tasks. Gives the job's id.
    QString submit(QProcess &sbatch, const QStringList &options = {}) const
    {
        QProcessEnvironment environment = this->environment();
        environment.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(TABLORNIS_PROGRAM)).absolutePath()
                                                       + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        sbatch.setProcessEnvironment(environment);
        sbatch.setWorkingDirectory(dir.path());
        sbatch.start(QStringLiteral("sbatch"),
                     QStringList{QStringLiteral("--wait")} + options + QStringList{QStringLiteral(TABLORNIS_DOCS "/slurm-array.sh")});
        QByteArray said;
        const QRegularExpression submitted(QStringLiteral("^Submitted batch job (\\d+)\n"));
        while (!submitted.match(QString::fromUtf8(said)).hasMatch() && sbatch.waitForReadyRead(60000))
            said += sbatch.readAllStandardOutput();
        const QString job = submitted.match(QString::fromUtf8(said)).captured(1);
        EXPECT_FALSE(job.isEmpty()) << said.constData() << sbatch.readAllStandardError().constData();
        return job;
    }

    // What a task wrote: Slurm puts it beside the folder it was submitted from.
    QString taskOutput(const QString &job, int task) const
    {
        QFile output(path(QStringLiteral("slurm-%1_%2.out").arg(job).arg(task)));
        EXPECT_TRUE(output.open(QIODevice::ReadOnly)) << qPrintable(output.fileName());
        return QString::fromUtf8(output.readAll());
    }

    QStringList documents;
};

TEST_F(SlurmArrayTest, TheArraysThreeTasksConvertEverySheetOnceEachWithItsReport)
{
    QProcess sbatch;
    const QString job = submit(sbatch);
    ASSERT_TRUE(sbatch.waitForFinished(600000));
    EXPECT_EQ(sbatch.exitCode(), 0) << sbatch.readAllStandardError().constData();

    expectEveryDocumentOnce(dir.path(), documents, -1, {}, {});
    for (int task = 0; task < 3; ++task)
        EXPECT_TRUE(taskOutput(job, task).contains(QStringLiteral("\nDone in "))) << qPrintable(taskOutput(job, task));
    EXPECT_TRUE(officesRunning().isEmpty()) << qPrintable(officesRunning().join(' '));
}

TEST_F(SlurmArrayTest, ATaskKilledInTheMiddleAndSubmittedAgainConvertsNothingTwice)
{
    QProcess array;
    const QString job = submit(array);
    ASSERT_TRUE(waitForFilesDone(dir.path(), 1, 2));
    ASSERT_EQ(QProcess::execute(QStringLiteral("scancel"), {QStringLiteral("--signal=KILL"), job + QStringLiteral("_1")}), 0);
    // The array ends, its task 1 cancelled. Slurm signals it to end first:
    // the program stops in order, and says so in its report.
    ASSERT_TRUE(array.waitForFinished(600000));
    EXPECT_NE(array.exitCode(), 0);
    EXPECT_EQ(records(reportLines(reportOf(dir.path(), 1)), "summary").size(), 1u);
    const QStringList finished = finishedBeforeKill(dir.path(), 1, dir.path());
    EXPECT_GE(finished.size(), 2);

    QProcess again;
    const QString second = submit(again, {QStringLiteral("--array=1")});
    ASSERT_TRUE(again.waitForFinished(600000));
    EXPECT_EQ(again.exitCode(), 0) << qPrintable(taskOutput(second, 1));

    expectEveryDocumentOnce(dir.path(), documents, 1, finished, taskOutput(second, 1));
    EXPECT_TRUE(officesRunning().isEmpty()) << qPrintable(officesRunning().join(' '));
}

} // namespace
