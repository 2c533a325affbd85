#pragma once

#include <QString>

namespace tablornis {

inline constexpr auto productName = "Tablornis";

// The caption of every message box and prompt that has no title of its own.
// The product name until MakeAppTitle has run.
QString AppTitle();

// The name cut at its last blank until it is at most 40 characters long (at
// least once). A name without a blank is kept whole.
QString appTitleFor(const QString &name);
// Makes the title of the product name the application title.
void MakeAppTitle();

} // namespace tablornis
