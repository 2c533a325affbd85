#include "transfer/file_parts.h"

#include "office/document_calls.h"
#include "office/uno_runtime.h"

#include <com/sun/star/io/XInputStream.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/Exception.hpp>

#include <QFile>
#include <QUrl>

#include <cstring>

namespace tablornis {

using css::uno::Reference;

namespace {

// An entry of the package, read from the office in large pieces (each piece
// is a call), ending at the bound.
class EntryDevice : public QIODevice {
public:
    explicit EntryDevice(Reference<css::io::XInputStream> stream) : m_stream(std::move(stream)) { open(ReadOnly); }
    ~EntryDevice() override { QIODevice::close(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_at == m_piece.getLength()) {
            if (m_read >= FileParts::partBound)
                return -1;
            constexpr sal_Int32 pieceSize = 1 << 20;
            if (m_stream->readBytes(m_piece, pieceSize) == 0)
                return -1;
            m_at = 0;
        }
        const qint64 count = std::min<qint64>(maxSize, m_piece.getLength() - m_at);
        std::memcpy(data, m_piece.getConstArray() + m_at, count);
        m_at += static_cast<sal_Int32>(count);
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    Reference<css::io::XInputStream> m_stream;
    css::uno::Sequence<sal_Int8> m_piece;
    sal_Int32 m_at = 0;
    qint64 m_read = 0;
};

// The flat file, ending at the bound.
class BoundedFile : public QFile {
public:
    using QFile::QFile;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 left = FileParts::partBound - pos();
        return left <= 0 ? -1 : QFile::readData(data, std::min(maxSize, left));
    }
};

bool startsAsZip(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayLiteral("PK\x03\x04");
}

} // namespace

FileParts::FileParts(const Reference<css::uno::XComponentContext> &office, const QString &path) : m_path(path)
{
    if (!startsAsZip(path))
        return;
    try {
        const css::uno::Any url(toOUString(fileUrl(path)));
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
        auto file = std::make_unique<BoundedFile>(m_path);
        if (!name.isEmpty() || !file->open(QIODevice::ReadOnly))
            return nullptr;
        return file;
    }
    const auto entry = toOUString(name);
    if (name.isEmpty() || !m_package->hasByName(entry))
        return nullptr;
    Reference<css::io::XInputStream> stream(m_package->getByName(entry), css::uno::UNO_QUERY);
    if (!stream.is())
        return nullptr;
    return std::make_unique<EntryDevice>(stream);
}

QString FileParts::resolved(const QString &from, const QString &target)
{
    QStringList path;
    if (!target.startsWith(QLatin1Char('/')))
        path = from.split(QLatin1Char('/')).mid(0, from.count(QLatin1Char('/')));
    for (const QString &part : QUrl::fromPercentEncoding(target.toUtf8()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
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
