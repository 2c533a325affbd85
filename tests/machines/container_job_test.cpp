// The Kubernetes recipe's Indexed Job on the image built from the Debian
// package: its pods run by podman as a node runs them (job_pod.py), three
// side by side over one volume, one of them evicted and started again.

#include "commandline/recipe_tree.h"

#include <QScopeGuard>

#include <csignal>
#include <unistd.h>

using namespace tablornis::testing;

namespace {

const QString machines = QStringLiteral(TABLORNIS_MACHINES);

class ContainerJobTest : public RecipeTreeTest {
protected:
    void SetUp() override
    {
        RecipeTreeTest::SetUp();
        // The claim, where the pods' user (not ours) makes its folders.
        ASSERT_TRUE(QDir().mkpath(volume()));
        QFile::setPermissions(volume(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    }

    void TearDown() override
    {
        for (const QString &name : pods)
            podman({QStringLiteral("rm"), QStringLiteral("-f"), QStringLiteral("--ignore"), name});
        // What the pods wrote belongs to their user.
        if (geteuid() != 0)
            QProcess::execute(QStringLiteral("sudo"), {QStringLiteral("-n"), QStringLiteral("rm"), QStringLiteral("-rf"), volume()});
    }

    QString volume() const { return path(QStringLiteral("volume")); }

    static int podman(const QStringList &arguments)
    {
        return QProcess::execute(machines + QStringLiteral("/podman.sh"), arguments);
    }

    // A pod of the Job with its completion index; gives its name.
    QString startPod(QProcess &pod, int index, const QStringList &options = {})
    {
        const QString name = QStringLiteral("tablornis-test-%1-%2").arg(getpid()).arg(pods.size());
        pods << name;
        pod.setReadChannel(QProcess::StandardError);
        pod.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{machines + QStringLiteral("/job_pod.py"),
                              QStringLiteral(TABLORNIS_DOCS "/kubernetes-indexed-job.yaml"), QString::number(index),
                              volume(), name}
                      + options);
        EXPECT_TRUE(pod.waitForStarted());
        return name;
    }

    QStringList pods;
};

// The pods' user has no home it can write: the offices live in /tmp, the
// Job's emptyDir.
constexpr const char *temporaryCache = "is used instead";

TEST_F(ContainerJobTest, ThreePodsConvertEverySheetOnceAcrossAnEvictionAndARestart)
{
    const QStringList documents = thirtyWorkbooks(volume());
    QProcess pods[3];
    const auto endPods = qScopeGuard([&] {
        for (QProcess &pod : pods)
            if (pod.state() != QProcess::NotRunning) {
                pod.kill();
                pod.waitForFinished(60000);
            }
    });
    QString names[3];
    for (int index = 0; index < 3; ++index)
        names[index] = startPod(pods[index], index);

    // Pod 1 is killed, all its processes at once, once two files of its part
    // are done; the Job starts another pod for its index.
    ASSERT_TRUE(waitForFilesDone(volume(), 1, 2)) << pods[1].readAllStandardError().constData();
    ASSERT_EQ(podman({QStringLiteral("kill"), QStringLiteral("--signal"), QStringLiteral("KILL"), names[1]}), 0);
    ASSERT_TRUE(pods[1].waitForFinished(60000));
    EXPECT_EQ(pods[1].exitCode(), 128 + SIGKILL);
    const QString killedErrors = QString::fromUtf8(pods[1].readAllStandardError());
    EXPECT_TRUE(killedErrors.contains(QLatin1String(temporaryCache))) << qPrintable(killedErrors);
    const QStringList finished = finishedBeforeKill(volume(), 1, QStringLiteral("/data"));
    EXPECT_GE(finished.size(), 2);
    startPod(pods[1], 1);

    std::map<int, QString> errors;
    for (int index = 0; index < 3; ++index) {
        ASSERT_TRUE(pods[index].waitForFinished(600000)) << index;
        errors[index] = QString::fromUtf8(pods[index].readAllStandardError());
        EXPECT_EQ(pods[index].exitCode(), 0) << index << qPrintable(errors[index]);
        EXPECT_TRUE(errors[index].contains(QLatin1String(temporaryCache))) << qPrintable(errors[index]);
        // With HOME=/ too, the cache folder is named without a doubled separator.
        EXPECT_TRUE(errors[index].contains(QLatin1String("\"/.cache/Kestrafel/Tablornis\""))) << qPrintable(errors[index]);
    }
    expectEveryDocumentOnce(volume(), documents, 1, finished, errors[1]);
    // Each pod took its offices from its limits (1 processor, 1536 MiB), not
    // from the machine's: two at most, their bounds within the limit.
    for (int index = 0; index < 3; ++index)
        for (const QJsonObject &summary : records(reportLines(reportOf(volume(), index)), "summary")) {
            const QString reason = summary.value("offices_reason").toString();
            EXPECT_TRUE(reason.contains(QStringLiteral("twice 1 processor"))) << qPrintable(reason);
            EXPECT_TRUE(reason.contains(QStringLiteral("(100000 over 100000)"))) << qPrintable(reason);
            const int offices = summary.value("offices").toInt();
            EXPECT_TRUE(offices == 1 || offices == 2) << offices;
            EXPECT_LE(offices * summary.value("office_memory_bytes").toInteger(), 1536LL * 1024 * 1024);
        }
}

TEST_F(ContainerJobTest, APodWhoseVolumeTakesNoDocumentEndsWith75)
{
    smallBook(QStringLiteral("volume/spreadsheets/book.ods"), 1, false);
    for (const char *folder : {"documents", "reports"})
        ASSERT_TRUE(QDir(volume()).mkdir(QLatin1String(folder)));

    QProcess pod;
    startPod(pod, 0, {QStringLiteral("--read-only-claim")});
    ASSERT_TRUE(pod.waitForFinished(300000));
    const QString errors = QString::fromUtf8(pod.readAllStandardError());
    EXPECT_EQ(pod.exitCode(), 75) << qPrintable(errors);
    EXPECT_TRUE(errors.contains(QStringLiteral("no document can be stored in the folder \"documents\""))) << qPrintable(errors);
    EXPECT_EQ(filesBelow(volume() + QStringLiteral("/documents")), QStringList());
}

} // namespace
