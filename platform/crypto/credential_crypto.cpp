#include "platform/crypto/credential_crypto.h"

#include <sodium.h>

#include <QByteArray>
#include <array>

namespace crypto {
namespace {

using Key = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

bool Ready() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

bool DeriveKey(Key& key, const QString& passPhrase, const unsigned char* salt) {
    const QByteArray phrase = passPhrase.toUtf8();
    return crypto_pwhash(key.data(), key.size(), phrase.constData(), phrase.size(), salt,
                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                         crypto_pwhash_ALG_ARGON2ID13) == 0;
}

}  // namespace

std::optional<QString> Encrypt(const QString& clear, const QString& passPhrase) {
    if (clear.isEmpty()) {
        return QString();
    }
    if (!Ready()) {
        return std::nullopt;
    }
    const QByteArray message = clear.toUtf8();
    QByteArray sealed(crypto_pwhash_SALTBYTES + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES +
                          message.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES,
                      '\0');
    auto* salt = reinterpret_cast<unsigned char*>(sealed.data());
    unsigned char* nonce = salt + crypto_pwhash_SALTBYTES;
    unsigned char* cipher = nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    randombytes_buf(salt, crypto_pwhash_SALTBYTES);
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    Key key;
    if (!DeriveKey(key, passPhrase, salt)) {
        return std::nullopt;
    }
    unsigned long long cipherLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        cipher, &cipherLength, reinterpret_cast<const unsigned char*>(message.constData()),
        message.size(), nullptr, 0, nullptr, nonce, key.data());
    sodium_memzero(key.data(), key.size());
    return QString::fromLatin1(sealed.toBase64());
}

std::optional<QString> Decrypt(const QString& stored, const QString& passPhrase) {
    if (stored.isEmpty()) {
        return QString();
    }
    if (!Ready()) {
        return std::nullopt;
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    constexpr qsizetype kOverhead = crypto_pwhash_SALTBYTES +
                                    crypto_aead_xchacha20poly1305_ietf_NPUBBYTES +
                                    crypto_aead_xchacha20poly1305_ietf_ABYTES;
    if (!decoded || decoded.decoded.size() < kOverhead) {
        return std::nullopt;
    }
    const QByteArray& sealed = decoded.decoded;
    const auto* salt = reinterpret_cast<const unsigned char*>(sealed.constData());
    const unsigned char* nonce = salt + crypto_pwhash_SALTBYTES;
    const unsigned char* cipher = nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    const qsizetype cipherLength =
        sealed.size() - crypto_pwhash_SALTBYTES - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    Key key;
    if (!DeriveKey(key, passPhrase, salt)) {
        return std::nullopt;
    }
    QByteArray message(cipherLength - crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
    unsigned long long messageLength = 0;
    const int result = crypto_aead_xchacha20poly1305_ietf_decrypt(
        reinterpret_cast<unsigned char*>(message.data()), &messageLength, nullptr, cipher,
        cipherLength, nullptr, 0, nonce, key.data());
    sodium_memzero(key.data(), key.size());
    if (result != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(message.constData(), qsizetype(messageLength));
}

}  // namespace crypto
