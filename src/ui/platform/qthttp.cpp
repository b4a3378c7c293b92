/*
 * Downloads one URL into a file with its own HTTP/1.1 client over a QTcpSocket or QSslSocket,
 * driven by a local event loop. QtHttpClient::get checks the address and runs one Transfer per
 * hop, following redirects only to https and only up to the limit. A Transfer sends a GET with
 * Connection: close, reads the head, then streams the body into a temporary file beside the
 * target. The body ends by length, by chunks or by the close. The file replaces the target only
 * once complete. m_done makes the first end, success or failure, the only one.
 */
#include "ui/platform/qthttp.h"

#include "core/common/fileio.h"
#include "core/common/uniquefd.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <exception>
#include <memory>
#include <unistd.h>

namespace mtl::ui {
namespace {

// Caps both the head buffered before its blank line and a single chunk-control line, so a server
// cannot make either grow without bound.
constexpr qsizetype kHeaderLimit = 64 * 1024;
// After the announced length has arrived, how long to wait for the server to close the
// connection (and for any byte too many that it might still send).
constexpr int kLingerMs = 1000;

// Matches "localhost" in any case or a literal loopback address; no name lookup is done.
bool isLoopback(const QString& host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The system's proxy for `url`, as a socket can use it; plain http through an HTTP proxy is
// asked of the proxy in absolute form instead (see Transfer::start).
QNetworkProxy proxyFor(const QUrl& url)
{
    // Loopback addresses never go through a proxy.
    if (isLoopback(url.host())) return QNetworkProxy(QNetworkProxy::NoProxy);
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    if (proxies.isEmpty()) return QNetworkProxy(QNetworkProxy::NoProxy);
    QNetworkProxy proxy = proxies.first();
    switch (proxy.type()) {
    // A caching HTTP proxy is used as a plain HTTP proxy; any other type, including none, means a
    // direct connection.
    case QNetworkProxy::HttpCachingProxy: proxy.setType(QNetworkProxy::HttpProxy); break;
    case QNetworkProxy::HttpProxy:
    case QNetworkProxy::Socks5Proxy: break;
    default: return QNetworkProxy(QNetworkProxy::NoProxy);
    }
    return proxy;
}

// Accepts only plain decimal digits after trimming. A sign, a list such as "5, 5", inner spaces or
// a value beyond 64 bits gives nullopt.
std::optional<std::uint64_t> parseLength(QByteArrayView text)
{
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// One request over one connection.
class Transfer {
public:
    // m_progress is kept by reference, so the caller's callbacks must outlive the transfer, as
    // they do in get.
    Transfer(const QUrl& url, const std::filesystem::path& target, const HttpProgress& progress,
             const QtHttpClient::Limits& limits)
        : m_url(url), m_target(target), m_progress(progress), m_limits(limits)
    {
    }
    // Signals are cut first so that abort() cannot call back into handlers of an object being
    // destroyed.
    ~Transfer()
    {
        if (m_socket) {
            QObject::disconnect(m_socket.get(), nullptr, nullptr, nullptr);
            m_socket->abort();
        }
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Runs the request to its end. Returns the result, or sets redirect() for a redirect.
    HttpResult run();
    const std::optional<QUrl>& redirect() const { return m_redirect; }

private:
    enum class Body { Length, Chunked, UntilClose };
    // Size reads a hex size line, Data copies chunk bytes, DataEnd expects the empty line after
    // the data, and Trailer reads lines until an empty one.
    enum class Chunk { Size, Data, DataEnd, Trailer };

    void start();
    void onReadable();
    void onClosed();
    void parseHead(QByteArray bytes);
    void beginBody();
    void feed(QByteArrayView bytes);
    void feedChunked(QByteArrayView bytes);
    void write(QByteArrayView bytes);
    void complete();
    void fail(const std::string& why) { failWith(std::make_exception_ptr(HttpError(why + ": " + urlText(m_url)))); }
    void failWith(std::exception_ptr error);
    void finish();
    // Restarted on every read, connect and handshake, so stallMs limits silence, not the whole
    // download.
    void touch() { m_stall.start(m_limits.stallMs); }
    // The announced body is complete: the server now closes, or has sent a byte too many.
    void awaitClose()
    {
        m_stall.stop();
        // Never longer than the stall limit itself.
        m_linger.start(std::min(kLingerMs, m_limits.stallMs));
    }
    static std::string urlText(const QUrl& url) { return url.toString(QUrl::RemoveUserInfo).toStdString(); }

    QUrl m_url;
    std::filesystem::path m_target;
    const HttpProgress& m_progress;
    QtHttpClient::Limits m_limits;

    // May hold a QSslSocket; start() picks the type by scheme.
    std::unique_ptr<QTcpSocket> m_socket;
    QTimer m_stall;
    QTimer m_linger;
    QEventLoop m_loop;
    // Set only by finish(); every handler checks it, so events after the end change nothing.
    bool m_done = false;
    std::exception_ptr m_error;
    std::optional<QUrl> m_redirect;

    // Collects reads until the blank line ends the head; any part received after it is fed as
    // body.
    QByteArray m_head;
    bool m_inBody = false;
    Body m_body = Body::UntilClose;
    Chunk m_chunk = Chunk::Size;
    // Holds a chunk line split across reads until its newline arrives.
    QByteArray m_line;
    std::uint64_t m_chunkLeft = 0;
    HttpResult m_result;

    // Kept open so that creating the temporary file, renaming it and syncing all act on one
    // folder.
    UniqueFd m_folder;
    TempFile m_temp;
};

HttpResult Transfer::run()
{
    m_stall.setSingleShot(true);
    m_linger.setSingleShot(true);
    // Silence for stallMs at any stage fails the transfer.
    QObject::connect(&m_stall, &QTimer::timeout, &m_loop, [this] { fail("Serwer przestał odpowiadać"); });
    // If the server neither closes nor sends more after the announced length, the body is accepted
    // when the linger ends.
    QObject::connect(&m_linger, &QTimer::timeout, &m_loop, [this] { complete(); });
    start();
    // A failure found while starting ends the transfer before the loop would run.
    if (!m_done) m_loop.exec();
    if (!m_done) fail("Pobieranie przerwane");  // the application is quitting
    // Errors, including exceptions thrown by progress callbacks, are rethrown here, outside the
    // event loop.
    if (m_error) std::rethrow_exception(m_error);
    return m_result;
}

void Transfer::start()
{
    const bool secure = m_url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
    const quint16 port = quint16(m_url.port(secure ? 443 : 80));
    const QNetworkProxy proxy = proxyFor(m_url);
    // Plain http through an HTTP proxy goes to the proxy in absolute form; everything else
    // reaches the server itself, through a tunnel or a SOCKS proxy when there is one.
    const bool absoluteForm = !secure && proxy.type() == QNetworkProxy::HttpProxy;

    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) target = "/";
    if (m_url.hasQuery()) target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = '[' + host + ']';
    if (m_url.port() != -1) host += ':' + QByteArray::number(m_url.port());
    // Identity encoding makes the body bytes the file bytes. Connection: close lets the server's
    // close end a body of unknown length.
    QByteArray request = "GET " + (absoluteForm ? m_url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment) : target) +
                         " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: " + kHttpUserAgent +
                         "\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\n";
    // Basic credentials are sent in the request only in absolute form, where the socket talks to
    // the proxy as if it were the server.
    if (absoluteForm && !proxy.user().isEmpty()) {
        const QByteArray credentials = (proxy.user() + u':' + proxy.password()).toUtf8().toBase64();
        request += "Proxy-Authorization: Basic " + credentials + "\r\n";
    }
    request += "\r\n";

    if (secure) {
        if (!QSslSocket::supportsSsl()) return fail("Brak obsługi TLS");
        m_socket = std::make_unique<QSslSocket>();
    } else {
        m_socket = std::make_unique<QTcpSocket>();
    }
    QTcpSocket* socket = m_socket.get();
    // In absolute form the socket connects straight to the proxy, so it must not also be proxied.
    socket->setProxy(absoluteForm ? QNetworkProxy(QNetworkProxy::NoProxy) : proxy);
    QObject::connect(socket, &QIODevice::readyRead, &m_loop, [this] { onReadable(); });
    QObject::connect(socket, &QAbstractSocket::disconnected, &m_loop, [this] { onClosed(); });
    // The server closing is the normal end under Connection: close, so it goes to onClosed like a
    // disconnect.
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &m_loop, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError) onClosed();
        else fail(m_socket->errorString().toStdString());
    });
    touch();
    if (secure) {
        auto* tls = static_cast<QSslSocket*>(socket);
        // The request is written only after the handshake. The lambda keeps its own copy of the
        // request.
        QObject::connect(tls, &QSslSocket::encrypted, &m_loop, [this, tls, request] {
            touch();
            tls->write(request);
        });
        // Certificate or host name errors end the handshake (nothing is ignored).
        tls->connectToHostEncrypted(m_url.host(), port);
    } else {
        QObject::connect(socket, &QAbstractSocket::connected, &m_loop, [this, socket, request] {
            touch();
            socket->write(request);
        });
        if (absoluteForm) socket->connectToHost(proxy.hostName(), proxy.port());
        else socket->connectToHost(m_url.host(), port);
    }
}

void Transfer::onReadable()
{
    if (m_done) return;
    touch();
    const QByteArray bytes = m_socket->readAll();
    // No bytes arrived, so there is nothing to parse or write.
    if (bytes.isEmpty()) return;
    if (m_inBody) feed(bytes);
    else parseHead(bytes);
}

void Transfer::onClosed()
{
    if (m_done) return;
    // Bytes that arrived together with the close are handled first.
    if (m_socket->bytesAvailable() > 0) onReadable();
    if (m_done) return;
    if (!m_inBody) return fail("Serwer zamknął połączenie bez odpowiedzi");
    switch (m_body) {
    case Body::UntilClose: return complete();
    case Body::Length:
        // In Length mode contentLength is always set. Only the exact announced count completes;
        // fewer bytes fail.
        if (m_result.received == *m_result.contentLength) return complete();
        return fail("Połączenie zerwane przed końcem pliku");
    // A chunked body is complete only when its terminating zero chunk and trailer arrive, which
    // would already have set m_done.
    case Body::Chunked: return fail("Połączenie zerwane przed końcem pliku");
    }
}

void Transfer::parseHead(QByteArray bytes)
{
    m_head += bytes;
    for (;;) {
        // Searching the whole accumulated head finds a blank line split across two reads.
        const qsizetype end = m_head.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_head.size() > kHeaderLimit) fail("Za długie nagłówki odpowiedzi");
            return;
        }
        const QByteArray head = m_head.left(end);
        const QByteArray rest = m_head.mid(end + 4);
        const QList<QByteArray> lines = head.split('\n');
        // "HTTP/1.1 404 Not Found" splits to give code 404.
        const QList<QByteArray> status = lines.first().trimmed().split(' ');
        bool ok = false;
        const int code = status.size() >= 2 ? status[1].toInt(&ok) : 0;
        if (!lines.first().startsWith("HTTP/1.") || !ok || code < 100 || code > 999)
            return fail("To nie jest odpowiedź HTTP");
        // Interim answers such as 100 Continue are dropped, and the bytes after them are parsed as
        // the next head.
        if (code >= 100 && code < 200) {  // an interim answer: the real one follows
            m_head = rest;
            continue;
        }
        m_result.status = code;
        bool chunked = false;
        bool lengthSeen = false;
        std::optional<std::uint64_t> length;
        QByteArray location;
        // Lines are split on '\n' and trimmed, which removes the '\r'. Lines without a name before
        // a colon are skipped.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") {
                const auto parsed = parseLength(value);
                // Two different lengths cannot both be true.
                if (lengthSeen && parsed != length) return fail("Sprzeczne długości w odpowiedzi");
                lengthSeen = true;
                length = parsed;
            } else if (name == "transfer-encoding") {
                // Only the last coding counts, so "gzip, chunked" is read as chunked.
                chunked = value.toLower().trimmed().endsWith("chunked");
            } else if (name == "location") {
                location = value;
            }
        }
        const bool redirect = code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
        // A redirect without Location falls through and its body is saved like any other answer,
        // with its status.
        if (redirect && !location.isEmpty()) {
            // A relative Location is resolved against the current URL. finish() without an error
            // lets get follow it.
            m_redirect = m_url.resolved(QUrl::fromEncoded(location));
            return finish();
        }
        // Chunked framing takes precedence over any Content-Length.
        if (chunked) {
            m_body = Body::Chunked;
            length.reset();
        } else if (code == 204 || code == 304) {
            m_body = Body::Length;
            length = 0;
        } else if (length) {
            m_body = Body::Length;
        } else {
            m_body = Body::UntilClose;
        }
        m_result.contentLength = length;
        m_head.clear();
        beginBody();
        if (m_done) return;
        if (!rest.isEmpty()) feed(rest);
        else if (m_body == Body::Length && *length == 0) awaitClose();
        return;
    }
}

void Transfer::beginBody()
{
    m_inBody = true;
    // A known length over the limit fails before any file is created; unknown lengths are checked
    // in write().
    if (m_result.contentLength && *m_result.contentLength > m_limits.bodyBytes)
        return fail("Plik większy niż dopuszczalny");
    const std::string name = m_target.filename().string();
    m_folder = openFolder(m_target.parent_path());
    int error = m_folder ? 0 : errno;
    // For example, "file.zip" gets a temporary ".file.zip.part-..." in the same folder, so the
    // final replace is a rename within one folder.
    if (m_folder) m_temp = TempFile::create(m_folder.get(), "." + name + ".part-", error);
    if (!m_temp.valid())
        return failWith(std::make_exception_ptr(FileError(fileErrorText("Nie można zapisać pliku", m_target, error))));
    // Receives the announced length, or nullopt when unknown. A throw becomes the transfer's
    // error.
    if (m_progress.answered) {
        try {
            m_progress.answered(m_result.contentLength);
        } catch (...) {
            failWith(std::current_exception());
        }
    }
}

void Transfer::feed(QByteArrayView bytes)
{
    if (m_body == Body::Chunked) return feedChunked(bytes);
    // Checked before writing, so a byte beyond the announced length never reaches the file.
    if (m_body == Body::Length && m_result.received + std::uint64_t(bytes.size()) > *m_result.contentLength)
        return fail("Treść dłuższa niż zapowiedziana");
    write(bytes);
    if (m_done) return;
    if (m_body == Body::Length && m_result.received == *m_result.contentLength) awaitClose();
}

void Transfer::feedChunked(QByteArrayView bytes)
{
    // Each pass uses up one control line or part of one chunk's data, until the input is used or
    // the transfer has ended.
    while (!bytes.isEmpty() && !m_done) {
        switch (m_chunk) {
        case Chunk::Size:
        case Chunk::DataEnd:
        case Chunk::Trailer: {
            const qsizetype newline = bytes.indexOf('\n');
            // The newline itself is left out; the trim below removes the '\r'.
            m_line += bytes.first(newline < 0 ? bytes.size() : newline);
            if (m_line.size() > kHeaderLimit) return fail("Błędny podział treści");
            if (newline < 0) return;
            bytes = bytes.sliced(newline + 1);
            const QByteArray line = m_line.trimmed();
            m_line.clear();
            if (m_chunk == Chunk::DataEnd) {
                if (!line.isEmpty()) return fail("Błędny podział treści");
                m_chunk = Chunk::Size;
            } else if (m_chunk == Chunk::Trailer) {
                // Trailer lines are read and ignored until the empty line that ends the body.
                if (line.isEmpty()) return complete();
            } else {
                const qsizetype semicolon = line.indexOf(';');
                // Chunk extensions after ';' are dropped; "1a;x=y" gives a chunk of 26 bytes.
                const QByteArray hex = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
                std::uint64_t size = 0;
                const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), size, 16);
                if (hex.isEmpty() || error != std::errc() || end != hex.data() + hex.size())
                    return fail("Błędny podział treści");
                m_chunkLeft = size;
                m_chunk = size == 0 ? Chunk::Trailer : Chunk::Data;
            }
            break;
        }
        case Chunk::Data: {
            // A chunk may span reads; only its remaining bytes are taken now.
            const qsizetype take = qsizetype(std::min<std::uint64_t>(m_chunkLeft, std::uint64_t(bytes.size())));
            write(bytes.first(take));
            bytes = bytes.sliced(take);
            m_chunkLeft -= std::uint64_t(take);
            if (m_chunkLeft == 0) m_chunk = Chunk::DataEnd;
            break;
        }
        }
    }
}

void Transfer::write(QByteArrayView bytes)
{
    if (bytes.isEmpty()) return;
    // This limit covers chunked and until-close bodies, whose size is not known ahead.
    if (m_result.received + std::uint64_t(bytes.size()) > m_limits.bodyBytes)
        return fail("Plik większy niż dopuszczalny");
    if (const int error = writeAll(m_temp.fd(), std::string_view(bytes.data(), std::size_t(bytes.size()))); error != 0)
        return failWith(std::make_exception_ptr(FileError(fileErrorText("Nie można zapisać pliku", m_target, error))));
    // Counts only bytes actually written to the temporary file.
    m_result.received += std::uint64_t(bytes.size());
    if (m_progress.received) {
        try {
            m_progress.received(m_result.received);
        } catch (...) {
            failWith(std::current_exception());
        }
    }
}

void Transfer::complete()
{
    if (m_done) return;
    // The whole body is there: it takes the real name only now, flushed first so that a
    // crash leaves the old file or the new one.
    int error = ::fsync(m_temp.fd()) == 0 ? 0 : errno;
    // The rename happens in the open folder, by the target's file name.
    if (error == 0) error = m_temp.replace(m_target.filename().string());
    // Syncing the folder makes the rename itself durable.
    if (error == 0) error = syncFolder(m_folder.get());
    if (error != 0)
        return failWith(std::make_exception_ptr(FileError(fileErrorText("Nie można zapisać pliku", m_target, error))));
    finish();
}

void Transfer::failWith(std::exception_ptr error)
{
    if (m_done) return;
    m_error = std::move(error);
    // The partial file is removed and the target is left untouched.
    m_temp.discard();
    finish();
}

void Transfer::finish()
{
    m_done = true;
    m_stall.stop();
    m_linger.stop();
    // Aborting here drops anything the server still sends. The loop is then told to stop, and
    // run() checks m_done in case the loop never started.
    if (m_socket) m_socket->abort();
    m_loop.quit();
}

} // namespace

HttpResult QtHttpClient::get(const std::string& url, const std::filesystem::path& target, const HttpProgress& progress)
{
    // StrictMode refuses malformed input instead of repairing it.
    QUrl current = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    for (int redirects = 0;; ++redirects) {
        const QString scheme = current.scheme().toLower();
        // Checked again on every hop, redirect targets included.
        if (!current.isValid() || current.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
            throw HttpError("Błędny adres: " + url);
        Transfer transfer(current, target, progress, m_limits);
        HttpResult result = transfer.run();
        if (!transfer.redirect()) return result;
        // A redirect may lead to another secure address only, never down to plain http.
        current = *transfer.redirect();
        // Plain http is allowed only as the first address.
        if (current.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0)
            throw HttpError("Przekierowanie na adres bez szyfrowania: " + url);
        // With a limit of 2, two redirects are followed and a third throws.
        if (redirects + 1 > m_limits.redirects) throw HttpError("Za dużo przekierowań: " + url);
    }
}

} // namespace mtl::ui
