#include "batch_conversion.h"

#include "convert/file_queue.h"
#include "convert/machine_check.h"
#include "platform/path_helpers.h"
#include "platform/trap.h"
#include "transfer/sheet_transfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>

#include <thread>

namespace tablornis {

namespace {

const QString location = QStringLiteral("Tablornis.BatchConversion");

class OutcomeReporter : public ErrorReporter {
public:
    explicit OutcomeReporter(FileOutcome &outcome) : m_outcome(outcome) {}
    void report(const QString &, const QString &description, int line) override
    {
        m_outcome.failures.push_back({line, description});
    }

private:
    FileOutcome &m_outcome;
};

// The options of one job: the batch's, with the output folder of the file in work.
class JobOptions : public OptionsSource {
public:
    explicit JobOptions(ConversionOptions batch) : m_batch(std::move(batch)), m_file(m_batch) {}
    ConversionOptions options() const override { return m_file; }

    void setFile(const BatchFile &file)
    {
        if (m_batch.option4)
            m_file.text1 = outputFolderOf(m_batch, file);
    }

private:
    const ConversionOptions m_batch;
    ConversionOptions m_file;
};

} // namespace

QString outputFolderOf(const ConversionOptions &batch, const BatchFile &file)
{
    if (!batch.option4)
        return QFileInfo(file.path).path();
    return file.outputSubfolder.isEmpty() ? batch.text1 : QDir(batch.text1).filePath(file.outputSubfolder);
}

BatchConversion::BatchConversion(const OptionsSource &options, OfficeSetups setups, PasteLimits limits)
    : m_options(options), m_setups(std::move(setups)), m_limits(limits)
{
}

BatchConversion::~BatchConversion() = default;

void BatchConversion::run(const std::vector<BatchFile> &files, int jobs, const FileDone &fileDone,
                          const FileMoved &fileMoved)
{
    // The documents of a file are named "<folder>/<stem>_<sheet>.<extension>".
    FileQueue queue(files, [this](const BatchFile &file) {
        return sourceKey(outputFolderOf(m_options.options(), file) + QLatin1Char('/')
                         + StripExtension(QFileInfo(file.path).fileName()));
    });
    if (m_stopped)
        queue.stop();
    const int jobCount = std::max(0, std::min(jobs, static_cast<int>(files.size())));
    for (int job = 0; job < jobCount; ++job)
        m_offices.push_back(std::make_unique<OfficeProcess>(m_setups(jobCount)));
    m_queue = &queue;

    // The jobs hand their outcomes to this thread's event loop, which ends
    // after the last job's last outcome.
    QEventLoop loop;
    std::atomic_int running = jobCount;
    const auto done = [&](FileOutcome outcome) {
        QMetaObject::invokeMethod(
            &loop, [&fileDone, outcome = std::move(outcome)] { fileDone(outcome); }, Qt::QueuedConnection);
    };
    const FileMoved moved = [&](const QString &path, const FileProgress &progress) {
        if (fileMoved)
            QMetaObject::invokeMethod(
                &loop, [&fileMoved, path, progress] { fileMoved(path, progress); }, Qt::QueuedConnection);
    };
    std::vector<std::thread> threads;
    for (const auto &office : m_offices) {
        threads.emplace_back([&, office = office.get()] {
            work(*office, queue, done, moved);
            if (--running == 0)
                QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
    }
    if (jobCount > 0)
        loop.exec();
    for (std::thread &thread : threads)
        thread.join();
    m_queue = nullptr;
    m_offices.clear();
}

void BatchConversion::stop()
{
    m_stopped = true;
    if (m_queue)
        m_queue->stop();
    // Side by side: each office is given its time to end in order.
    std::vector<std::thread> closing;
    for (const auto &office : m_offices)
        closing.emplace_back([office = office.get()] { office->close(); });
    for (std::thread &thread : closing)
        thread.join();
}

void BatchConversion::work(OfficeProcess &office, FileQueue &queue, const std::function<void(FileOutcome)> &done,
                           const FileMoved &moved)
{
    // A job has no window to keep alive: it sleeps through the pause after a
    // copy and has no events to yield to. (The watchdog's wait processes the
    // events of this thread only, and a job's thread has none.)
    const ConversionOptions batchOptions = m_options.options();
    JobOptions options(batchOptions);
    QString inWork; // the path of the file in work
    SheetTransfer transfer(
        office, options, [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); },
        [] {}, m_limits, TransferProgress([&](const FileProgress &progress) {
            // After a stop the file stays where the stop cut it.
            if (!m_stopped)
                moved(inWork, progress);
        }));
    transfer.stopRequested = [this] { return m_stopped.load(); };
    transfer.shareOutputs(m_outputs);
    FileOutcome outcome;
    transfer.sheetEnded = [&outcome](const SheetEnd &sheet) { outcome.sheets.push_back(sheet); };
    while (const auto file = queue.take()) {
        outcome = FileOutcome{};
        outcome.path = file->path;
        inWork = file->path;
        QElapsedTimer clock;
        clock.start();
        OutcomeReporter reporter(outcome);
        Trap trap(reporter, location);
        const int before = transfer.documentsStored();
        const int skippedBefore = transfer.sheetsSkipped();
        options.setFile(*file);
        const QString outputFolder = outputFolderOf(batchOptions, *file);
        transfer.convertFile(trap, file->path);
        outcome.documents = transfer.documentsStored() - before;
        outcome.sheetsSkipped = transfer.sheetsSkipped() - skippedBefore;
        queue.done(*file);
        outcome.stopped = queue.stopped();
        if (!outcome.stopped && !outcome.failures.empty())
            outcome.machineProblem =
                machineProblem(office, batchOptions.option4 ? batchOptions.text1 : QString(), outputFolder);
        // The files left would fail for the same reason here: none is begun.
        if (!outcome.machineProblem.isEmpty())
            queue.stop();
        outcome.seconds = clock.elapsed() / 1000.0;
        done(std::move(outcome));
    }
    // A job without work frees its office's memory at once.
    office.close();
}

} // namespace tablornis
