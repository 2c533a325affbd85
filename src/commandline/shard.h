#pragma once

#include "convert/file_queue.h"

#include <QString>

#include <optional>
#include <vector>

namespace tablornis {

// One of N disjoint parts of a batch, for N machines that each convert
// their own part of the same paths.
struct Shard {
    int index = 0; // 0 <= index < count
    int count = 1;
};

// "K/N"; none when the text is not that.
std::optional<Shard> parseShard(const QString &text);

// The name that places a file in a part: its path below the folder that
// found it, or its file name when it was named itself. It depends on the
// file alone, not on the other files or on their order.
QString shardName(const BatchFile &file);
// The part that a name falls in: FNV-1a of its UTF-8 bytes, the same on
// every machine and in every build.
int shardOf(const QString &name, int count);

// The files that fall in the part, in their order.
std::vector<BatchFile> filesOfShard(const std::vector<BatchFile> &files, Shard shard);

} // namespace tablornis
