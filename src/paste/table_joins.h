#pragma once

#include "paste/paste_target.h"

#include <com/sun/star/text/XParagraphCursor.hpp>

#include <cstddef>

namespace tablornis {

class OfficeConnection;

// Joins the document's last `pieces` tables into one. With `below`, a
// cursor at a paragraph below the table before them, the joined table then
// stands directly below that table, and only what follows the cursor is
// walked. With `markBelow`, returns such a cursor for the table that comes
// next.
css::uno::Reference<css::text::XParagraphCursor>
joinLastTables(OfficeConnection &connection, const PasteTarget &target, std::size_t pieces,
               const css::uno::Reference<css::text::XParagraphCursor> &below, bool markBelow);

} // namespace tablornis
