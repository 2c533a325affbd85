/*
 * Opens the parts of a possibly zipped file, each within a size bound. The constructor checks the
 * zip signature and asks the office for a ZipFileAccess on the file's URL; if either fails, the
 * object holds no package and open serves only the whole file. open reads a package entry in
 * pieces of 1 MiB into a memory buffer and gives nothing once the entry passes partBound. resolved
 * turns a link between entries into a path inside the package.
 */
#include "transfer/file_parts.h"

#include "office/document_calls.h"
#include "office/uno_runtime.h"

#include <com/sun/star/io/XInputStream.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/Exception.hpp>

#include <QBuffer>
#include <QFile>
#include <QUrl>

namespace tablornis {

using css::uno::Reference;

namespace {

bool startsAsZip(const QString &path)
{
    QFile file(path);
    // A file shorter than four bytes, or one that cannot be opened, counts as no zip.
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayLiteral("PK\x03\x04");
}

} // namespace

FileParts::FileParts(const Reference<css::uno::XComponentContext> &office, const QString &path) : m_path(path)
{
    if (!startsAsZip(path))
        return;
    try {
        const css::uno::Any url(toOUString(fileUrl(path)));
        // UNO_QUERY leaves m_package empty when the service does not offer XNameAccess, which is
        // then treated as no package.
        m_package.set(office->getServiceManager()->createInstanceWithArgumentsAndContext(
                          "com.sun.star.packages.zip.ZipFileAccess", {&url, 1}, office),
                      css::uno::UNO_QUERY);
    } catch (const css::uno::Exception &) {
        // not a package the office can read: no parts
    }
}

std::unique_ptr<QIODevice> FileParts::open(const QString &name) const
{
    if (!m_package.is()) {
        // A flat file past the bound gives nothing, as a package's entry does.
        auto file = std::make_unique<QFile>(m_path);
        // Without a package only the empty name opens anything, and the file's size is checked
        // against the bound before any byte is read.
        if (!name.isEmpty() || !file->open(QIODevice::ReadOnly) || file->size() > partBound)
            return nullptr;
        return file;
    }
    const auto entry = toOUString(name);
    // Inside a package an empty name gives nothing; the whole file is served only for flat files.
    if (name.isEmpty())
        return nullptr;
    // Read from the office in large pieces, each a call. An entry that cannot
    // be read (damaged, encrypted) gives nothing: the office's results stand.
    QByteArray bytes;
    try {
        if (!m_package->hasByName(entry))
            return nullptr;
        Reference<css::io::XInputStream> stream(m_package->getByName(entry), css::uno::UNO_QUERY);
        if (!stream.is())
            return nullptr;
        css::uno::Sequence<sal_Int8> piece;
        while (stream->readBytes(piece, 1 << 20) > 0) {
            // Checked before appending, so bytes never exceeds partBound; an entry of exactly
            // partBound bytes is kept.
            if (bytes.size() + piece.getLength() > partBound)
                return nullptr;
            bytes.append(reinterpret_cast<const char *>(piece.getConstArray()), piece.getLength());
        }
    } catch (const css::uno::Exception &) {
        return nullptr;
    }
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

QString FileParts::resolved(const QString &from, const QString &target)
{
    QStringList path;
    if (!target.startsWith(QLatin1Char('/')))
        path = from.split(QLatin1Char('/')).mid(0, from.count(QLatin1Char('/')));
    // The target is percent-decoded before it is split; SkipEmptyParts drops the empty piece of a
    // leading or doubled slash.
    for (const QString &part : QUrl::fromPercentEncoding(target.toUtf8()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            // A ".." above the root gives the empty result the header describes.
            if (path.isEmpty())
                return {};
            path.removeLast();
        } else if (part != QLatin1String(".")) {
            path << part;
        }
    }
    return path.join(QLatin1Char('/'));
}

} // namespace tablornis
