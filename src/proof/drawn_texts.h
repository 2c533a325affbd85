#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

namespace tablornis {

// The texts a picture of cells draws, read from its drawing in the office's
// own metafile format, and whether a cell is drawn as the sheet draws it:
// whole; clipped at either side or both, where it is wider than its cell; a
// number in too narrow a column as "###" or with fewer decimals; a cell
// aligned "fill" as its text repeated.
class DrawnTexts {
public:
    explicit DrawnTexts(const QByteArray &drawing);

    bool draws(const QString &text, bool number) const;

private:
    void add(QString piece);

    QSet<QString> m_pieces;      // each text as far as it is drawn
    QSet<QString> m_lastCut;     // the same without their last character
    QSet<QString> m_repeated;    // of texts drawn repeated, what repeats (at its least rotation)
    bool m_hashes = false;
};

} // namespace tablornis
