#pragma once

#include "transfer/conversion_options.h"
#include "convert/file_queue.h"
#include "transfer/run_outputs.h"
#include "proof/sheet_blocks.h"
#include "transfer/sheet_end.h"
#include "office/office_process.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace tablornis {

// One failed step of a file, as its trap reported it.
struct StepFailure {
    int line = 0;
    QString description;
};

// What became of one file of a batch.
struct FileOutcome {
    QString path;
    int documents = 0;
    int sheetsSkipped = 0; // sheets with nothing beyond A1:B2
    std::vector<StepFailure> failures;
    bool stopped = false; // the batch was stopped while the file was in work
    std::vector<SheetEnd> sheets; // in their order in the file
    double seconds = 0;
    // After a failure: why this machine cannot convert (another may), or empty.
    QString machineProblem;
};

// The folder that a file's documents go to under the batch's options.
QString outputFolderOf(const ConversionOptions &batch, const BatchFile &file);

// Converts a batch of files on several private offices at once. Each job owns
// its office and its transfer and takes whole files from one queue, so a file
// gives the same documents whichever job converts it.
class BatchConversion {
public:
    // The setup of a new private office, one for each job; `offices`: how
    // many share the machine.
    using OfficeSetups = std::function<OfficeSetup(int offices)>;
    using FileDone = std::function<void(const FileOutcome &)>;

    // The options are read by every job, from its own thread; `limits`: how
    // much a paste carries and the largest sheet converted.
    BatchConversion(const OptionsSource &options, OfficeSetups setups, PasteLimits limits = {});
    ~BatchConversion();
    BatchConversion(const BatchConversion &) = delete;
    BatchConversion &operator=(const BatchConversion &) = delete;

    // Converts the files with `jobs` offices at once (no more than there are
    // files) and returns when all are done or the batch was stopped, with every
    // office ended. Meanwhile the calling thread processes its events, and
    // fileDone runs among them after each file, in the order the files end.
    // No document of the batch is stored over another of the batch.
    void run(const std::vector<BatchFile> &files, int jobs, const FileDone &fileDone);

    // On the calling thread, before or during run (a signal): no further file
    // is taken and every office is ended; the files in work end at once and
    // keep the documents already stored.
    void stop();
    bool stopped() const { return m_stopped; }

private:
    void work(OfficeProcess &office, FileQueue &queue, const std::function<void(FileOutcome)> &done);

    const OptionsSource &m_options;
    OfficeSetups m_setups;
    const PasteLimits m_limits;
    FileQueue *m_queue = nullptr;
    std::vector<std::unique_ptr<OfficeProcess>> m_offices;
    std::shared_ptr<RunOutputs> m_outputs = std::make_shared<RunOutputs>();
    std::atomic_bool m_stopped = false;
};

} // namespace tablornis
