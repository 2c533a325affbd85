#pragma once

#include "convert/conversion_options.h"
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
    };
    explicit ConversionRun(Parts parts) : m(parts) {}

    void PushButton2_Click();
    bool isConverting() const { return IsConverting; }

    // Called after each file with its path and the documents it gave.
    std::function<void(const QString &path, int documents)> fileDone;

    // "Done." and what the run did: a run in which every file failed must
    // not read as a success.
    static QString closingMessage(int files, int filesWithFailures, int documents);

private:
    class Tally;
    void convertItems(Trap &trap, Tally &tally);
    void message(const QString &text);

    Parts m;
    bool IsConverting = false;
};

} // namespace tablornis
