#pragma once

#include <QByteArray>
#include <QString>

// Web requests over HTTPS with the server's certificate and host name verified. Redirects are
// followed to HTTPS addresses only. Every call blocks until the answer or the time-out.
namespace net {

struct HttpReply {
    bool answered = false;  // a reply came, whatever its status
    long status = 0;        // HTTP status of the reply
    QByteArray body;
    QString error;  // why no reply came
};

// One GET request; a body past 16 MiB ends it with an error.
HttpReply HttpGet(const QString& url, int timeoutSeconds);

// Fetches `url` into `targetPath`, replacing the file only when the answer is status 200 and
// the body arrived whole and within 256 MiB. Returns whether the file was written.
bool DownloadFile(const QString& url, const QString& targetPath, int timeoutSeconds);

// Lets tests talk plain HTTP to a server on the loopback address; everything else stays HTTPS.
void SetLoopbackHttpAllowed(bool allowed);

}  // namespace net
