#include "paste/table_joins.h"

#include "office/document_calls.h"
#include "office/office_connection.h"
#include "office/office_ref.h"

#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>

namespace tablornis {

using css::uno::Reference;

namespace {

// A cursor at the start of a paragraph of the body.
Reference<css::text::XParagraphCursor> cursorAt(const Reference<css::lang::XComponent> &writer,
                                                const Reference<css::uno::XInterface> &paragraph)
{
    const auto start = queried<css::text::XTextRange>(paragraph, "the text document has no text.")->getStart();
    return queried<css::text::XParagraphCursor>(textOf(writer)->createTextCursorByRange(start),
                                                "the text document has no text.");
}

// The document's tables and the paragraphs between them, in reading order,
// from `mark` to the end (the whole document without a mark).
std::vector<Reference<css::uno::XInterface>> bodyElements(const Reference<css::lang::XComponent> &writer,
                                                          const Reference<css::text::XParagraphCursor> &mark)
{
    if (mark.is())
        mark->gotoEnd(true);
    const Reference<css::uno::XInterface> range =
        mark.is() ? Reference<css::uno::XInterface>(mark) : Reference<css::uno::XInterface>(textOf(writer));
    const auto enumeration = queried<css::container::XEnumerationAccess>(range, "the text document has no text.")
                                 ->createEnumeration();
    std::vector<Reference<css::uno::XInterface>> elements;
    while (enumeration->hasMoreElements())
        elements.emplace_back(enumeration->nextElement(), css::uno::UNO_QUERY);
    return elements;
}

bool isTable(const Reference<css::uno::XInterface> &element)
{
    return Reference<css::text::XTextTable>(element, css::uno::UNO_QUERY).is();
}

// Where the tables stand among the elements.
std::vector<std::size_t> tablesIn(const std::vector<Reference<css::uno::XInterface>> &elements)
{
    std::vector<std::size_t> tables;
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (isTable(elements[i]))
            tables.push_back(i);
    return tables;
}

// Removes the elements from `first` up to `end`, which are paragraphs.
void removeParagraphs(const std::vector<Reference<css::uno::XInterface>> &elements, std::size_t first, std::size_t end)
{
    for (std::size_t paragraph = first; paragraph < end; ++paragraph)
        queried<css::lang::XComponent>(elements[paragraph], "the text document has no text.")->dispose();
}

} // namespace

Reference<css::text::XParagraphCursor> joinLastTables(OfficeConnection &connection, const PasteTarget &target,
                                                      std::size_t pieces,
                                                      const Reference<css::text::XParagraphCursor> &below, bool markBelow)
{
    const auto cursor = queried<css::text::XTextViewCursorSupplier>(target.controller, "no text document could be created.")
                            ->getViewCursor();
    // Joining costs more than the joined table is long: pairs are joined in
    // rounds, so that every row is moved once a round, not once a block.
    for (; pieces > 1; pieces = (pieces + 1) / 2) {
        const auto elements = bodyElements(target.document, below);
        const auto tables = tablesIn(elements);
        if (tables.size() < pieces)
            throw Failure(QStringLiteral("the sheet's blocks of cells could not be joined into one table."));
        const std::size_t first = tables.size() - pieces;
        // From the end, so that the elements above stay where they are; the
        // joining table has only its partner next to it, so no question is asked.
        for (std::size_t pair = pieces / 2; pair-- > 0;) {
            const std::size_t upper = tables[first + 2 * pair];
            removeParagraphs(elements, upper + 1, tables[first + 2 * pair + 1]);
            const auto cells = queried<css::table::XCellRange>(elements[upper], "the text document has no tables.");
            cursor->gotoRange(queried<css::text::XText>(cells->getCellByPosition(0, 0), "the table has no cells.")->getStart(),
                              false);
            dispatch(connection.dispatcher(), target.frame, ".uno:MergeTable", {});
        }
    }
    if (!below.is() && !markBelow)
        return {};
    // A paste splits the document's last paragraph, and what stood at its
    // start moves below the pasted part: the mark goes in a paragraph above it.
    if (markBelow) {
        const auto text = textOf(target.document);
        text->insertControlCharacter(text->getEnd(), css::text::ControlCharacter::PARAGRAPH_BREAK, false);
    }
    const auto elements = bodyElements(target.document, below);
    const auto tables = tablesIn(elements);
    if (tables.empty() || (markBelow && tables.back() + 1 == elements.size()))
        throw Failure(QStringLiteral("the sheet's blocks of cells could not be joined into one table."));
    // The joined tables of a band stand directly one below the other: what
    // stands between the table above and this one goes.
    if (below.is())
        removeParagraphs(elements, 0, tables.front());
    return markBelow ? cursorAt(target.document, elements[tables.back() + 1]) : nullptr;
}

} // namespace tablornis
