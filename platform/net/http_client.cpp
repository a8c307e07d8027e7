/*
 * Fetches a web address into memory or into a file, with a size limit and a time limit on each
 * transfer. HttpGet and DownloadFile each fill a Sink with a target and a limit, and PrepareGet
 * checks the address and ties the Sink to a curl handle. During curl_easy_perform curl passes the
 * body to WriteBody piece by piece, so the Sink must outlive the transfer. The switch for plain
 * http on the loopback host is shared by the whole process and read when a request is prepared.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <QSaveFile>
#include <QUrl>
#include <memory>

#include "platform/net/curl_handle.h"

namespace net {
namespace {

using detail::CurlHandle;

bool& LoopbackHttpAllowed() {
    static bool allowed = false;
    return allowed;
}

bool IsLoopback(const QUrl& url) {
    const QString host = url.host();
    return host == QStringLiteral("127.0.0.1") || host == QStringLiteral("::1") ||
           host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0;
}

// The most a body may hold: an answer read into memory, and a downloaded file.
constexpr qint64 kMaxReplyBytes = qint64(16) << 20;
constexpr qint64 kMaxDownloadBytes = qint64(256) << 20;

// Where the body goes: into memory, or into a file only while the status is 200.
struct Sink {
    // Set by PrepareGet, so that WriteBody can ask for the status in the middle of a transfer.
    CURL* handle = nullptr;
    // One of `memory` and `file` is set; WriteBody uses the file only when there is no memory
    // target.
    QByteArray* memory = nullptr;
    QSaveFile* file = nullptr;
    qint64 limit = 0;
    qint64 received = 0;
    bool overLimit = false;
};

// Returning fewer bytes than were given makes curl end the transfer with an error; overLimit tells
// HttpGet that the limit was the cause.
size_t WriteBody(char* data, size_t size, size_t count, void* userData) {
    auto* sink = static_cast<Sink*>(userData);
    const size_t bytes = size * count;
    // A body past its limit ends the transfer: a server cannot fill the memory or the disk.
    if (qint64(bytes) > sink->limit - sink->received) {
        sink->overLimit = true;
        return 0;
    }
    sink->received += qint64(bytes);
    if (sink->memory != nullptr) {
        sink->memory->append(data, static_cast<qsizetype>(bytes));
        return bytes;
    }
    long status = 0;
    curl_easy_getinfo(sink->handle, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        return 0;  // nothing of an error page reaches the file; ends the transfer
    }
    return sink->file->write(data, static_cast<qint64>(bytes)) == static_cast<qint64>(bytes) ? bytes
                                                                                             : 0;
}

CurlHandle PrepareGet(const QString& url, int timeoutSeconds, Sink* sink, QString* error) {
    const QUrl parsed(url);
    const bool plainAllowed = LoopbackHttpAllowed() && IsLoopback(parsed);
    if (parsed.scheme() != QStringLiteral("https") &&
        !(plainAllowed && parsed.scheme() == QStringLiteral("http"))) {
        *error = QStringLiteral("Адрес должен начинаться с https://: ") + url;
        return nullptr;
    }
    CurlHandle handle(curl_easy_init());
    if (!handle) {
        *error = QStringLiteral("Не удалось подготовить запрос");
        return nullptr;
    }
    CURL* curl = handle.get();
    sink->handle = curl;
    const QByteArray encoded = parsed.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, encoded.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, plainAllowed ? "http,https" : "https");
    // A redirect may lead only to https, even when the first address was allowed plain http.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its timeouts, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
    // Refuses a body at once when the server declares its size; the count in WriteBody covers
    // bodies of undeclared size.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink->limit));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, sink);
    return handle;
}

}  // namespace

// `answered` means that a whole reply came, whatever its status: a 404 counts, with its page in
// the body. On failure the part already received is dropped.
HttpReply HttpGet(const QString& url, int timeoutSeconds) {
    HttpReply reply;
    Sink sink;
    sink.memory = &reply.body;
    sink.limit = kMaxReplyBytes;
    CurlHandle handle = PrepareGet(url, timeoutSeconds, &sink, &reply.error);
    if (!handle) {
        return reply;
    }
    const CURLcode result = curl_easy_perform(handle.get());
    if (result != CURLE_OK) {
        reply.error = sink.overLimit || result == CURLE_FILESIZE_EXCEEDED
                          ? QStringLiteral("Ответ сервера больше %1 байт").arg(kMaxReplyBytes)
                          : QString::fromUtf8(curl_easy_strerror(result));
        reply.body.clear();
        return reply;
    }
    reply.answered = true;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

bool DownloadFile(const QString& url, const QString& targetPath, int timeoutSeconds) {
    QSaveFile file(targetPath);
    Sink sink;
    sink.file = &file;
    sink.limit = kMaxDownloadBytes;
    QString error;
    CurlHandle handle = PrepareGet(url, timeoutSeconds, &sink, &error);
    // The address is checked first, so a refused one never opens the file.
    if (!handle || !file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const CURLcode result = curl_easy_perform(handle.get());
    long status = 0;
    curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
    // The status is checked again because an error reply with an empty body gives WriteBody
    // nothing to refuse, and the transfer ends as CURLE_OK.
    if (result != CURLE_OK || status != 200) {
        file.cancelWriting();
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only here, so a failed download
    // leaves an existing file as it was.
    return file.commit();
}

void SetLoopbackHttpAllowed(bool allowed) {
    LoopbackHttpAllowed() = allowed;
}

}  // namespace net
