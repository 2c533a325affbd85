#pragma once

#include "office/office_watchdog.h"

#include <com/sun/star/lang/XComponent.hpp>

#include <functional>

namespace tablornis {

class OfficeConnection;
class OfficeProcess;
class Trap;
struct TransferSubject;

// The steps of a file's transfer that call into the office, and what a
// failure among them skips. Each cause is reported once: when a file cannot
// be opened, or a sheet cannot be taken, or the office was lost, the steps
// that would only fail because of it are skipped.
class OfficeSteps {
public:
    // `stopped` says whether the run was asked to stop.
    OfficeSteps(OfficeProcess &office, OfficeConnection &connection, const TransferSubject &subject,
                std::function<bool()> stopped);

    // A call into the office: bounded in time; a replaced office, an office
    // error and our own failures all come out as a plain description.
    void inOffice(int line, const std::function<void()> &call, OfficeWatchdog::Bound bound = OfficeWatchdog::Bound::Deadline);
    // A step that works with the office. Once the office was lost in this
    // file, the steps that would need it are skipped: the loss is reported.
    void officeStep(Trap &trap, int line, const std::function<void()> &call);
    // An office step without which the file, or the sheet in work, cannot go
    // on: once it failed, the steps that need it are skipped.
    void fileStep(Trap &trap, int line, const std::function<void()> &call,
                  OfficeWatchdog::Bound bound = OfficeWatchdog::Bound::Deadline);
    void sheetStep(Trap &trap, int line, const std::function<void()> &call);
    // A file step whose call makes its own calls through inOffice.
    void fileProcedureStep(Trap &trap, int line, const std::function<void()> &call);
    // Closes a document that is open, whatever failed before.
    void closeStep(Trap &trap, int line, const css::uno::Reference<css::lang::XComponent> &document);

    void beginFile();  // nothing failed yet
    void clearSheet(); // the next sheet starts afresh
    // The file was opened again on a fresh office.
    void officeReplaced() { m_officeLost = false; }

    bool officeLost() const { return m_officeLost; }
    // A failure that the steps to come depend on was reported.
    bool skipping() const { return m_officeLost || m_fileFailed || m_sheetFailed; }
    bool stopped() const { return m_stopped(); }
    OfficeProcess &office() const { return m_office; }

private:
    // The connection still reaches the office: false once the office broke it off.
    bool connectionAnswers();

    OfficeProcess &m_office;
    OfficeConnection &m_connection;
    const TransferSubject &m_subject;
    std::function<bool()> m_stopped;
    OfficeWatchdog m_watchdog;
    // The office was replaced while this file was in work, and it was reported.
    bool m_officeLost = false;
    bool m_fileFailed = false;  // the file could not be opened, and it was reported
    bool m_sheetFailed = false; // the sheet in work could not be taken, and it was reported
};

} // namespace tablornis
