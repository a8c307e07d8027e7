#include "platform/crypto/password_hash.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace crypto {
namespace {

void InitialiseSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

}  // namespace

static_assert(kPasswordHashLength == crypto_pwhash_STRBYTES - 1);

bool IsPasswordHash(const QString& stored) {
    return stored.startsWith(QStringLiteral(crypto_pwhash_STRPREFIX));
}

QString HashPassword(const QString& password) {
    InitialiseSodium();
    const QByteArray utf8 = password.trimmed().toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("out of memory while hashing the password");
    }
    return QString::fromLatin1(hash);
}

bool PasswordMatches(const QString& stored, const QString& typed) {
    const QString password = typed.trimmed();
    if (!IsPasswordHash(stored)) {
        return stored == password;
    }
    InitialiseSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

}  // namespace crypto
