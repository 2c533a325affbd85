/*
 * Starts the office in the background when it is installed; any exception from the check or the
 * start counts as absent, and then the offer is shown and the program ended.
 */
#include "office_presence.h"

#include "presence/office_missing.h"
#include "office/office_process.h"
#include "platform/program_end.h"
#include "platform/prompts.h"

namespace tablornis {

void CheckOfficeInstalled(OfficeProcess &office, Prompts &prompts, ProgramEnd &programEnd)
{
    bool present = false;
    try {
        if (office.isInstalled()) {
            office.startInBackground();
            present = true;
        }
    } catch (...) {
        // counts as absent, without a report
    }
    if (present)
        return;

    OfferOfficeDownload(prompts);
    programEnd.endProgram();
}

} // namespace tablornis
