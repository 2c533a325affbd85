/*
 * Cuts paths into folder, file name and extension and tidies doubled separators. Positions are
 * found with lastIndexOf, made one-based and capped at 32767 by shortPosition, which throws
 * Failure past that.
 */
#include "path_helpers.h"

#include "platform/failure.h"

#include <QFileInfo>

namespace tablornis {

namespace {

// Positions past this do not fit the 16-bit counters these routines keep.
constexpr qsizetype maxShortPosition = 32767;

qsizetype shortPosition(qsizetype indexFromZero)
{
    // lastIndexOf's -1 for no match becomes position 0.
    const qsizetype position = indexFromZero + 1;
    if (position > maxShortPosition)
        throw Failure(QStringLiteral("Overflow"));
    return position;
}

QString collapsePairs(const QString &text, QChar separator)
{
    const QString pair(2, separator);
    QString result = text;
    result.replace(pair, QString(separator)); // left to right, pairs do not overlap
    return result;
}

} // namespace

QString GetFolderPart(const QString &path, QChar separator)
{
    const qsizetype position = shortPosition(path.lastIndexOf(separator));
    // "a/b/c" gives position 4 and "a/b/", keeping the trailing separator.
    return path.left(position); // "" when there is no separator
}

QString GetFileNamePart(const QString &path, QChar separator)
{
    // No separator: -1 + 1 is 0 and the whole path is returned.
    return path.mid(path.lastIndexOf(separator) + 1);
}

QString StripExtension(const QString &name)
{
    if (name.isEmpty())
        return {};
    const qsizetype position = shortPosition(name.lastIndexOf(QLatin1Char('.')));
    // "a.txt" gives 2 and "a"; ".bashrc" gives 1 and a name without a dot gives 0, both returned
    // unchanged.
    return position >= 2 ? name.left(position - 1) : name;
}

QString NormalizeBackslashes(const QString &path, QChar separator)
{
    if (!path.startsWith(separator))
        return collapsePairs(path, separator);
    qsizetype rest = 1;
    while (rest < path.size() && path.at(rest) == separator)
        ++rest;
    // "///a//b": rest is 3, the remainder "a//b" collapses to "a/b", giving "//a/b".
    return QString(2, separator) + collapsePairs(path.mid(rest), separator);
}

bool FolderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace tablornis
