#pragma once

#include "transfer/conversion_options.h"
#include "proof/sheet_blocks.h"
#include "platform/pointer.h"
#include "platform/prompts.h"
#include "platform/trap.h"

#include <QString>

#include <functional>

namespace tablornis {

class OfficeProcess;

// What the run reads from and shows on the main window besides the options.
class RunWindow {
public:
    virtual ~RunWindow() = default;
    virtual int itemCount() const = 0;
    // The path at a position counted from 1; throws Failure when there is none.
    virtual QString itemText(int position) const = 0;
    virtual void setProgressValue(double value) = 0;
    virtual void setProgressText(const QString &text) = 0;
    // From the first file to the end of the run: controls that would ignore
    // input look so, and the user may ask the run to stop. A window without
    // such controls has nothing to show.
    virtual void showRunning(bool /*running*/) {}
};

// "Start Converting": the whole list through the office, one file after another.
class ConversionRun {
public:
    struct Parts {
        RunWindow &window;
        const OptionsSource &options;
        PointerState &pointer;
        Prompts &prompts;
        ErrorReporter &errors;
        OfficeProcess &office;
        PasteLimits limits = {}; // how much one paste carries; tests make it small
    };
    explicit ConversionRun(Parts parts) : m(parts) {}

    void PushButton2_Click();
    bool isConverting() const { return IsConverting; }
    // The run ends at once: the office is ended, which cuts a call under
    // way (the next run starts a fresh one), the sheet in work stores no
    // document, the documents stored so far stay, and no further file is begun.
    void stopNow();

    // Called after each file with its path and the documents it gave.
    std::function<void(const QString &path, int documents)> fileDone;

    // What the run did, after "Done." or "Stopped.": a run in which every
    // file failed must not read as a success, nor one that found nothing to take.
    struct Counts {
        int files = 0;
        int filesWithFailures = 0;
        int documents = 0;
        int sheetsSkipped = 0;
    };
    // `cutIn`: where a stop cut the run ("sheet "S" of "/path/book.ods""), empty when it cut no file.
    static QString closingMessage(bool stopped, const Counts &counts, const QString &cutIn = {});

private:
    class Tally;
    void convertItems(Trap &trap, Tally &tally);
    void message(const QString &text);
    // Why no document can be stored in the chosen output folder, or empty.
    QString outputFolderProblem() const;

    Parts m;
    bool IsConverting = false;
    bool m_stopRequested = false;
    QString m_inWork; // the file, and the sheet, that a stop now would cut; empty between files
};

} // namespace tablornis
