/*
 * Runs a scripted mail server in a child process and hands its results back through files and a
 * pipe. The constructor makes the certificate, starts the script and reads the port it prints; a
 * failure on the way leaves the port at 0. A test checks ready(), sends its letter to port(), and
 * then reads what arrived with letter(). The destructor ends the child process.
 */
#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// An SMTP server over TLS on 127.0.0.1 for tests: python3 with a self-signed certificate made
// by openssl. It takes one letter per connection, answers as its mode says ("ok", "login":
// the login refused, "sender", "rcpt", "data": that step refused), and records the letter
// decoded by Python's own mail parser as JSON: the login, envelope, subject, and each part's
// type, charset, file name and content (Base64). `ready()` is false when python3 or openssl
// is missing; tests then skip.
class LocalSmtpsServer {
public:
    LocalSmtpsServer(const QString& folder, const QString& mode) : folder_(folder) {
        certificate_ = folder + QStringLiteral("/smtp-cert.pem");
        const QString key = folder + QStringLiteral("/smtp-key.pem");
        QProcess openssl;
        // The subjectAltName entry names the IP address, so a client that trusts this certificate
        // can also match it to the host 127.0.0.1. The key has no passphrase, so the script can
        // load it unattended.
        openssl.start(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
             QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
             QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate_});
        // waitForFinished() also returns false when openssl could not be started, so a missing
        // program and a failed run end the same way.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            return;
        }
        // The order of the arguments matters: the script unpacks them as certificate, key, record
        // and mode.
        server_.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(kScript),
                                                  certificate_, key, recordPath(), mode});
        // The script's first output is its port, printed once it is listening, so a client may
        // connect as soon as this line is read.
        if (!server_.waitForStarted() || !server_.waitForReadyRead(10000)) {
            return;
        }
        port_ = server_.readLine().trimmed().toInt();
    }
    ~LocalSmtpsServer() {
        // The script accepts connections in an endless loop and doesn't stop by itself.
        server_.kill();
        server_.waitForFinished();
    }

    bool ready() const { return port_ > 0; }
    int port() const { return port_; }
    QString certificate() const { return certificate_; }
    // The last letter taken; empty when none was.
    QJsonObject letter() const {
        // The script closes this file before it answers "250 queued", so after a successful send
        // the letter is complete. The name is fixed within the folder: servers given the same
        // folder share the record, and a refused letter doesn't clear an earlier one.
        QFile file(recordPath());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    }

private:
    QString recordPath() const { return folder_ + QStringLiteral("/letter.json"); }

    // The login is Base64 of a NUL, the user, a NUL and the password; splitting at NUL and
    // dropping the empty first piece leaves the pair. If AUTH comes without it, the script asks
    // with 334 and reads the next line. The slices drop "MAIL FROM:" (10 characters) and "RCPT
    // TO:" (8), keeping the address and whatever follows. In the data, a line that starts with two
    // dots loses one, undoing SMTP's dot stuffing. Mode "data" refuses after reading the letter
    // but before writing the record.
    static constexpr const char* kScript = R"PY(
import base64, email, email.policy, json, socket, ssl, sys
certificate, key, record, mode = sys.argv[1:5]
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
listener = socket.create_server(('127.0.0.1', 0))
print(listener.getsockname()[1], flush=True)

def serve(tls):
    reader = tls.makefile('rb')
    send = lambda text: tls.sendall(text.encode() + b'\r\n')
    send('220 test')
    seen = {'rcpt': []}
    while True:
        line = reader.readline()
        if not line:
            return
        command = line.decode('latin-1').strip()
        verb = command.split(' ')[0].upper()
        if verb in ('EHLO', 'HELO'):
            tls.sendall(b'250-test\r\n250 AUTH PLAIN LOGIN\r\n')
        elif verb == 'AUTH':
            words = command.split()
            if len(words) < 3:
                send('334 ')
                words.append(reader.readline().strip().decode())
            seen['login'] = base64.b64decode(words[2]).decode('utf-8').split('\0')[1:]
            send('535 denied' if mode == 'login' else '235 ok')
        elif verb == 'MAIL':
            seen['from'] = command[10:]
            send('550 sender refused' if mode == 'sender' else '250 ok')
        elif verb == 'RCPT':
            seen['rcpt'].append(command[8:])
            send('550 no such user' if mode == 'rcpt' else '250 ok')
        elif verb == 'DATA':
            send('354 go on')
            data = b''
            while True:
                part = reader.readline()
                if part in (b'.\r\n', b''):
                    break
                data += part[1:] if part.startswith(b'..') else part
            if mode == 'data':
                send('552 limit exceeded')
                continue
            message = email.message_from_bytes(data, policy=email.policy.default)
            seen['subject'] = str(message['Subject'])
            seen['rawSubject'] = data.split(b'Subject: ')[1].split(b'\r\n')[0].decode('latin-1')
            seen['parts'] = [{
                'type': part.get_content_type(),
                'charset': part.get_content_charset() or '',
                'filename': part.get_filename() or '',
                'content': base64.b64encode(part.get_payload(decode=True) or b'').decode(),
            } for part in message.walk() if not part.is_multipart()]
            with open(record, 'w') as out:
                json.dump(seen, out)
            send('250 queued')
        elif verb == 'QUIT':
            send('221 bye')
            return
        else:
            send('250 ok')

while True:
    connection, _ = listener.accept()
    try:
        with context.wrap_socket(connection, server_side=True) as tls:
            serve(tls)
    except (ssl.SSLError, OSError):
        connection.close()
)PY";

    QString folder_;
    QString certificate_;
    QProcess server_;
    // Stays 0 until the script has reported its port, which is what ready() tests.
    int port_ = 0;
};
