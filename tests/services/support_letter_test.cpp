/*
 * Tests the parts of a letter to support: checking the sender's address and phone number, building
 * the text, choosing the attachments, remembering the fields and reading the mail server from the
 * settings. The first three tests need only their arguments. The others work in a program folder,
 * where the settings and log files they create decide the result.
 */
#include "services/support_letter.h"

#include <QFile>

#include "common/message_box.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "tests/support/test_environment.h"

namespace {

// Addresses are separated by semicolons and the result is that of the last one; an empty piece
// after a closing semicolon does not count. The reason names the address it is about.
TEST(SupportLetterTest, EmailAddressesAreCheckedLastOneDeciding) {
    struct Case {
        const char* text;
        bool valid;
        const char* reason;
    };
    // Six characters are too few. The part after the last "." may have 2 to 10 characters: "r" is
    // too short, "abcdefghij" with 10 passes and one letter more fails. In "user.mail@ru" the only
    // dot stands before the "@", which counts as no dot.
    const Case cases[] = {
        {"user@mail.ru", true, ""},
        {"  User.Name+tag@Example.COM  ", true, ""},
        {"user@mail.ru;", true, ""},
        {"a@b.ru", false, "a@b.ru: Слишком короткая!"},
        {"иван@mail.ru", false, "иван@mail.ru: Встречаются невалидные символы!"},
        {"user@mail ru", false, "user@mail ru: Встречаются невалидные символы!"},
        {"user.mail@ru", false, "user.mail@ru: Отсутствуют @ или .!"},
        {"usermail.ru", false, "usermail.ru: Отсутствуют @ или .!"},
        {"us@er@mail.ru", false, "us@er@mail.ru: Очень много @!"},
        {".user@mail.ru", false, ".user@mail.ru: Невалидная электронная почта!"},
        {"user@mail.ru.", false, "user@mail.ru.: Невалидная электронная почта!"},
        {"user@mail..ru", false, "user@mail..ru: Невалидная электронная почта!"},
        // One character between "@" and a later "." is enough, whatever it is.
        {"user@.mail.ru", true, ""},
        {"@usermail.ru", false, "@usermail.ru: Невалидная электронная почта!"},
        {"user@mail.r", false, "user@mail.r: Суффикс слишком короткий!"},
        {"user@mail.abcdefghijk", false, "user@mail.abcdefghijk: Суффикс слишком длинный!"},
        {"user@mail.abcdefghij", true, ""},
        // The last address decides.
        {"bad;user@mail.ru", true, ""},
        {"user@mail.ru;bad", false, "bad: Слишком короткая!"},
        {"", false, ": Слишком короткая!"},
    };
    for (const Case& c : cases) {
        // The starting text shows that a valid address clears the reason instead of leaving it
        // untouched.
        QString reason = QStringLiteral("before");
        EXPECT_EQ(services::IsValidEmailAddress(QString::fromUtf8(c.text), &reason), c.valid)
            << c.text;
        EXPECT_EQ(reason, QString::fromUtf8(c.reason)) << c.text;
    }
}

TEST(SupportLetterTest, PhoneNumbersFollowEitherPattern) {
    // Plain digits pass from eight upwards; with the code in brackets the hyphens may be left out.
    // The whole text has to match, so a space at either end is refused here, though an e-mail
    // address may have one.
    const std::pair<const char*, bool> cases[] = {
        {"8(495)123-45-67", true},
        {"84951234567", true},
        {"8(495)1234567", true},
        {"12345678", true},
        {"1234567", false},
        {"+74951234567", false},
        {"8 495 123 45 67", false},
        {" 84951234567", false},
        {"84951234567 ", false},
        {"8(495)(1)123-45-67", false},
        {"8()123-45-67", false},
        {"8495123-4567", false},
        // Digits of other scripts are no digits here.
        {"٨٤٩٥١٢٣٤٥٦٧", false},
        {"1\n84951234567", false},
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(services::IsValidPhoneNumber(QString::fromUtf8(text)), valid) << text;
    }
}

TEST(SupportLetterTest, BodyNamesTheProgramAndEachFieldAsTyped) {
    services::SupportLetterFields fields;
    // The spaces around the name stay, which is why two of them follow the colon in the expected
    // text.
    fields.name = QStringLiteral(" Иванова А.А. ");
    fields.login = QStringLiteral("ivanova");
    fields.contact = QStringLiteral("8(495)123-45-67");
    fields.byPhone = true;
    // The letter's own lines end in CR LF, but the line break inside the message is passed on
    // unchanged.
    fields.message = QStringLiteral("Строка 1\nСтрока 2");
    EXPECT_EQ(services::SupportLetterBody(fields),
              QStringLiteral("Программа: Нутрикон Версии:13.0.8\r\n"
                             "ФИО пользователя:  Иванова А.А. \r\n"
                             "Логин пользователя: ivanova\r\n"
                             "Телефон для обратной связи: 8(495)123-45-67\r\n"
                             "Текст сообщения: \r\n"
                             "Строка 1\nСтрока 2"));
    // Only the label follows this flag. The contact is still a phone number and is put in as it
    // stands.
    fields.byPhone = false;
    EXPECT_TRUE(services::SupportLetterBody(fields).contains(
        QStringLiteral("\r\nЭл. почта для обратной связи: 8(495)")));
}

class SupportLetterFilesTest : public ProgramFolderTest {
protected:
    // Opening for writing is enough to create an empty file; the path is returned so that the call
    // can stand inside an expression.
    QString touch(const QString& path) const {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
};

TEST_F(SupportLetterFilesTest, AttachmentsAreRowsThenTheLogBackupThenTheLog) {
    const QString first = touch(scratchPath(QStringLiteral("a.txt")));
    const QString third = touch(scratchPath(QStringLiteral("c.txt")));
    // The file that does not exist is left out and the others keep their order. No log has been
    // created yet, so nothing follows them.
    EXPECT_EQ(
        services::SupportLetterAttachments({first, scratchPath(QStringLiteral("gone.txt")), third}),
        (QStringList{first, third}));
    const QString log = touch(settings::ProgramPath(QStringLiteral("logger")));
    const QString backup = touch(settings::ProgramPath(QStringLiteral("logger_backup")));
    // Empty rows add nothing. The backup comes before the log although it was created second, so
    // the order is not that of creation.
    EXPECT_EQ(services::SupportLetterAttachments({QString(), QString(), QString()}),
              (QStringList{backup, log}));
}

TEST_F(SupportLetterFilesTest, RememberedValuesTakeTheWebLoginByDefault) {
    // This login is a fallback: it is used while no login for the letter has been kept, and "own"
    // replaces it below.
    settings::WriteSetting(QString::fromLatin1(settings::kSettingsSection), QStringLiteral("Логин"),
                           QStringLiteral("web-login"));
    services::SupportLetterFields kept = services::RememberedLetterFields();
    EXPECT_EQ(kept.login, QStringLiteral("web-login"));
    EXPECT_FALSE(kept.byPhone);

    kept.name = QStringLiteral("Петров");
    kept.login = QStringLiteral("own");
    kept.contact = QStringLiteral("12345678");
    kept.byPhone = true;
    services::RememberLetterFields(kept);
    const services::SupportLetterFields again = services::RememberedLetterFields();
    EXPECT_EQ(again.name, QStringLiteral("Петров"));
    EXPECT_EQ(again.login, QStringLiteral("own"));
    EXPECT_EQ(again.contact, QStringLiteral("12345678"));
    EXPECT_TRUE(again.byPhone);
}

TEST_F(SupportLetterFilesTest, EachMissingMailSettingIsNamed) {
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scoped(presenter);
    // Only the server is named, because the port has a default. In the second call the server is
    // set but "smtp" is no number, so the port is named instead.
    EXPECT_FALSE(services::SupportMailRouteFromSettings());
    settings::WriteSetting(QString::fromLatin1(settings::kSettingsSection),
                           QStringLiteral("SmtpServer"), QStringLiteral("mail.example.org"));
    settings::WriteSetting(QString::fromLatin1(settings::kSettingsSection),
                           QStringLiteral("SmtpPort"), QStringLiteral("smtp"));
    EXPECT_FALSE(services::SupportMailRouteFromSettings());
    EXPECT_EQ(
        presenter.texts(),
        (QStringList{QStringLiteral("Не задан параметр \"SmtpServer\" в настройках программы."),
                     QStringLiteral("Не задан параметр \"SmtpPort\" в настройках программы.")}));
}

}  // namespace
