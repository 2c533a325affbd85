#pragma once

#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QIODevice>
#include <QString>

#include <memory>

namespace tablornis {

// The parts of a spreadsheet file as the file holds them: the entries of a
// package (zip), read through the office's own reader, or a flat file whole.
// The file comes from others: a part is read up to a bound, so an archive
// that unpacks without end costs no more than that (an entry is held in
// memory while it is read); and a name is taken only inside the archive.
class FileParts {
public:
    // The most bytes read of one part, unpacked: an entry larger is not read.
    static constexpr qint64 partBound = qint64(256) << 20;

    FileParts(const css::uno::Reference<css::uno::XComponentContext> &office, const QString &path);

    // Whether the file is a package; else it is read whole as one part.
    bool isPackage() const { return m_package.is(); }
    // The part named, or the whole file for an empty name, bounded; null when
    // there is none or it passes the bound.
    std::unique_ptr<QIODevice> open(const QString &name) const;

    // The part `target` names from the part `from`, as a package's links
    // name them (relative to `from`'s folder, or from the root with a leading
    // "/"); empty when it leads out of the package.
    static QString resolved(const QString &from, const QString &target);

private:
    QString m_path;
    css::uno::Reference<css::container::XNameAccess> m_package;
};

} // namespace tablornis
