/*
 * Builds the spreadsheet file kinds' patterns from one static table. The flat extension list, the
 * dialog filter and the patterns for typed extensions all read it, so a kind added there reaches
 * all three.
 */
#include "spreadsheet_kinds.h"

#include <vector>

namespace tablornis {

namespace {

struct Kind {
    const char *name;
    QStringList extensions;
};

const std::vector<Kind> &kinds()
{
    static const std::vector<Kind> all{
        {"Calc Spreadsheets", {QStringLiteral("ods"), QStringLiteral("ots"), QStringLiteral("sxc"), QStringLiteral("stc")}},
        {"Excel Workbooks", {QStringLiteral("xlsx"), QStringLiteral("xlsm"), QStringLiteral("xls")}},
        {"Flat OpenDocument Spreadsheets", {QStringLiteral("fods")}},
        {"Text Tables", {QStringLiteral("csv"), QStringLiteral("tsv")}},
    };
    return all;
}

QString filterEntry(const QString &name, const QStringList &extensions)
{
    // For {"csv", "tsv"} this gives "*.csv;*.tsv" and the entry "Text Tables
    // (*.csv;*.tsv)|*.csv;*.tsv".
    const QString patterns = QStringLiteral("*.") + extensions.join(QStringLiteral(";*."));
    return QStringLiteral("%1 (%2)|%2").arg(name, patterns);
}

} // namespace

const QStringList &spreadsheetExtensions()
{
    static const QStringList all = [] {
        QStringList extensions;
        for (const Kind &kind : kinds())
            extensions << kind.extensions;
        return extensions;
    }();
    return all;
}

QString spreadsheetFilter()
{
    QStringList entries{filterEntry(QStringLiteral("Spreadsheets"), spreadsheetExtensions())};
    for (const Kind &kind : kinds())
        entries << filterEntry(QString::fromUtf8(kind.name), kind.extensions);
    entries << QStringLiteral("All Files (*.*)|*.*");
    // Joining with '|' keeps description and pattern alternating across every entry.
    return entries.join(QLatin1Char('|'));
}

QStringList extensionPatterns(const QString &text)
{
    // A single extension is taken as typed; the items of a list lose the
    // blanks around them ("ods, xlsx").
    const bool list = text.contains(QLatin1Char(','));
    QStringList patterns;
    // "ods, *" yields "*.ods" plus the ten spreadsheet patterns; a lone " ods" keeps its blank and
    // yields "*. ods"; empty text and empty items yield nothing.
    for (const QString &item : list ? text.split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList{text}) {
        const QString extension = list ? item.trimmed() : item;
        for (const QString &one : extension == QLatin1String("*") ? spreadsheetExtensions() : QStringList{extension})
            if (!one.isEmpty())
                patterns << QStringLiteral("*.") + one;
    }
    return patterns;
}

} // namespace tablornis
