#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/net/mail.h"

// The letter to technical support: the checks of what the user typed, the letter's text and
// attachments, the values remembered for the next letter, and its sending.
namespace services {

// Each address of a ";"-separated list (one trailing ";" ignored) is trimmed, lowered and
// checked; the last address decides. `reason` is the failing address with the reason, or empty.
bool IsValidEmailAddress(const QString& text, QString* reason);
// Digits, at most one group of digits in brackets, then ddd-dd-dd or ddddddd; the text as
// typed, blanks included.
bool IsValidPhoneNumber(const QString& text);

struct SupportLetterFields {
    QString subject;
    QString name;
    bool byPhone = false;  // the answer by phone, else by e-mail
    QString contact;
    QString login;
    QString message;
};

// "Программа: … Версии:…", the name, login and contact lines, "Текст сообщения: " and the
// message, each field as typed.
QString SupportLetterBody(const SupportLetterFields& fields);
// The rows' files that exist, in row order, then "logger_backup" and "logger" of the program
// folder when they exist.
QStringList SupportLetterAttachments(const QStringList& rowPaths);

// The values kept for the next letter: name, contact, its kind and login (the web login of the
// settings when none is kept).
SupportLetterFields RememberedLetterFields();
void RememberLetterFields(const SupportLetterFields& fields);

// The mail server and mailboxes of the settings; nothing, with the missing setting named to the
// user, when one is not set.
struct SupportMailRoute {
    net::MailServer server;
    QString from;
    QString to;
};
std::optional<SupportMailRoute> SupportMailRouteFromSettings();

// What the user is told of a send's result.
struct LetterOutcomeText {
    QString message;
    QString status;    // the status panel's text
    bool statusFirst;  // the status is set before the message
    bool sent;
};
LetterOutcomeText DescribeLetterResult(const net::MailResult& result);

}  // namespace services
