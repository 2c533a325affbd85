#include "csv_options.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace tablornis {

namespace {

// The office's numbers for these character sets, and for a text column.
constexpr int utf8Code = 76;
constexpr int utf16Code = 65535; // the office reads the byte order from the mark
constexpr int textColumn = 2;
constexpr char16_t quote = u'"';
constexpr std::array<char16_t, 3> separators{u',', u';', u'\t'};
using Counts = std::array<int, separators.size()>;

// One reading of the file, quotes honoured: the separators of its first
// record, and for each separator the fields of the widest record it would make.
class RecordScan {
public:
    void feed(const QString &text)
    {
        for (const QChar c : text) {
            if (c == quote) {
                m_quoted = !m_quoted;
            } else if (!m_quoted && (c == u'\n' || c == u'\r')) {
                endRecord();
            } else if (!m_quoted) {
                const auto found = std::find(separators.begin(), separators.end(), c.unicode());
                if (found != separators.end())
                    ++m_fields[found - separators.begin()];
            }
        }
    }
    void endRecord()
    {
        if (!m_firstRecordDone)
            m_firstRecord = m_fields;
        m_firstRecordDone = true;
        for (std::size_t i = 0; i < separators.size(); ++i)
            m_widest[i] = std::max(m_widest[i], m_fields[i]);
        m_fields = {};
    }
    // The separator the first record uses most, or the fallback; and the
    // columns of the widest record.
    std::pair<char16_t, int> layout(char16_t fallback) const
    {
        const auto most = std::max_element(m_firstRecord.begin(), m_firstRecord.end());
        if (*most == 0)
            return {fallback, 1};
        const auto chosen = most - m_firstRecord.begin();
        return {separators[chosen], m_widest[chosen] + 1};
    }

private:
    bool m_quoted = false;
    bool m_firstRecordDone = false;
    Counts m_fields{};
    Counts m_firstRecord{};
    Counts m_widest{};
};

QStringConverter::Encoding encodingOf(const QByteArray &start, int &code)
{
    code = utf16Code;
    if (start.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (start.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    code = utf8Code;
    return QStringConverter::Utf8;
}

} // namespace

bool isTextTable(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("tsv");
}

QString csvFilterOptions(const QString &path)
{
    QFile file(path);
    int characterSet = utf8Code;
    RecordScan scan;
    if (file.open(QIODevice::ReadOnly)) {
        QStringDecoder decoder(encodingOf(file.peek(2), characterSet));
        while (!file.atEnd())
            scan.feed(decoder.decode(file.read(1 << 20)));
        scan.endRecord(); // a last record without a line break
    }
    const bool tabs = QFileInfo(path).suffix().toLower() == QLatin1String("tsv");
    const auto [separator, width] = scan.layout(tabs ? u'\t' : u',');
    QStringList columns;
    for (int column = 1; column <= width; ++column)
        columns << QString::number(column) << QString::number(textColumn);
    // Separator, text delimiter, character set, first line, column formats,
    // language, quoted fields as text, special numbers, (export only) shown
    // texts and formulas, remove spaces, (export only) sheets, evaluate formulas.
    return QStringLiteral("%1,%2,%3,1,%4,0,true,false,false,false,false,0,false")
        .arg(int(separator))
        .arg(int(quote))
        .arg(characterSet)
        .arg(columns.join(QLatin1Char('/')));
}

} // namespace tablornis
