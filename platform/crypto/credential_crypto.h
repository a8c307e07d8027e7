#pragma once

#include <QString>
#include <optional>

// Authenticated encryption of short secrets under a pass phrase. The key is derived from the
// pass phrase and a random salt with a slow password hash; the text is sealed with
// XChaCha20-Poly1305, so any change to the stored form is detected. The stored form is Base64
// text of salt, nonce and sealed text. An empty text maps to an empty text both ways.
namespace crypto {

// nullopt when the encryption could not be done.
std::optional<QString> Encrypt(const QString& clear, const QString& passPhrase);
// nullopt when the stored form is damaged, altered or sealed under another pass phrase.
std::optional<QString> Decrypt(const QString& stored, const QString& passPhrase);

}  // namespace crypto
