#include "platform/net/http_client.h"

#include <QDir>
#include <QFile>

#include "tests/platform/net/local_http_server.h"
#include "tests/support/test_environment.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class HttpClientTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        net::SetLoopbackHttpAllowed(true);
    }
    void TearDown() override {
        net::SetLoopbackHttpAllowed(false);
        ProgramFolderTest::TearDown();
    }
    LocalHttpServer server_;
};

TEST_F(HttpClientTest, GetReturnsStatusAndBody) {
    server_.setResponse(QStringLiteral("/service/"), 200, QByteArray("Y|2.0"));
    const net::HttpReply reply = net::HttpGet(server_.url(QStringLiteral("/service/?mode=x")), 5);
    EXPECT_TRUE(reply.answered);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, QByteArray("Y|2.0"));

    const net::HttpReply missing = net::HttpGet(server_.url(QStringLiteral("/none")), 5);
    EXPECT_TRUE(missing.answered);
    EXPECT_EQ(missing.status, 404);
}

TEST_F(HttpClientTest, PlainHttpIsRefusedOutsideTheLoopbackPermission) {
    net::SetLoopbackHttpAllowed(false);
    server_.setResponse(QStringLiteral("/a"), 200, QByteArray("x"));
    const net::HttpReply reply = net::HttpGet(server_.url(QStringLiteral("/a")), 5);
    EXPECT_FALSE(reply.answered);
    EXPECT_FALSE(reply.error.isEmpty());
    EXPECT_TRUE(server_.requests().isEmpty());
    EXPECT_FALSE(net::DownloadFile(server_.url(QStringLiteral("/a")), scratchPath("a"), 5));
}

TEST_F(HttpClientTest, DownloadReplacesTheFileOnlyWhenItSucceeds) {
    const QString target = scratchPath("tool.bin");
    QByteArray payload(300000, '\0');
    for (int i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<char>(i * 7);
    }
    server_.setResponse(QStringLiteral("/tool.bin"), 200, payload);
    server_.setResponse(QStringLiteral("/gone.bin"), 404, QByteArray("not here"));

    {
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

}  // namespace
