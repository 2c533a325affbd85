#pragma once

#include <QString>

namespace tablornis {

class Prompts;

// Says that the office is required and offers its download page: Yes opens
// the page in the browser.
void OfferOfficeDownload(Prompts &prompts);

// The program on a machine where the office's libraries cannot be loaded,
// which is all it can do there: the message, then the end. `why` is what the
// loader said; it goes to standard error for whoever looks.
int runWithoutOffice(int argc, char **argv, const QString &why);

} // namespace tablornis
