#include "proof/drawn_texts.h"

#include <QtEndian>

#include <vector>

namespace tablornis {

namespace {

// The metafile's text actions: a text, an array of character positions, a
// stretched text and a text in a rectangle.
constexpr quint16 textAction = 112;
constexpr quint16 textArrayAction = 113;
constexpr quint16 stretchTextAction = 114;
constexpr quint16 textRectAction = 115;

// Reads the metafile's little-endian fields; past its end every read is 0
// and `ok` turns false.
class Reader {
public:
    Reader(const QByteArray &bytes, qsizetype at, qsizetype end) : m_bytes(bytes), m_at(at), m_end(end) {}

    quint16 u16() { return take<quint16>(); }
    quint32 u32() { return take<quint32>(); }
    void skip(qsizetype count) { m_at += count; }
    // A string as the office writes it in its own character set: a count of bytes, then the bytes.
    void skipByteString() { skip(u16()); }
    QString utf16(qsizetype count)
    {
        if (count < 0 || m_at + 2 * count > m_end) {
            m_at = m_end + 1;
            return {};
        }
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(m_bytes.constData() + m_at), count);
        m_at += 2 * count;
        return text;
    }
    bool ok() const { return m_at <= m_end; }

private:
    template<typename T> T take()
    {
        if (m_at + qsizetype(sizeof(T)) > m_end) {
            m_at = m_end + 1;
            return 0;
        }
        const T value = qFromLittleEndian<T>(m_bytes.constData() + m_at);
        m_at += sizeof(T);
        return value;
    }

    const QByteArray &m_bytes;
    qsizetype m_at;
    const qsizetype m_end;
};

// The text of a text action as far as it is drawn: the office hands a
// string and the part of it that is drawn.
QString drawnText(Reader action, quint16 type)
{
    action.skip(type == textRectAction ? 16 : 8); // where: a rectangle or a point
    action.skipByteString();
    if (type == textRectAction) {
        action.skip(2); // its style
        return action.utf16(action.u16());
    }
    if (type == stretchTextAction)
        action.skip(4); // its width
    const quint16 index = action.u16();
    const quint16 length = action.u16();
    if (type == textArrayAction)
        action.skip(4 * qsizetype(action.u32())); // the characters' positions
    const QString text = action.utf16(action.u16());
    return action.ok() ? text.mid(index, length) : QString();
}

// The least rotation of what a text repeats, or empty when it repeats nothing.
QString repeatedPart(const QString &text)
{
    // The shortest period, from the longest border of each prefix.
    std::vector<qsizetype> border(std::size_t(text.size()), 0);
    for (qsizetype i = 1, k = 0; i < text.size(); ++i) {
        while (k > 0 && text[i] != text[k])
            k = border[std::size_t(k - 1)];
        if (text[i] == text[k])
            ++k;
        border[std::size_t(i)] = k;
    }
    const qsizetype period = text.size() - (text.isEmpty() ? 0 : border.back());
    if (text.isEmpty() || period * 2 > text.size())
        return {};
    const QString part = text.left(period);
    QString least = part;
    for (qsizetype shift = 1; shift < period; ++shift)
        least = std::min(least, part.mid(shift) + part.left(shift));
    return least;
}

} // namespace

DrawnTexts::DrawnTexts(const QByteArray &drawing)
{
    // "VCLMTF", then the header in a record of its own, then the actions,
    // each a type and a record: a version and the length of what follows.
    Reader header(drawing, 6, drawing.size());
    header.skip(2);
    qsizetype at = 6 + 6 + qsizetype(header.u32());
    while (at + 8 <= drawing.size()) {
        Reader action(drawing, at, drawing.size());
        const quint16 type = action.u16();
        action.skip(2);
        const qsizetype length = qsizetype(action.u32());
        const qsizetype end = std::min(drawing.size(), at + 8 + length);
        if (type >= textAction && type <= textRectAction)
            add(drawnText(Reader(drawing, at + 8, end), type));
        at = end;
    }
}

void DrawnTexts::add(QString piece)
{
    if (piece.isEmpty())
        return;
    if (piece.count(QLatin1Char('#')) == piece.size())
        m_hashes = true;
    if (piece.size() > 1)
        m_lastCut.insert(piece.chopped(1));
    if (const QString part = repeatedPart(piece); !part.isEmpty())
        m_repeated.insert(part);
    m_pieces.insert(std::move(piece));
}

bool DrawnTexts::draws(const QString &text, bool number) const
{
    if (m_pieces.contains(text) || (number && m_hashes))
        return true;
    // A number with fewer decimals: its last digit rounded.
    for (qsizetype length = 1; number && length < text.size(); ++length)
        if (m_lastCut.contains(text.left(length)))
            return true;
    if (m_repeated.contains(repeatedPart(text + text)))
        return true;
    // Clipped: the part of the text that the cell's width shows, of at least
    // two characters, so that a text drawn elsewhere alone is no proof.
    constexpr qsizetype longestMiddle = 200; // beyond it only a text's beginning or end is looked for
    const qsizetype shortest = std::min<qsizetype>(2, text.size());
    for (qsizetype length = shortest; length < text.size(); ++length) {
        if (m_pieces.contains(text.left(length)) || m_pieces.contains(text.right(length)))
            return true;
        for (qsizetype from = 1; text.size() <= longestMiddle && from + length < text.size(); ++from)
            if (m_pieces.contains(text.mid(from, length)))
                return true;
    }
    return false;
}

} // namespace tablornis
