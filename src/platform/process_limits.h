#pragma once

#include <QString>

namespace tablornis {

// What this process may really use: the machine's processors and memory,
// narrowed by its processor set and by the processor quota and memory limit
// of its control group (version 1 or 2, and of every group above it).
struct ProcessLimits {
    int machineProcessors = 1;
    int processors = 1;
    QString processorLimit; // what narrowed processors, in words; empty: the machine's own
    qint64 machineBytes = 0;
    qint64 memoryBytes = 0;
    QString memoryLimit; // what narrowed memoryBytes, in words; empty: the machine's own
    qint64 availableBytes = 0; // free memory, within memoryBytes
};

// Read from the files under `root` ("/" for this process): proc/self/cgroup,
// proc/self/mountinfo, proc/self/status, proc/meminfo,
// sys/devices/system/cpu/online and the control groups' files they lead to.
ProcessLimits readProcessLimits(const QString &root);
// This process's, read once.
const ProcessLimits &processLimits();

// "1.5 GiB", "768 MiB".
QString bytesText(qint64 bytes);

} // namespace tablornis
