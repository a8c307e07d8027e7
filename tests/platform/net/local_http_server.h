/*
 * Serves canned answers over blocking sockets, one connection at a time. The constructor opens the
 * listener and starts the thread, which reads a request, records its target and sends the stored
 * response; the destructor stops the loop and joins. The response table and the request list are
 * shared between the test's thread and the server's, so both are reached under the mutex.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <mutex>
#include <thread>

// A plain-HTTP server on 127.0.0.1 for tests, answering GET requests from a table of paths on
// a thread of its own (the code under test blocks while it waits for the answer). Unknown
// paths get 404. It records every request target ("/path?query").
class LocalHttpServer {
public:
    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname then reads back which one, for
        // url() to use.
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 8);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the listener, the port and all members, the mutex included, are ready
        // for the thread.
        thread_ = std::thread([this] { Serve(); });
    }

    // On Linux the shutdown wakes a thread blocked in accept(), which then fails and ends Serve().
    // Without it the join could wait forever.
    ~LocalHttpServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }

    void setResponse(const QString& path, int status, const QByteArray& body) {
        std::lock_guard lock(mutex_);
        responses_[path] = {status, body};
    }

    QString url(const QString& pathAndQuery) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(pathAndQuery);
    }

    QStringList requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    struct Response {
        // A lookup that finds no path yields this default, which is how unknown paths get their
        // 404.
        int status = 404;
        QByteArray body;
    };

    void Serve() {
        for (;;) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0) {
                return;  // the listener was shut down
            }
            Answer(connection);
            ::close(connection);
        }
    }

    void Answer(int connection) {
        QByteArray request;
        char buffer[4096];
        // A request may arrive in several pieces, so reading goes on until the blank line that
        // ends the headers. A client that closes early is neither recorded nor answered.
        while (!request.contains("\r\n\r\n")) {
            const ssize_t read = ::recv(connection, buffer, sizeof buffer, 0);
            if (read <= 0) {
                return;
            }
            request.append(buffer, read);
        }
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QString target = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
        Response response;
        {
            std::lock_guard lock(mutex_);
            requests_ << target;
            // Cuts the query off: "/service/?mode=x" is looked up as "/service/", while the
            // recorded target keeps it.
            response = responses_.value(target.section(QLatin1Char('?'), 0, 0));
        }
        const QByteArray head = QStringLiteral(
                                    "HTTP/1.1 %1 X\r\nContent-Length: %2\r\n"
                                    "Connection: close\r\n\r\n")
                                    .arg(response.status)
                                    .arg(response.body.size())
                                    .toLatin1();
        // MSG_NOSIGNAL makes a send to a client that has gone return an error instead of ending
        // the test program with SIGPIPE.
        const QByteArray whole = head + response.body;
        ::send(connection, whole.constData(), static_cast<size_t>(whole.size()), MSG_NOSIGNAL);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    QMap<QString, Response> responses_;
    QStringList requests_;
};
