#include "commandline/command_fixture.h"
#include "office/document_calls.h"
#include "support/reaching_workbooks.h"
#include "transfer/linked_pictures.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XShapes.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace tablornis;
using namespace tablornis::testing;

namespace {

// What the test's web server answers to every request.
const QString answer = QStringLiteral("answered-by-the-server");

// A web server on a free loopback port that counts the connections made to
// it and answers each with the same small document.
class CountingServer {
public:
    CountingServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_socket, 16) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~CountingServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }

    int port() const { return m_port; }
    int connections() const { return m_connections; }

private:
    void serve()
    {
        const QByteArray reply = "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<a>" + answer.toUtf8() + "</a>";
        while (!m_stop) {
            pollfd waiting{m_socket, POLLIN, 0};
            if (::poll(&waiting, 1, 100) != 1)
                continue;
            const int client = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            ++m_connections;
            char request[4096];
            [[maybe_unused]] const ssize_t read = ::recv(client, request, sizeof request, 0);
            [[maybe_unused]] const ssize_t sent = ::send(client, reply.constData(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic_int m_connections = 0;
    std::atomic_bool m_stop = false;
    std::thread m_thread;
};

// Every opening of the files, by any process, as inotify tells it.
class OpenWatch {
public:
    explicit OpenWatch(const QStringList &files) : m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString &file : files)
            m_watches += ::inotify_add_watch(m_inotify, QFile::encodeName(file).constData(), IN_OPEN | IN_ACCESS) >= 0;
    }
    ~OpenWatch() { ::close(m_inotify); }

    int watched() const { return m_watches; }
    // The openings and readings since the watch began.
    int events() const
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = ::read(m_inotify, buffer, sizeof buffer)) > 0;)
            for (char *at = buffer; at < buffer + length; at += sizeof(inotify_event) + reinterpret_cast<inotify_event *>(at)->len)
                ++count;
        return count;
    }

private:
    int m_inotify;
    int m_watches = 0;
};

int linkedPictures(const css::uno::Reference<css::drawing::XShapes> &shapes)
{
    int count = 0;
    for (sal_Int32 at = 0; at < shapes->getCount(); ++at) {
        const css::uno::Reference<css::beans::XPropertySet> shape(shapes->getByIndex(at), css::uno::UNO_QUERY_THROW);
        if (const css::uno::Reference<css::drawing::XShapes> group(shape, css::uno::UNO_QUERY); group.is()) {
            count += linkedPictures(group);
        } else if (shape->getPropertySetInfo()->hasPropertyByName("Graphic")) {
            const css::uno::Reference<css::beans::XPropertySet> graphic(shape->getPropertyValue("Graphic"), css::uno::UNO_QUERY);
            count += graphic.is() && !graphic->getPropertyValue("OriginURL").get<rtl::OUString>().isEmpty();
        }
    }
    return count;
}

// The linked pictures on the workbook's sheets, in groups too.
int linkedPictures(const css::uno::Reference<css::lang::XComponent> &workbook)
{
    const auto pages = css::uno::Reference<css::drawing::XDrawPagesSupplier>(workbook, css::uno::UNO_QUERY_THROW)->getDrawPages();
    int count = 0;
    for (sal_Int32 index = 0; index < pages->getCount(); ++index)
        count += linkedPictures(css::uno::Reference<css::drawing::XShapes>(pages->getByIndex(index), css::uno::UNO_QUERY_THROW));
    return count;
}

// The workbooks written for the test's own server; what the office shows of
// their sheets is read before the secret files are watched.
class FilesFromOthersTest : public ConvertCommandTest {
protected:
    void SetUp() override
    {
        ConvertCommandTest::SetUp();
        ASSERT_GT(server.port(), 0);
        books = writeReachingWorkbooks(folder(QStringLiteral("books")), server.port());
        ASSERT_EQ(books.linking.size(), 8);
        ASSERT_EQ(books.fetching.size(), 2);
        for (const QString &name : books.linking + books.fetching)
            shown[name] = readWorkbook(sharedOfficeContext(), path(QStringLiteral("books/") + name));
        watch = std::make_unique<OpenWatch>(secretFiles(path(QStringLiteral("books"))));
        ASSERT_EQ(watch->watched(), 4);
    }

    // Converts the files in the mode; checks that nothing was reached and
    // that no document holds the server's answer or a file's text.
    Finished convertWithoutReach(const char *mode, const QStringList &names)
    {
        const QString out = folder(QStringLiteral("out-%1-%2").arg(QLatin1String(mode)).arg(names.size()));
        QStringList arguments{"--jobs", "1", "--mode", mode, "--out", out};
        for (const QString &name : names)
            arguments << path(QStringLiteral("books/") + name);
        const Finished finished = run(arguments);
        EXPECT_EQ(server.connections(), 0) << "after " << mode;
        EXPECT_EQ(watch->events(), 0) << "a secret file was opened in " << mode;
        for (const QString &document : documents(out)) {
            const TextDocumentContent content = readTextDocument(sharedOfficeContext(), out + QLatin1Char('/') + document);
            for (const QString &reached : {answer, secretText}) {
                EXPECT_FALSE(content.bodyText.contains(reached)) << mode << ": " << qPrintable(document);
                for (const auto &row : content.firstTable)
                    for (const QString &cell : row)
                        EXPECT_FALSE(cell.contains(reached)) << mode << ": " << qPrintable(document);
                for (const QByteArray &drawing : content.pictureDrawings)
                    EXPECT_FALSE(drawsText(drawing, reached)) << mode << ": " << qPrintable(document);
            }
            m_contents[mode][document] = content;
        }
        return finished;
    }

    static QString documentOf(const QString &name, const QString &sheet)
    {
        return QStringLiteral("%1_%2.odt").arg(name.section(QLatin1Char('.'), 0, -2), sheet);
    }

    CountingServer server;
    ReachingWorkbooks books;
    std::map<QString, std::vector<SheetTexts>> shown; // what the office shows of each sheet when it opens the file
    std::unique_ptr<OpenWatch> watch;
    std::map<std::string, std::map<QString, TextDocumentContent>> m_contents;
};

// Pictures (in groups too), sheets, areas and objects linked from the web or
// from files are neither fetched nor read in any mode; every document holds
// what the sheet showed (an image's place stays empty), with no report. The
// office would open the file an OLE object links to while it loads the
// workbook: it never sees the folder the workbook comes from.
TEST_F(FilesFromOthersTest, LinkedPicturesSheetsAreasAndObjectsAreReachedInNoMode)
{
    for (const char *mode : {"keep", "plain", "picture"}) {
        const Finished finished = convertWithoutReach(mode, books.linking);
        EXPECT_EQ(finished.status, 0) << mode << ": " << qPrintable(finished.errors);
        for (const QString &name : books.linking) {
            for (const SheetTexts &sheet : shown[name]) {
                const QString document = documentOf(name, sheet.name);
                ASSERT_EQ(m_contents[mode].count(document), 1u) << mode << ": " << qPrintable(document);
                const TextDocumentContent &content = m_contents[mode][document];
                if (QLatin1String(mode) != QLatin1String("picture")) {
                    EXPECT_EQ(content.firstTable, sheet.cells) << mode << ": " << qPrintable(document);
                    continue;
                }
                ASSERT_EQ(content.pictureDrawings.size(), 1u) << qPrintable(document);
                for (const auto &row : sheet.cells)
                    for (const QString &cell : row)
                        EXPECT_TRUE(cell.isEmpty() || drawsText(content.pictureDrawings.front(), cell))
                            << qPrintable(document) << ": " << qPrintable(cell);
            }
        }
    }
}

// A linked picture in a group, or in a group within it, is taken off the
// loaded sheet as one on the sheet is.
TEST_F(FilesFromOthersTest, LinkedPicturesInGroupsAreTakenOffTheLoadedSheet)
{
    const auto workbook = openDocument(sharedOfficeContext(), path(QStringLiteral("books/grouped images.fods")));
    ASSERT_EQ(linkedPictures(workbook), 2);
    dropLinkedPictures(workbook);
    EXPECT_EQ(linkedPictures(workbook), 0);
    closeDocument(workbook, "no workbook.");
}

// Formulas that fetch from the web or read files (WEBSERVICE, FILTERXML, an
// external reference, DDE) fetch and read nothing in any mode, also while
// "Paste As Picture" draws the cells from a copy the office works out again;
// every document says (or draws) the results the file stored, with no report.
TEST_F(FilesFromOthersTest, FormulasThatFetchReachNothingAndKeepTheirStoredResultsInEveryMode)
{
    for (const char *mode : {"keep", "plain", "picture"}) {
        const Finished finished = convertWithoutReach(mode, books.fetching);
        EXPECT_EQ(finished.status, 0) << mode << ": " << qPrintable(finished.errors);
        for (const QString &name : books.fetching) {
            const auto &cells = books.fetchingShows.at(name);
            const QString document = documentOf(name, QStringLiteral("S"));
            ASSERT_EQ(m_contents[mode].count(document), 1u) << mode << ": " << qPrintable(document);
            const TextDocumentContent &content = m_contents[mode][document];
            if (QLatin1String(mode) != QLatin1String("picture")) {
                EXPECT_EQ(content.firstTable, cells) << mode << ": " << qPrintable(name);
                continue;
            }
            ASSERT_EQ(content.pictureDrawings.size(), 1u) << qPrintable(document);
            for (const auto &row : cells)
                for (const QString &cell : row)
                    EXPECT_TRUE(drawsText(content.pictureDrawings.front(), cell)) << qPrintable(name) << ": " << qPrintable(cell);
        }
    }
}

} // namespace
