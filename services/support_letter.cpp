#include "services/support_letter.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "common/application_title.h"
#include "common/program_values.h"
#include "common/setting_number.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "services/service_settings.h"

namespace services {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The first failing check's reason for one address (trimmed and lowered), or empty.
QString AddressFault(const QString& address) {
    static const QRegularExpression invalid(QStringLiteral("[^0-9a-z@._+-]"));
    if (address.size() < 7) {
        return QStringLiteral(": Слишком короткая!");
    }
    if (address.contains(invalid)) {
        return QStringLiteral(": Встречаются невалидные символы!");
    }
    const qsizetype at = address.indexOf(u'@');
    if (at < 0 || address.indexOf(u'.', at) < 0) {
        return QStringLiteral(": Отсутствуют @ или .!");
    }
    if (address.count(u'@') >= 2) {
        return QStringLiteral(": Очень много @!");
    }
    // One character or more before the "@", between it and a later ".", and after that ".".
    const qsizetype dot = address.indexOf(u'.', at + 2);
    const bool shaped = at >= 1 && dot > at + 1 && dot < address.size() - 1;
    if (address.endsWith(u'@') || address.endsWith(u'.') || address.startsWith(u'@') ||
        address.startsWith(u'.') || address.contains(QStringLiteral("..")) || !shaped) {
        return QStringLiteral(": Невалидная электронная почта!");
    }
    const qsizetype suffix = address.size() - address.lastIndexOf(u'.') - 1;
    if (suffix > 10) {
        return QStringLiteral(": Суффикс слишком длинный!");
    }
    if (suffix < 2) {
        return QStringLiteral(": Суффикс слишком короткий!");
    }
    return {};
}

QString UserKey(const char* key) {
    return QString::fromLatin1(key);
}

QString UserSection() {
    return QString::fromLatin1(settings::kUserSection);
}

}  // namespace

bool IsValidEmailAddress(const QString& text, QString* reason) {
    QString list = text;
    if (list.endsWith(u';')) {
        list.chop(1);
    }
    bool valid = false;
    for (const QString& part : list.split(u';')) {
        const QString address = part.trimmed().toLower();
        const QString fault = AddressFault(address);
        valid = fault.isEmpty();
        *reason = valid ? QString() : address + fault;
    }
    return valid;
}

bool IsValidPhoneNumber(const QString& text) {
    static const QRegularExpression dashed(
        QStringLiteral(R"(\A[0-9]+(\([0-9]+\))?[0-9]{3}-[0-9]{2}-[0-9]{2}\z)"));
    static const QRegularExpression plain(
        QStringLiteral(R"(\A[0-9]+(\([0-9]+\))?[0-9]{3}[0-9]{2}[0-9]{2}\z)"));
    return dashed.match(text).hasMatch() || plain.match(text).hasMatch();
}

QString SupportLetterBody(const SupportLetterFields& fields) {
    return QStringLiteral("Программа: ") + kApplicationTitle + QStringLiteral(" Версии:") +
           ProgramVersionText() + kCrLf + QStringLiteral("ФИО пользователя: ") + fields.name +
           kCrLf + QStringLiteral("Логин пользователя: ") + fields.login + kCrLf +
           (fields.byPhone ? QStringLiteral("Телефон для обратной связи: ")
                           : QStringLiteral("Эл. почта для обратной связи: ")) +
           fields.contact + kCrLf + QStringLiteral("Текст сообщения: ") + kCrLf + fields.message;
}

QStringList SupportLetterAttachments(const QStringList& rowPaths) {
    QStringList files;
    for (const QString& path : rowPaths) {
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            files.append(path);
        }
    }
    for (const char* log : {"logger_backup", "logger"}) {
        const QString path = settings::ProgramPath(QString::fromLatin1(log));
        if (QFileInfo(path).isFile()) {
            files.append(path);
        }
    }
    return files;
}

SupportLetterFields RememberedLetterFields() {
    SupportLetterFields fields;
    fields.name = settings::ReadSettingText(UserSection(), UserKey("mailTPNaim"));
    fields.contact = settings::ReadSettingText(UserSection(), UserKey("mailTPmail"));
    fields.login = settings::ReadSettingText(
        UserSection(), UserKey("mailTPlogin"),
        settings::ReadSettingText(QString::fromLatin1(settings::kSettingsSection),
                                  QStringLiteral("Логин")));
    fields.byPhone =
        SettingNumber(settings::ReadSettingText(UserSection(), UserKey("mailOrTelTPmail")))
            .value_or(0) != 0;
    return fields;
}

void RememberLetterFields(const SupportLetterFields& fields) {
    settings::WriteSetting(UserSection(), UserKey("mailTPNaim"), fields.name);
    settings::WriteSetting(UserSection(), UserKey("mailTPmail"), fields.contact);
    settings::WriteSetting(UserSection(), UserKey("mailTPlogin"), fields.login);
    settings::WriteSetting(UserSection(), UserKey("mailOrTelTPmail"),
                           fields.byPhone ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<SupportMailRoute> SupportMailRouteFromSettings() {
    SupportMailRoute route;
    route.server.host = SmtpServer();
    route.server.port = SmtpPort();
    route.server.user = SenderMailbox();
    route.server.password = SenderPassword();
    route.from = route.server.user;
    route.to = SupportMailbox();
    const std::pair<QString, const char*> required[] = {
        {route.server.host, kSmtpServerKey},
        {route.server.port > 0 ? QString::number(route.server.port) : QString(), kSmtpPortKey},
        {route.to, kSupportMailboxKey},
        {route.from, kSenderMailboxKey},
        {route.server.password, kSenderPasswordKey},
    };
    for (const auto& [value, key] : required) {
        if (!RequireSetting(value, key)) {
            return std::nullopt;
        }
    }
    return route;
}

LetterOutcomeText DescribeLetterResult(const net::MailResult& result) {
    const QString failed = QStringLiteral("При отправке сообщения произошла ошибка");
    switch (result.status) {
        case net::MailStatus::Sent:
            return {QStringLiteral("Сообщение успешно отправлено. Ждите ответа на указанную вами "
                                   "почту. Срок ответа на обращения составляет от 1 до 3 рабочих "
                                   "дней."),
                    QStringLiteral("Сообщение успешно отправлено"), false, true};
        case net::MailStatus::NoConnection:
            return {QStringLiteral("При отправке сообщения произошла ошибка. Проверьте интернет "
                                   "соединение или повторите попытку позже."),
                    failed, false, false};
        case net::MailStatus::Refused:
            return {QStringLiteral("Превышен лимит отправок сообщений в техническую поддержку. "
                                   "Попробуйте позже."),
                    failed, true, false};
        case net::MailStatus::LoginRefused:
            return {QStringLiteral("SMTP сервер ответил отказом"), failed, true, false};
        case net::MailStatus::AttachmentUnreadable:
            return {
                QStringLiteral("Произошел сбой при отправке. Не удается отправить сообщение, так "
                               "как приложенный файл занят другим процессом."),
                failed, true, false};
        case net::MailStatus::Failed:
            break;
    }
    return {QStringLiteral("При отправке сообщения произошла ошибка: ") + result.description,
            failed, true, false};
}

}  // namespace services
