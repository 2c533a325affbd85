#pragma once

#include "reports/plain_reports.h"

#include <QString>

namespace tablornis {

// What a transfer works on, as its reports name it.
struct TransferSubject {
    QString sourcePath;
    QString sheet; // the name of the sheet in work, empty between sheets

    // "Sheet "S" of "/path/book.ods"", or the quoted path before a sheet is in work.
    QString text() const
    {
        if (sheet.isEmpty())
            return quoted(sourcePath);
        return QStringLiteral("Sheet %1 of %2").arg(quoted(sheet), quoted(sourcePath));
    }
};

} // namespace tablornis
