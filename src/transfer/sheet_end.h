#pragma once

#include <QString>

namespace tablornis {

// How one sheet of a file ended.
struct SheetEnd {
    QString sheet;      // its name; empty when it could not be read
    QString document;   // the document stored for it; empty when none was
    bool empty = false; // nothing beyond A1:B2: passed over
};

} // namespace tablornis
