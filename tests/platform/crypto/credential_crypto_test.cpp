#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/crypto/credential_crypto.h"

namespace {
const QString kPhrase = QStringLiteral("tqzh8pn41bxrju529sycmg");
}

TEST(CredentialCrypto, RoundTripAndEmptyStaysEmpty) {
    for (const QString& clear :
         {QStringLiteral("Пароль 123"), QStringLiteral("x"), QStringLiteral("  spaces kept  ")}) {
        const std::optional<QString> stored = crypto::Encrypt(clear, kPhrase);
        ASSERT_TRUE(stored.has_value());
        EXPECT_NE(*stored, clear);
        EXPECT_EQ(crypto::Decrypt(*stored, kPhrase), clear);
    }
    EXPECT_EQ(crypto::Encrypt(QString(), kPhrase), QString());
    EXPECT_EQ(crypto::Decrypt(QString(), kPhrase), QString());
    // A fresh salt and nonce each time: equal passwords give different stored forms.
    EXPECT_NE(crypto::Encrypt("same", kPhrase), crypto::Encrypt("same", kPhrase));
}

TEST(CredentialCrypto, AlteredOrForeignStoredFormsAreRefused) {
    const QString stored = *crypto::Encrypt(QStringLiteral("secret"), kPhrase);
    QByteArray raw = QByteArray::fromBase64(stored.toLatin1());
    raw[raw.size() - 1] = char(raw[raw.size() - 1] ^ 1);
    const QString tampered = QString::fromLatin1(raw.toBase64());

    EXPECT_EQ(crypto::Decrypt(tampered, kPhrase), std::nullopt);
    EXPECT_EQ(crypto::Decrypt(stored, QStringLiteral("another phrase")), std::nullopt);
    EXPECT_EQ(crypto::Decrypt(QStringLiteral("typed by hand"), kPhrase), std::nullopt);
    EXPECT_EQ(crypto::Decrypt(stored.left(20), kPhrase), std::nullopt);
}
