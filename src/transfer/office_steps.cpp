/*
 * Runs the transfer's calls into the office under a watchdog and turns their failures into Failure
 * descriptions that name the subject. Three flags, for office lost, file failed and sheet failed,
 * make later steps skip once a cause has been reported. inOffice wraps each call. The step methods
 * hand it to a Trap step and set the flag for their scope when Trap::step returns false. beginFile
 * clears all three flags and clearSheet only the sheet's, so they are called as each file and each
 * sheet begins.
 */
#include "transfer/office_steps.h"

#include "transfer/transfer_subject.h"
#include "reports/plain_reports.h"
#include "office/document_calls.h"
#include "office/office_connection.h"
#include "office/office_process.h"
#include "platform/trap.h"

namespace tablornis {

OfficeSteps::OfficeSteps(OfficeProcess &office, OfficeConnection &connection, const TransferSubject &subject,
                         std::function<bool()> stopped)
    : m_office(office)
    , m_connection(connection)
    , m_subject(subject)
    , m_stopped(std::move(stopped))
    , m_watchdog(
          OfficeDeadline::fromEnvironment(),
          [this] {
              m_office.end();
              m_office.startInBackground();
          },
          [this] { return m_office.processorTime(); })
{
}

void OfficeSteps::inOffice(int line, const std::function<void()> &call, OfficeWatchdog::Bound bound)
{
    // Marks the office lost so that later steps of the file are skipped. The text that follows
    // depends on whether a sheet is named.
    const auto lost = [&](const QString &what) {
        m_officeLost = true;
        return Failure(m_subject.text() + QStringLiteral(": ") + what + lossConsequence(!m_subject.sheet.isEmpty(), line));
    };
    // A stop that ended the office: no call may wait on it.
    if (stopped() && !m_office.isRunning()) {
        m_officeLost = true;
        throw Failure(m_subject.text() + QStringLiteral(": the conversion was stopped."));
    }
    try {
        // Marks a call as under way in the office for exactly the call's duration.
        const OfficeProcess::CallUnderWay underWay(m_office);
        m_watchdog.run(call, bound);
    } catch (const OfficeTimeout &timeout) {
        throw lost(timeout.description());
    } catch (const css::uno::RuntimeException &) {
        // A bridge whose office died fails every call from then on.
        if (!m_office.isRunning())
            throw lost(QStringLiteral("LibreOffice ended unexpectedly and is started again"));
        // So does one that the office broke off (a text it cannot send, say).
        // That office is replaced: this process keeps its objects' stand-ins,
        // which would take the place of the same objects on any new connection.
        if (!connectionAnswers()) {
            m_office.end();
            m_office.startInBackground();
            throw lost(QStringLiteral("LibreOffice broke off the connection and is started again"));
        }
        // The bridge still answers, so this is an ordinary office error, and the office is not
        // counted as lost.
        throw Failure(m_subject.text() + QStringLiteral(": ") + officeTrouble(line));
    } catch (const css::uno::Exception &) {
        throw Failure(m_subject.text() + QStringLiteral(": ") + officeTrouble(line));
    } catch (const Failure &failure) {
        // Failures of our own are thrown again with the subject put in front.
        throw Failure(m_subject.text() + QStringLiteral(": ") + failure.description());
    }
}

bool OfficeSteps::connectionAnswers()
{
    try {
        // Makes a cheap call through the same watchdog. A runtime error or a Failure, including a
        // timeout, counts as no answer.
        m_watchdog.run([&] { m_connection.context()->getServiceManager(); });
        return true;
    } catch (const css::uno::RuntimeException &) {
        return false;
    } catch (const Failure &) { // no connection yet, or the office did not answer
        return false;
    }
}

void OfficeSteps::officeStep(Trap &t, int line, const std::function<void()> &call)
{
    // Sets no flag of its own. Its failure skips later steps only when inOffice marked the office
    // lost.
    if (!skipping())
        t.step(line, [&] { inOffice(line, call); });
}

void OfficeSteps::fileStep(Trap &t, int line, const std::function<void()> &call, OfficeWatchdog::Bound bound)
{
    if (!skipping() && !t.step(line, [&] { inOffice(line, call, bound); }))
        m_fileFailed = true;
}

void OfficeSteps::sheetStep(Trap &t, int line, const std::function<void()> &call)
{
    if (!skipping() && !t.step(line, [&] { inOffice(line, call); }))
        m_sheetFailed = true;
}

void OfficeSteps::fileProcedureStep(Trap &t, int line, const std::function<void()> &call)
{
    // The call runs without inOffice here, since it wraps its own office calls.
    if (!skipping() && !t.step(line, call))
        m_fileFailed = true;
}

void OfficeSteps::closeStep(Trap &t, int line, const css::uno::Reference<css::lang::XComponent> &document)
{
    // Closes even after a file or sheet failure. Only a lost office, whose objects are gone,
    // prevents it.
    if (document.is() && !officeLost())
        t.step(line, [&] { inOffice(line, [&] { closeDocument(document, "the document is not open."); }); });
}

void OfficeSteps::beginFile()
{
    m_officeLost = false;
    m_fileFailed = false;
    m_sheetFailed = false;
}

void OfficeSteps::clearSheet()
{
    m_sheetFailed = false;
}

} // namespace tablornis
