#pragma once

#include "platform/failure.h"

namespace tablornis {

// A file-system call that failed, with the error number it gave.
class FileSystemFailure : public Failure {
public:
    FileSystemFailure(int errorNumber, const QString &path);
    int errorNumber() const { return m_errorNumber; }
    bool permissionDenied() const;
    bool pathNotFound() const;

private:
    int m_errorNumber;
};

} // namespace tablornis
