/*
 * Builds a letter as a MIME message and hands it to libcurl, which sends it over SMTP inside TLS.
 * SendMail first checks the attachments, then sets up the connection, the envelope, the headers
 * and the parts, and only then runs the transfer. Its result code is reduced to a MailStatus, with
 * libcurl's own text as the description. The certificate file is the one state shared between
 * calls, read anew for each letter.
 */
#include "platform/net/mail.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <memory>

#include "platform/net/curl_handle.h"
#include "platform/net/koi8r.h"

namespace net {
namespace {

using detail::CurlHandle;

QString& TrustedCertificateFile() {
    static QString path;
    return path;
}

struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Encoded words carry at most this many bytes of text each, so a word stays within 75
// characters.
constexpr qsizetype kEncodedWordBytes = 45;

// Every kind of line end is first brought down to a bare LF and then widened, so "a\r\nb\rc"
// becomes "a\r\nb\r\nc". Were CR replaced before the CR LF pairs, each pair would turn into two
// line ends.
QByteArray CrLfLines(const QString& text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    lines.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToKoi8r(lines);
}

QByteArray AngleAddress(const QString& address) {
    return "<" + address.trimmed().toUtf8() + ">";
}

// Groups libcurl's codes by what the caller can act on. A connection that drops while a reply is
// awaited counts as NoConnection, although the server may already have seen part of the letter.
MailStatus StatusOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return MailStatus::Sent;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return MailStatus::NoConnection;
        case CURLE_LOGIN_DENIED:
            return MailStatus::LoginRefused;
        case CURLE_SEND_ERROR:          // MAIL FROM, RCPT TO or DATA refused
        case CURLE_WEIRD_SERVER_REPLY:  // the letter refused after its data
            return MailStatus::Refused;
        case CURLE_READ_ERROR:
            return MailStatus::AttachmentUnreadable;
        default:
            return MailStatus::Failed;
    }
}

}  // namespace

QByteArray EncodeHeaderText(const QString& text) {
    bool ascii = true;
    for (const QChar c : text) {
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    }
    // ASCII text containing "=?" is encoded too, since a mail reader could take it for an encoded
    // word. Control characters also force encoding, so no raw line break reaches a header.
    if (ascii && !text.contains(QStringLiteral("=?"))) {
        return text.toLatin1();
    }
    QByteArray encoded;
    QByteArray word;
    const auto flush = [&] {
        if (!word.isEmpty()) {
            // 45 bytes make 60 base64 characters, 72 with the 12 around them. Readers drop the
            // space between neighbouring encoded words, so the text joins up again without a gap.
            encoded += (encoded.isEmpty() ? "" : " ") + ("=?UTF-8?B?" + word.toBase64() + "?=");
            word.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair stays in one word.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        // Flushing before the character is added keeps its bytes together: after 22 Cyrillic
        // letters (44 bytes) the next would make 46, so it starts a new word.
        if (word.size() + character.size() > kEncodedWordBytes) {
            flush();
        }
        word += character;
        i += length - 1;
    }
    flush();
    return encoded;
}

MailResult SendMail(const MailServer& server, const Letter& letter, int timeoutSeconds) {
    // Opening each file before connecting means an unreadable one stops the letter before anything
    // is sent, with its path as the description. The contents are read only during the transfer,
    // so a later read failure comes back through StatusOf.
    for (const QString& path : letter.attachments) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return {MailStatus::AttachmentUnreadable, path};
        }
    }
    CurlHandle handle(curl_easy_init());
    if (!handle) {
        return {MailStatus::Failed, QStringLiteral("Не удалось подготовить отправку")};
    }
    CURL* curl = handle.get();
    const QByteArray url =
        "smtps://" + server.host.trimmed().toUtf8() + ":" + QByteArray::number(server.port);
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    const QByteArray from = AngleAddress(letter.from);
    const QByteArray caFile = QFile::encodeName(TrustedCertificateFile());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtps");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    }
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=PLAIN");
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The limit covers the whole transfer, attachments included, not just the connecting.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));

    // libcurl keeps only the pointer to this list, as it does for the headers and the MIME parts
    // below, so all three must live until curl_easy_perform returns.
    std::unique_ptr<curl_slist, ListDeleter> recipients(
        curl_slist_append(nullptr, AngleAddress(letter.to).constData()));
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients.get());

    QString subject = letter.subject;
    // With line breaks gone before encoding, an ASCII subject of two lines can still go as plain
    // text: "a\nb" is sent as "ab".
    subject.remove(u'\r').remove(u'\n');
    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const QByteArray& header :
         {"Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
          "From: " + from, "To: " + AngleAddress(letter.to),
          "Subject: " + EncodeHeaderText(subject),
          "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
              server.host.trimmed().toUtf8() + ">"}) {
        // Appending returns the head of the list, so ownership is given up for the call and taken
        // back from its result. The text is copied, so the temporary header may go.
        headers.reset(curl_slist_append(headers.release(), header.constData()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(curl));
    const QByteArray body = CrLfLines(letter.body);
    curl_mimepart* text = curl_mime_addpart(mime.get());
    curl_mime_data(text, body.constData(), static_cast<size_t>(body.size()));
    // The charset named here must match what CrLfLines produces.
    curl_mime_type(text, "text/plain; charset=koi8-r");
    curl_mime_encoder(text, "base64");
    for (const QString& path : letter.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        curl_mime_filedata(part, QFile::encodeName(path).constData());
        // Must follow curl_mime_filedata, which sets the part's name from the path; this replaces
        // it with the encoded one.
        curl_mime_filename(part, EncodeHeaderText(QFileInfo(path).fileName()).constData());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());

    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        return {MailStatus::Sent, {}};
    }
    // The buffer starts out empty, so text in it comes from this transfer; otherwise the general
    // wording for the code is used.
    const QString description = errorText[0] != '\0' ? QString::fromUtf8(errorText)
                                                     : QString::fromUtf8(curl_easy_strerror(code));
    return {StatusOf(code), description};
}

void SetTrustedCertificateFile(const QString& path) {
    TrustedCertificateFile() = path;
}

}  // namespace net
