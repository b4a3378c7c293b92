// A small HTTP server on 127.0.0.1 for the window tests: each path answers with bytes the test
// gives, sent whole, in two parts with a pause between, or cut off with the connection left
// open (a stall). It runs on the test's own thread, served by whatever event loop runs, the
// client's own included, and records every request it reads.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <map>
#include <vector>

namespace mtl::test {

class TestHttpServer {
public:
    struct Reply {
        QByteArray bytes;     // the whole answer: status line, headers and body
        int stallAfter = -1;  // when set: only this many bytes go out, then nothing, never closed
        int pauseAfter = -1;  // when set: this many bytes, a pause of pauseMs, then the rest
        int pauseMs = 0;
    };
    struct Request {
        QByteArray path;
        QByteArray userAgent;
        QByteArray head;  // the request line and headers as received
    };

    TestHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket] { onReadable(socket); });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    void route(const QByteArray& path, Reply reply) { m_routes[path] = std::move(reply); }

    // A complete answer with its length announced.
    static Reply ok(const QByteArray& body, const QByteArray& status = "200 OK")
    {
        return {"HTTP/1.1 " + status + "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body};
    }
    // An answer without a length: closing the connection ends it.
    static Reply unannounced(const QByteArray& body)
    {
        return {"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n" + body};
    }
    // An answer that announces `announced` bytes and sends `body` whatever its size.
    static Reply announcing(qsizetype announced, const QByteArray& body)
    {
        return {"HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(announced) + "\r\n\r\n" + body};
    }
    static Reply chunked(const QList<QByteArray>& chunks)
    {
        QByteArray bytes = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        for (const QByteArray& chunk : chunks) bytes += QByteArray::number(chunk.size(), 16) + ";x=y\r\n" + chunk + "\r\n";
        return {bytes + "0\r\n\r\n"};
    }
    static Reply redirect(const QByteArray& location)
    {
        return {"HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n"};
    }
    // The bytes up to and including the blank line after the headers.
    static int headLength(const Reply& reply) { return int(reply.bytes.indexOf("\r\n\r\n") + 4); }

    std::vector<Request> requests;

private:
    void onReadable(QTcpSocket* socket)
    {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        Request request;
        request.head = buffer.left(end);
        buffer.clear();
        const QList<QByteArray> lines = request.head.split('\n');
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        if (first.size() >= 2) request.path = first[1];
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith("user-agent:")) request.userAgent = line.mid(11).trimmed();
        }
        requests.push_back(request);
        const auto found = m_routes.find(request.path);
        const Reply reply = found != m_routes.end()
                                ? found->second
                                : ok("<html><body><h1>404 Not Found</h1></body></html>", "404 Not Found");
        send(socket, reply);
    }

    static void send(QTcpSocket* socket, const Reply& reply)
    {
        if (reply.stallAfter >= 0) {
            socket->write(reply.bytes.left(reply.stallAfter));
            return;
        }
        if (reply.pauseAfter >= 0) {
            socket->write(reply.bytes.left(reply.pauseAfter));
            const QPointer<QTcpSocket> guard(socket);
            const QByteArray rest = reply.bytes.mid(reply.pauseAfter);
            QTimer::singleShot(reply.pauseMs, socket, [guard, rest] {
                if (!guard) return;
                guard->write(rest);
                guard->disconnectFromHost();
            });
            return;
        }
        socket->write(reply.bytes);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QByteArray, Reply> m_routes;
    std::map<QTcpSocket*, QByteArray> m_buffers;
};

// A port on 127.0.0.1 where nothing listens (taken and given back at once).
inline quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace mtl::test
