#include "batch_conversion.h"

#include "convert/file_queue.h"
#include "platform/trap.h"
#include "office/save_leftovers.h"
#include "convert/sheet_transfer.h"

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

// Where the documents of a source file are stored.
QString outputFolder(const ConversionOptions &options, const QString &sourcePath)
{
    return options.option4 ? options.text1 : QFileInfo(sourcePath).path();
}

} // namespace

BatchConversion::BatchConversion(const OptionsSource &options, OfficeSetups setups)
    : m_options(options), m_setups(std::move(setups))
{
}

BatchConversion::~BatchConversion() = default;

void BatchConversion::run(const QStringList &files, int jobs, const FileDone &fileDone)
{
    FileQueue queue(files);
    if (m_stopped)
        queue.stop();
    const int jobCount = std::max(0, std::min(jobs, static_cast<int>(files.size())));
    for (int job = 0; job < jobCount; ++job)
        m_offices.push_back(std::make_unique<OfficeProcess>(m_setups()));
    m_queue = &queue;

    // The jobs hand their outcomes to this thread's event loop, which ends
    // after the last job's last outcome.
    QEventLoop loop;
    std::atomic_int running = jobCount;
    const auto done = [&](FileOutcome outcome) {
        QMetaObject::invokeMethod(
            &loop, [&fileDone, outcome = std::move(outcome)] { fileDone(outcome); }, Qt::QueuedConnection);
    };
    std::vector<std::thread> threads;
    for (const auto &office : m_offices) {
        threads.emplace_back([&, office = office.get()] {
            work(*office, queue, done);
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
    for (const auto &office : m_offices)
        office->close();
}

void BatchConversion::work(OfficeProcess &office, FileQueue &queue, const std::function<void(FileOutcome)> &done)
{
    // A job has no window to keep alive: it sleeps through the pause after a
    // copy and has no events to yield to. (The watchdog's wait processes the
    // events of this thread only, and a job's thread has none.)
    SheetTransfer transfer(
        office, m_options, [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); },
        [] {});
    while (const auto path = queue.take()) {
        FileOutcome outcome;
        outcome.path = *path;
        OutcomeReporter reporter(outcome);
        Trap trap(reporter, location);
        const int before = transfer.documentsStored();
        const SaveLeftovers leftovers(outputFolder(m_options.options(), *path));
        transfer.convertFile(trap, *path);
        outcome.documents = transfer.documentsStored() - before;
        outcome.stopped = queue.stopped();
        if (outcome.stopped)
            leftovers.removeNew();
        done(std::move(outcome));
    }
    // A job without work frees its office's memory at once.
    office.close();
}

} // namespace tablornis
