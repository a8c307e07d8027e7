#pragma once

#include <QString>
#include <QStringList>

// Sending a letter over SMTP with implicit TLS ("smtps://"), the server's certificate and host
// name verified, with basic authentication and MIME attachments. The call blocks until the
// server has taken the letter, refused it, or the time-out.
namespace net {

struct MailServer {
    QString host;
    int port = 465;
    QString user;      // the account, the sending mailbox
    QString password;  // never logged
};

struct Letter {
    QString from;
    QString to;
    QString subject;          // line breaks are dropped; encoded for the header when not ASCII
    QString body;             // plain text, sent in KOI8-R with CR LF line ends
    QStringList attachments;  // file paths, sent in this order under their file names
};

enum class MailStatus {
    Sent,
    NoConnection,          // no connection, name resolution, time-out or TLS failure
    Refused,               // the sender, a recipient or the letter refused
    LoginRefused,          // the account or password refused
    AttachmentUnreadable,  // a file to attach cannot be read
    Failed,                // anything else; `description` says what
};

struct MailResult {
    MailStatus status = MailStatus::Failed;
    QString description;
};

MailResult SendMail(const MailServer& server, const Letter& letter, int timeoutSeconds);

// A subject or file name as header text: itself when ASCII, else UTF-8 encoded words.
QByteArray EncodeHeaderText(const QString& text);

// Tests trust their own server's certificate through this file (PEM); empty: the system's
// certificates only.
void SetTrustedCertificateFile(const QString& path);

}  // namespace net
