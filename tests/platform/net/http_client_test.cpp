/*
 * Checks the HTTP client over real sockets, with the fixture's loopback server answering plain
 * requests and a Python TLS server started for the certificate case. The fixture permits plain
 * HTTP to the loopback address before a test and withdraws the permission afterwards. The cases
 * keep a server's answer, even a 404, apart from a failure to get one, and check that a failed
 * download leaves the existing file as it was.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "tests/platform/net/loopback_http_test.h"

namespace {

// A file that can't be opened reads as empty, so a missing target fails the comparisons below,
// which expect some content.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using HttpClientTest = LoopbackHttpTest;

TEST_F(HttpClientTest, GetReturnsStatusAndBody) {
    // The table is keyed by the path without its query, so the request for "/service/?mode=x"
    // still finds this entry.
    server_.setResponse(QStringLiteral("/service/"), 200, QByteArray("Y|2.0"));
    const net::HttpReply reply = net::HttpGet(server_.url(QStringLiteral("/service/?mode=x")), 5);
    EXPECT_TRUE(reply.answered);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, QByteArray("Y|2.0"));

    // An HTTP error status still counts as an answer: `answered` stays true and only `status`
    // tells the two apart.
    const net::HttpReply missing = net::HttpGet(server_.url(QStringLiteral("/none")), 5);
    EXPECT_TRUE(missing.answered);
    EXPECT_EQ(missing.status, 404);
}

TEST_F(HttpClientTest, AnswerPastItsSizeLimitIsRefused) {
    // 16 << 20 is 16,777,216, so this body is a single byte over 16 MiB.
    server_.setResponse(QStringLiteral("/big"), 200, QByteArray((16 << 20) + 1, 'x'));
    const net::HttpReply reply = net::HttpGet(server_.url(QStringLiteral("/big")), 10);
    EXPECT_FALSE(reply.answered);
    EXPECT_TRUE(reply.body.isEmpty());
    // The Russian word for "more" ties the failure to the size; a timeout or a lost connection
    // must not pass for it.
    EXPECT_TRUE(reply.error.contains(QStringLiteral("больше"))) << reply.error.toStdString();
}

TEST_F(HttpClientTest, PlainHttpIsRefusedOutsideTheLoopbackPermission) {
    net::SetLoopbackHttpAllowed(false);
    // The path is registered, so a 404 can't be what makes the download below fail.
    server_.setResponse(QStringLiteral("/a"), 200, QByteArray("x"));
    const net::HttpReply reply = net::HttpGet(server_.url(QStringLiteral("/a")), 5);
    EXPECT_FALSE(reply.answered);
    EXPECT_FALSE(reply.error.isEmpty());
    // An empty list shows that the refusal came before any complete request reached the server.
    EXPECT_TRUE(server_.requests().isEmpty());
    EXPECT_FALSE(net::DownloadFile(server_.url(QStringLiteral("/a")), scratchPath("a"), 5));
}

TEST_F(HttpClientTest, DownloadReplacesTheFileOnlyWhenItSucceeds) {
    const QString target = scratchPath("tool.bin");
    // The pattern runs through all 256 byte values, zero and line ends included, and repeats every
    // 256 bytes (256 * 7 wraps to 0), so text conversion or a cut at a zero byte would show.
    QByteArray payload(300000, '\0');
    for (int i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<char>(i * 7);
    }
    server_.setResponse(QStringLiteral("/tool.bin"), 200, payload);
    server_.setResponse(QStringLiteral("/gone.bin"), 404, QByteArray("not here"));

    {
        // The inner scope closes the file, which flushes its text to disk before the download and
        // the read that follow.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older file");
    }
    EXPECT_FALSE(net::DownloadFile(server_.url(QStringLiteral("/gone.bin")), target, 5));
    EXPECT_EQ(ReadAll(target), QByteArray("older file"));

    EXPECT_TRUE(net::DownloadFile(server_.url(QStringLiteral("/tool.bin")), target, 5));
    EXPECT_EQ(ReadAll(target), payload);

    // No server on the port: failure, the file stays.
    const QString unreachable = QStringLiteral("http://127.0.0.1:1/tool.bin");
    EXPECT_FALSE(net::DownloadFile(unreachable, target, 5));
    EXPECT_EQ(ReadAll(target), payload);
    // Failed downloads leave no partial files beside the target.
    EXPECT_EQ(QDir(scratchPath(QString())).entryList({QStringLiteral("tool.bin*")}, QDir::Files),
              QStringList{QStringLiteral("tool.bin")});
}

// A TLS server on 127.0.0.1 with a self-signed certificate: the request must be refused for
// the certificate, not for any other reason.
TEST_F(HttpClientTest, HttpsRefusesAnUntrustedCertificate) {
    const QString key = scratchPath("key.pem");
    const QString certificate = scratchPath("cert.pem");
    QProcess openssl;
    // -nodes leaves the key without a passphrase, so the Python server can load it unattended.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate});
    const bool made = openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    if (!made) {
        GTEST_SKIP() << "openssl is not available";
    }
    // The port is printed, and flushed, only once the listener accepts connections, so reading
    // that line is enough to know that a client can connect. A client that breaks off the
    // handshake raises an error which the loop catches.
    const QString script = QStringLiteral(
        "import socket, ssl, sys\n"
        "context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
        "context.load_cert_chain(sys.argv[1], sys.argv[2])\n"
        "listener = socket.create_server(('127.0.0.1', 0))\n"
        "print(listener.getsockname()[1], flush=True)\n"
        "while True:\n"
        "    connection, _ = listener.accept()\n"
        "    try:\n"
        "        with context.wrap_socket(connection, server_side=True) as tls:\n"
        "            tls.recv(4096)\n"
        "            tls.sendall(b'HTTP/1.1 200 OK\\r\\nContent-Length: 2\\r\\n\\r\\nok')\n"
        "    except (ssl.SSLError, OSError):\n"
        "        connection.close()\n");
    QProcess server;
    server.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, certificate, key});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        GTEST_SKIP() << "python3 is not available";
    }
    const int port = server.readLine().trimmed().toInt();
    // Text that isn't a number converts to 0 and stops the test here, before a request is made.
    ASSERT_GT(port, 0);

    const net::HttpReply reply =
        net::HttpGet(QStringLiteral("https://127.0.0.1:%1/").arg(port), 10);
    // The script loops forever, so it has to be killed; doing it before the checks means that no
    // result can leave it running.
    server.kill();
    server.waitForFinished();

    EXPECT_FALSE(reply.answered);
    // Comparing with libcurl's own text for a failed peer verification rules out a refused
    // connection or a timeout as the cause.
    EXPECT_EQ(reply.error, QString::fromUtf8(curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION)));
}

}  // namespace
