// The HTTP client on its own, against a server on 127.0.0.1: what a request carries, how the
// body reaches the file (only whole, under a temporary name until then), the limits, the
// progress reports, redirects and the system proxy.
#include "httptestserver.h"

#include "support/fakes.h"
#include "ui/platform/qthttp.h"

#include <QtTest>

using namespace mtl;
using namespace mtl::test;

namespace {

// The environment's proxy for the length of a test.
class ProxyEnvironment {
public:
    // no_proxy is removed as well, so nothing in the environment exempts a host from the proxy set
    // here.
    explicit ProxyEnvironment(const QByteArray& proxy)
    {
        qputenv("http_proxy", proxy);
        qunsetenv("no_proxy");
    }
    // Only http_proxy is removed again on the way out.
    ~ProxyEnvironment() { qunsetenv("http_proxy"); }
};

// Counts every entry in the folder, so a temporary file left behind shows up as one entry too
// many.
std::size_t entriesIn(const std::filesystem::path& folder)
{
    return std::size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

} // namespace

class QtHttpTest : public QObject {
    Q_OBJECT
private slots:
    void init() { qunsetenv("http_proxy"); }

    // The server answers with status 404 and a 3000-byte body. The client must still write the
    // whole body, report the status without treating it as a failure, call `answered` once with
    // the length, and report rising received totals that end at 3000.
    void requestCarriesTheAgentAndTheBodyArrivesWhole()
    {
        TempDir dir;
        TestHttpServer server;
        const QByteArray body(3000, 'b');
        server.route("/download/plik?x=1", TestHttpServer::ok(body, "404 Not Found"));
        std::vector<std::optional<std::uint64_t>> answered;
        std::vector<std::uint64_t> received;
        HttpProgress progress;
        progress.answered = [&](std::optional<std::uint64_t> length) { answered.push_back(length); };
        progress.received = [&](std::uint64_t bytes) { received.push_back(bytes); };

        ui::QtHttpClient client;
        const HttpResult result =
            client.get(server.base().toStdString() + "/download/plik?x=1", dir.path() / "plik", progress);

        QCOMPARE(result.status, 404);  // reported, not judged
        QCOMPARE(result.contentLength, std::optional<std::uint64_t>(3000));
        QCOMPARE(result.received, std::uint64_t(3000));
        QCOMPARE(readFile(dir.path() / "plik"), body.toStdString());
        QCOMPARE(answered, (std::vector<std::optional<std::uint64_t>>{3000}));
        QVERIFY(!received.empty());
        QCOMPARE(received.back(), std::uint64_t(3000));
        QVERIFY(std::is_sorted(received.begin(), received.end()));
        // One entry means the temporary name was renamed onto "plik" and nothing else is left.
        QCOMPARE(entriesIn(dir.path()), std::size_t(1));

        QCOMPARE(server.requests.size(), std::size_t(1));
        const QByteArray head = server.requests[0].head;
        QVERIFY(head.startsWith("GET /download/plik?x=1 HTTP/1.1\r\n"));
        QVERIFY(head.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n"));
        QVERIFY(head.contains("\r\nUser-Agent: Fast Download\r\n"));
        QVERIFY(head.contains("\r\nConnection: close"));
    }

    void failedFetchLeavesTheOldFileAndNoPart_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("stall mid-body") << 0;
        QTest::newRow("longer than announced") << 1;
        QTest::newRow("shorter than announced") << 2;
        QTest::newRow("over the size limit, unannounced") << 3;
        QTest::newRow("announced over the size limit") << 4;
        QTest::newRow("broken chunks") << 5;
        QTest::newRow("not HTTP") << 6;
        QTest::newRow("no answer, connection open") << 7;
        QTest::newRow("closed without an answer") << 8;
    }
    // Each kind makes the server misbehave differently. Every one must throw HttpError and leave
    // the earlier "stary" file alone with nothing beside it.
    void failedFetchLeavesTheOldFileAndNoPart()
    {
        QFETCH(int, kind);
        TempDir dir;
        TestHttpServer server;
        const QByteArray body(6000, 'n');
        TestHttpServer::Reply reply = TestHttpServer::ok(body);
        switch (kind) {
        // The reply stops after its head plus 2000 body bytes and then holds the connection open.
        case 0: reply.stallAfter = TestHttpServer::headLength(reply) + 2000; break;
        // 5999 is announced but 6000 bytes are sent; the next case announces 6001 for the same
        // 6000.
        case 1: reply = TestHttpServer::announcing(5999, body); break;
        case 2: reply = TestHttpServer::announcing(6001, body); break;
        case 3: reply = TestHttpServer::unannounced(body); break;
        // The body size limit is 5000 here, so an announced 5001 is over it although only 10 bytes
        // follow.
        case 4: reply = TestHttpServer::announcing(5001, QByteArray(10, 'n')); break;
        // "zz" is not a hexadecimal chunk size.
        case 5: reply = {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n0\r\n\r\n"}; break;
        case 6: reply = {"SSH-2.0-OpenSSH\r\n\r\n"}; break;
        // With stallAfter 0 nothing is sent, but the connection stays open.
        case 7: reply.stallAfter = 0; break;
        case 8: reply = {QByteArray()}; break;
        }
        server.route("/f", reply);
        writeFile(dir.path() / "f", "stary");
        // The size limit is lowered where it is the point of the case.
        ui::QtHttpClient client(ui::QtHttpClient::Limits{1000, kind == 3 || kind == 4 ? 5000 : kHttpBodyLimit, 5});
        QVERIFY_THROWS_EXCEPTION(HttpError, client.get(server.base().toStdString() + "/f", dir.path() / "f", {}));
        QCOMPARE(readFile(dir.path() / "f"), std::string("stary"));
        QCOMPARE(entriesIn(dir.path()), std::size_t(1));
    }

    // `answered` throws when no length is announced, which is the case for an unannounced body.
    // The exception must reach the caller as the same std::runtime_error, and no file, temporary
    // or final, may remain.
    void failureInAProgressReportEndsTheFetchWithIt()
    {
        TempDir dir;
        TestHttpServer server;
        server.route("/f", TestHttpServer::unannounced("abc"));
        HttpProgress progress;
        progress.answered = [](std::optional<std::uint64_t> length) {
            if (!length) throw std::runtime_error("bez długości");
        };
        ui::QtHttpClient client;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 client.get(server.base().toStdString() + "/f", dir.path() / "f", progress));
        QCOMPARE(entriesIn(dir.path()), std::size_t(0));
    }

    void chunkedBodyIsDecoded()
    {
        TempDir dir;
        TestHttpServer server;
        server.route("/f", TestHttpServer::chunked({"Ala ", "ma ", QByteArray(2000, 'k')}));
        ui::QtHttpClient client;
        const HttpResult result = client.get(server.base().toStdString() + "/f", dir.path() / "f", {});
        QCOMPARE(readFile(dir.path() / "f"), "Ala ma " + std::string(2000, 'k'));
        // A chunked answer carries no length, so contentLength stays empty.
        QCOMPARE(result.contentLength, std::nullopt);
    }

    // The redirect points to plain HTTP and must not be followed: one request, an HttpError and no
    // file.
    void redirectIsFollowedOnlyToHttps()
    {
        TempDir dir;
        TestHttpServer server;
        server.route("/a", TestHttpServer::redirect("/b"));
        server.route("/b", TestHttpServer::ok("b"));
        ui::QtHttpClient client;
        QVERIFY_THROWS_EXCEPTION(HttpError, client.get(server.base().toStdString() + "/a", dir.path() / "f", {}));
        QCOMPARE(server.requests.size(), std::size_t(1));
        QCOMPARE(entriesIn(dir.path()), std::size_t(0));
    }

    void addressesOtherThanHttpAreRefused()
    {
        TempDir dir;
        ui::QtHttpClient client;
        // A different scheme, a file path, an http address with no host and a string that is no
        // address at all must each throw HttpError.
        for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "http:///x", "nie adres"})
            QVERIFY_THROWS_EXCEPTION(HttpError, client.get(url, dir.path() / "f", {}));
    }

    // The .invalid host never resolves, so only the proxy can answer. The route is keyed on the
    // absolute address the proxy is asked for, and the Host header must still name the target
    // host.
    void systemProxyCarriesPlainHttp()
    {
        // The test server stands in for the proxy: it is asked for the absolute address.
        TempDir dir;
        TestHttpServer proxy;
        proxy.route("http://aktualizacje.invalid/download/update.dll", TestHttpServer::ok("przez proxy"));
        ProxyEnvironment environment(proxy.base().toLatin1());
        ui::QtHttpClient client;
        client.get("http://aktualizacje.invalid/download/update.dll", dir.path() / "f", {});
        QCOMPARE(readFile(dir.path() / "f"), std::string("przez proxy"));
        QVERIFY(proxy.requests[0].head.contains("\r\nHost: aktualizacje.invalid\r\n"));
    }

    void ownMachineIsReachedWithoutTheProxy()
    {
        TempDir dir;
        TestHttpServer server;
        server.route("/f", TestHttpServer::ok("wprost"));
        // The proxy points at a closed port, so the fetch can only succeed if the local address
        // bypasses the proxy.
        ProxyEnvironment environment("http://127.0.0.1:" + QByteArray::number(closedPort()));
        ui::QtHttpClient client;
        client.get(server.base().toStdString() + "/f", dir.path() / "f", {});
        QCOMPARE(readFile(dir.path() / "f"), std::string("wprost"));
    }
};

QTEST_MAIN(QtHttpTest)
#include "qthttp_test.moc"
