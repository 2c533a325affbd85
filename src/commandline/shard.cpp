/*
 * Splits a batch across machines. parseShard reads "K/N" and shardName names each file by its
 * subfolder and file name. shardOf hashes that name with 64-bit FNV-1a modulo N, so filesOfShard
 * keeps a file exactly when its hash lands on K.
 */
#include "shard.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace tablornis {

std::optional<Shard> parseShard(const QString &text)
{
    // At most nine digits each, so toInt cannot overflow; "3/3" and "0/0" are refused, while "0/3"
    // is accepted.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,9})/(\\d{1,9})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const Shard shard{match.captured(1).toInt(), match.captured(2).toInt()};
    if (shard.count < 1 || shard.index >= shard.count)
        return std::nullopt;
    return shard;
}

QString shardName(const BatchFile &file)
{
    const QString name = QFileInfo(file.path).fileName();
    return file.outputSubfolder.isEmpty() ? name : file.outputSubfolder + QLatin1Char('/') + name;
}

int shardOf(const QString &name, int count)
{
    quint64 hash = 14695981039346656037ULL;
    for (const char byte : name.toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    // count must be at least one, which parseShard ensures.
    return static_cast<int>(hash % static_cast<quint64>(count));
}

std::vector<BatchFile> filesOfShard(const std::vector<BatchFile> &files, Shard shard)
{
    std::vector<BatchFile> part;
    for (const BatchFile &file : files)
        if (shardOf(shardName(file), shard.count) == shard.index)
            part.push_back(file);
    return part;
}

} // namespace tablornis
