#pragma once

#include <QString>

namespace tablornis {

// File attribute values as the program compares them.
namespace attribute {
constexpr int readOnly = 1;     // the owner may not write
constexpr int hidden = 2;       // the name starts with "."
constexpr int system = 4;       // never set here
constexpr int directory = 16;
constexpr int archive = 32;     // every regular file
constexpr int reparsePoint = 1024; // a symbolic link
} // namespace attribute

// The attribute value of a path; a symbolic link reports what it points to,
// plus the link bit. Throws a FileSystemFailure when the path cannot be examined.
int FileAttributes(const QString &path);

// Whether the path is the root folder "/".
bool IsRootFolder(const QString &path);

} // namespace tablornis
