/*
 * Sends letters through the mail client to a scripted TLS mail server and compares what the server
 * decoded with what was sent. Tests that need a delivery first make the client trust the server's
 * certificate, and the fixture withdraws that trust at the end. Other cases provoke a refusal, an
 * untrusted or absent server and an unreadable attachment, to pin down the status each gives. The
 * last test checks header encoding alone, without a server.
 */
#include "platform/net/mail.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include "platform/net/koi8r.h"
#include "tests/platform/net/local_smtps_server.h"
#include "tests/support/test_environment.h"

namespace {

class MailTest : public ProgramFolderTest {
protected:
    void TearDown() override {
        // The setting outlives the fixture object, and the untrusted-server test depends on
        // starting without it.
        net::SetTrustedCertificateFile(QString());
        ProgramFolderTest::TearDown();
    }

    QString writeFile(const QString& name, const QByteArray& content) const {
        const QString path = scratchPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // The password isn't ASCII, so a login that arrives intact also shows that it was sent as
    // UTF-8, which is how the script decodes it.
    net::MailServer serverAt(int port) const {
        return {QStringLiteral("127.0.0.1"), port, QStringLiteral("sender@example.org"),
                QStringLiteral("Секрет-42")};
    }
    net::Letter letter() const {
        net::Letter letter;
        letter.from = QStringLiteral("sender@example.org");
        letter.to = QStringLiteral("support@example.org");
        // The line break must not survive into the header, where the rest of the subject would
        // begin a line of its own.
        letter.subject = QStringLiteral("Вопрос\r\nпо «меню»");
        // The bare line feed, the number sign and the long dash each have to change on the way: to
        // CR LF, "N" and "-".
        letter.body = QStringLiteral("Строка 1\nСтрока № 2 — конец");
        return letter;
    }
};

TEST_F(MailTest, LetterArrivesWithItsPartsInOrder) {
    LocalSmtpsServer server(scratchPath(QString()), QStringLiteral("ok"));
    if (!server.ready()) {
        GTEST_SKIP() << "python3 or openssl is not available";
    }
    net::SetTrustedCertificateFile(server.certificate());
    net::Letter sent = letter();
    // One name has spaces and Cyrillic letters, the other no extension; the larger content makes
    // the encoded part run over many lines.
    sent.attachments = {writeFile(QStringLiteral("Отчет за май.txt"), "report"),
                        writeFile(QStringLiteral("logger"), QByteArray(100000, 'x'))};

    const net::MailResult result = net::SendMail(serverAt(server.port()), sent, 20);

    ASSERT_EQ(result.status, net::MailStatus::Sent) << result.description.toStdString();
    const QJsonObject received = server.letter();
    EXPECT_EQ(received[QStringLiteral("login")].toArray(),
              (QJsonArray{QStringLiteral("sender@example.org"), QStringLiteral("Секрет-42")}));
    EXPECT_EQ(received[QStringLiteral("from")].toString(), QStringLiteral("<sender@example.org>"));
    EXPECT_EQ(received[QStringLiteral("rcpt")].toArray(),
              QJsonArray{QStringLiteral("<support@example.org>")});
    EXPECT_EQ(received[QStringLiteral("subject")].toString(), QStringLiteral("Вопроспо «меню»"));
    EXPECT_TRUE(
        received[QStringLiteral("rawSubject")].toString().startsWith(QStringLiteral("=?UTF-8?B?")));
    const QJsonArray parts = received[QStringLiteral("parts")].toArray();
    // The body and two attachments; stopping here on another count keeps the indexes below within
    // the array.
    ASSERT_EQ(parts.size(), 3);
    const auto content = [&](int i) {
        return QByteArray::fromBase64(
            parts[i].toObject()[QStringLiteral("content")].toString().toLatin1());
    };
    EXPECT_EQ(parts[0].toObject()[QStringLiteral("charset")].toString(), QStringLiteral("koi8-r"));
    EXPECT_EQ(content(0), net::ToKoi8r(QStringLiteral("Строка 1\r\nСтрока N 2 - конец")));
    EXPECT_EQ(parts[1].toObject()[QStringLiteral("filename")].toString(),
              QStringLiteral("Отчет за май.txt"));
    EXPECT_EQ(content(1), QByteArray("report"));
    EXPECT_EQ(parts[2].toObject()[QStringLiteral("filename")].toString(), QStringLiteral("logger"));
    EXPECT_EQ(content(2), QByteArray(100000, 'x'));
}

TEST_F(MailTest, EachRefusalHasItsOwnResult) {
    // Only a refused login has a status of its own; a refused sender, recipient or letter shares
    // one.
    const std::pair<const char*, net::MailStatus> cases[] = {
        {"login", net::MailStatus::LoginRefused},
        {"sender", net::MailStatus::Refused},
        {"rcpt", net::MailStatus::Refused},
        {"data", net::MailStatus::Refused},
    };
    for (const auto& [mode, status] : cases) {
        // The mode is fixed when the script starts, so each case needs a new server, with a new
        // certificate to trust.
        LocalSmtpsServer server(scratchPath(QString()), QString::fromLatin1(mode));
        if (!server.ready()) {
            GTEST_SKIP() << "python3 or openssl is not available";
        }
        net::SetTrustedCertificateFile(server.certificate());
        const net::MailResult result = net::SendMail(serverAt(server.port()), letter(), 20);
        EXPECT_EQ(result.status, status) << mode << ": " << result.description.toStdString();
        // The description must not give away the password, whichever step was refused.
        EXPECT_FALSE(result.description.contains(QStringLiteral("Секрет")));
    }
}

TEST_F(MailTest, AnUntrustedServerOrNoServerIsNoConnection) {
    LocalSmtpsServer server(scratchPath(QString()), QStringLiteral("ok"));
    if (!server.ready()) {
        GTEST_SKIP() << "python3 or openssl is not available";
    }
    // No certificate was registered in this test, so the server is running but its self-signed
    // certificate isn't trusted.
    EXPECT_EQ(net::SendMail(serverAt(server.port()), letter(), 20).status,
              net::MailStatus::NoConnection);
    // Shows that the connection ended before a letter was handed over.
    EXPECT_TRUE(server.letter().isEmpty());
    EXPECT_EQ(net::SendMail(serverAt(1), letter(), 20).status, net::MailStatus::NoConnection);
}

TEST_F(MailTest, AnUnreadableAttachmentStopsBeforeConnecting) {
    net::Letter sent = letter();
    sent.attachments = {scratchPath(QStringLiteral("gone.txt"))};
    // Trying port 1 first would give NoConnection, so this status shows that the attachment is
    // read before any connection is made.
    const net::MailResult result = net::SendMail(serverAt(1), sent, 20);
    EXPECT_EQ(result.status, net::MailStatus::AttachmentUnreadable);
    EXPECT_EQ(result.description, sent.attachments.first());
}

TEST(MailHeaderTest, NonAsciiTextBecomesShortEncodedWords) {
    EXPECT_EQ(net::EncodeHeaderText(QStringLiteral("Plain subject")), QByteArray("Plain subject"));
    // 60 Cyrillic letters of 2 bytes and an emoji of 4 make 124 bytes. A word of 75 characters has
    // 63 left after its 12 of framing, room for 60 of Base64 or 45 bytes, so at least three words
    // are needed.
    const QString longText = QString(60, QChar(u'ж')) + QStringLiteral("\U0001F600");
    const QByteArray encoded = net::EncodeHeaderText(longText);
    QString decoded;
    for (const QByteArray& word : encoded.split(' ')) {
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
        EXPECT_LE(word.size(), 75);
        // Skips the 10-character prefix and the 2-character ending. Each word is decoded by
        // itself, so a character split between two words would come out damaged.
        decoded += QString::fromUtf8(QByteArray::fromBase64(word.mid(10, word.size() - 12)));
    }
    EXPECT_EQ(decoded, longText);
}

}  // namespace
