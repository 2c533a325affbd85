// What a process may use, read from /proc and /sys trees laid out in a
// temporary folder as the kernel shows them.

#include "platform/process_limits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace tablornis;

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
constexpr qint64 gibibyte = 1024 * mebibyte;

// Files below a fake root: path -> content.
using Tree = std::map<QString, QByteArray>;

class ProcessLimitsTest : public ::testing::Test {
protected:
    ProcessLimits read(const Tree &tree)
    {
        for (const auto &[path, content] : tree) {
            const QString file = root.filePath(path);
            QDir().mkpath(QFileInfo(file).path());
            QFile out(file);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << qPrintable(file);
            out.write(content);
        }
        return readProcessLimits(root.path());
    }

    // A machine of 8 processors and 16 GiB, 12 GiB of them free.
    static Tree machine(const QByteArray &allowed = "0-7")
    {
        return {{QStringLiteral("sys/devices/system/cpu/online"), "0-7\n"},
                {QStringLiteral("proc/self/status"), "Name:\ttablornis\nCpus_allowed:\tff\nCpus_allowed_list:\t" + allowed + "\n"},
                {QStringLiteral("proc/meminfo"), "MemTotal:       16777216 kB\nMemFree:  1000 kB\nMemAvailable:   12582912 kB\n"}};
    }

    QTemporaryDir root;
};

TEST_F(ProcessLimitsTest, AMachineWithoutLimitsIsTakenWhole)
{
    Tree tree = machine();
    // Groups without limits, v1 and v2 alike.
    tree[QStringLiteral("proc/self/cgroup")] = "4:cpu,cpuacct:/user.slice\n9:memory:/user.slice\n0::/user.slice\n";
    tree[QStringLiteral("proc/self/mountinfo")] =
        "30 25 0:26 / /sys/fs/cgroup/cpu,cpuacct rw shared:13 - cgroup cgroup rw,cpu,cpuacct\n"
        "31 25 0:27 / /sys/fs/cgroup/memory rw shared:14 - cgroup cgroup rw,memory\n";
    tree[QStringLiteral("sys/fs/cgroup/cpu,cpuacct/user.slice/cpu.cfs_quota_us")] = "-1\n";
    tree[QStringLiteral("sys/fs/cgroup/cpu,cpuacct/user.slice/cpu.cfs_period_us")] = "100000\n";
    tree[QStringLiteral("sys/fs/cgroup/memory/user.slice/memory.limit_in_bytes")] = "9223372036854771712\n";
    const ProcessLimits limits = read(tree);
    EXPECT_EQ(limits.machineProcessors, 8);
    EXPECT_EQ(limits.processors, 8);
    EXPECT_EQ(limits.processorLimit, QString());
    EXPECT_EQ(limits.machineBytes, 16 * gibibyte);
    EXPECT_EQ(limits.memoryBytes, 16 * gibibyte);
    EXPECT_EQ(limits.memoryLimit, QString());
    EXPECT_EQ(limits.availableBytes, 12 * gibibyte);
}

// Version 1, as this machine and podman show it: the limits are set on a
// group above the process's own, whose own files say "none".
TEST_F(ProcessLimitsTest, Version1QuotaAndLimitOfAGroupAboveCount)
{
    Tree tree = machine();
    tree[QStringLiteral("proc/self/cgroup")] =
        "12:memory:/batch/job\n4:cpu,cpuacct:/batch/job\n3:cpuset:/\n0::/batch/job\n";
    tree[QStringLiteral("proc/self/mountinfo")] =
        "29 25 0:25 / /sys/fs/cgroup/unified rw shared:11 - cgroup2 cgroup2 rw,nsdelegate\n"
        "30 25 0:26 / /sys/fs/cgroup/memory rw,nosuid shared:12 - cgroup cgroup rw,memory\n"
        "31 25 0:27 / /sys/fs/cgroup/cpu,cpuacct rw,nosuid shared:13 - cgroup cgroup rw,cpu,cpuacct\n";
    tree[QStringLiteral("sys/fs/cgroup/cpu,cpuacct/batch/job/cpu.cfs_quota_us")] = "-1\n";
    tree[QStringLiteral("sys/fs/cgroup/cpu,cpuacct/batch/job/cpu.cfs_period_us")] = "100000\n";
    tree[QStringLiteral("sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_quota_us")] = "150000\n";
    tree[QStringLiteral("sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_period_us")] = "100000\n";
    tree[QStringLiteral("sys/fs/cgroup/memory/batch/job/memory.limit_in_bytes")] = "9223372036854771712\n";
    tree[QStringLiteral("sys/fs/cgroup/memory/batch/memory.limit_in_bytes")] = "1610612736\n";
    const ProcessLimits limits = read(tree);
    EXPECT_EQ(limits.processors, 2); // 1.5 processors' time is more than one
    EXPECT_EQ(limits.processorLimit,
              QStringLiteral("the control group's processor quota /sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_quota_us "
                             "(150000 over 100000)"));
    EXPECT_EQ(limits.memoryBytes, 1536 * mebibyte);
    EXPECT_EQ(limits.memoryLimit,
              QStringLiteral("the control group's memory limit /sys/fs/cgroup/memory/batch/memory.limit_in_bytes"));
    EXPECT_EQ(limits.availableBytes, 1536 * mebibyte);
    EXPECT_EQ(limits.machineBytes, 16 * gibibyte);
}

// Version 2 in a container's own namespace: the mount's root is the pod's
// group, the process's group one below it; a quota of one processor on the
// pod, and the smaller processor set beside it.
TEST_F(ProcessLimitsTest, Version2QuotaLimitAndProcessorSetTheSmallestCounts)
{
    Tree tree = machine("0,2-3");
    tree[QStringLiteral("proc/self/cgroup")] = "0::/kubepods/pod1/c1\n";
    tree[QStringLiteral("proc/self/mountinfo")] =
        "22 21 0:5 / /proc rw - proc proc rw\n"
        "40 30 0:30 /kubepods/pod1 /sys/fs/cgroup ro,nosuid - cgroup2 cgroup rw\n";
    tree[QStringLiteral("sys/fs/cgroup/c1/cpu.max")] = "max 100000\n";
    tree[QStringLiteral("sys/fs/cgroup/c1/memory.max")] = "max\n";
    tree[QStringLiteral("sys/fs/cgroup/cpu.max")] = "100000 100000\n";
    tree[QStringLiteral("sys/fs/cgroup/memory.max")] = "2147483648\n";
    ProcessLimits limits = read(tree);
    EXPECT_EQ(limits.processors, 1);
    EXPECT_TRUE(limits.processorLimit.contains(QStringLiteral("/sys/fs/cgroup/cpu.max (100000 over 100000)")))
        << qPrintable(limits.processorLimit);
    EXPECT_EQ(limits.memoryBytes, 2 * gibibyte);
    EXPECT_EQ(limits.memoryLimit, QStringLiteral("the control group's memory limit /sys/fs/cgroup/memory.max"));

    // Without the quota the processor set is what counts.
    tree[QStringLiteral("sys/fs/cgroup/cpu.max")] = "max 100000\n";
    limits = read(tree);
    EXPECT_EQ(limits.processors, 3);
    EXPECT_EQ(limits.processorLimit, QStringLiteral("the processor set 0,2-3"));
}

// A mount point with a blank, as mountinfo escapes it.
TEST_F(ProcessLimitsTest, AnEscapedMountPointIsFollowed)
{
    Tree tree = machine();
    tree[QStringLiteral("proc/self/cgroup")] = "0::/job\n";
    tree[QStringLiteral("proc/self/mountinfo")] = "40 30 0:30 / /sys/fs/cgroup\\040v2 rw - cgroup2 cgroup2 rw\n";
    tree[QStringLiteral("sys/fs/cgroup v2/job/memory.max")] = "1073741824\n";
    EXPECT_EQ(read(tree).memoryBytes, gibibyte);
}

TEST(BytesText, GibibytesAndMebibytes)
{
    EXPECT_EQ(bytesText(1536 * mebibyte), QStringLiteral("1.5 GiB"));
    EXPECT_EQ(bytesText(576 * mebibyte), QStringLiteral("576 MiB"));
    EXPECT_EQ(bytesText(16 * gibibyte), QStringLiteral("16 GiB"));
}

} // namespace
