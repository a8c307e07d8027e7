#pragma once

#include <QString>

// The outside services' values, kept in the settings (section Settings): the program carries no
// built-in address, mailbox or checksum of its own. One accessor per value, read when used.
namespace services {

inline constexpr const char* kSupportPhoneKey = "SupportPhone";
inline constexpr const char* kSupportEmailKey = "SupportEmail";
inline constexpr const char* kSupportSiteKey = "SupportSite";
inline constexpr const char* kRemoteToolPathKey = "RemoteToolPath";
inline constexpr const char* kRemoteToolUrlKey = "RemoteToolUrl";
inline constexpr const char* kRemoteToolSha256Key = "RemoteToolSha256";
inline constexpr const char* kRemoteToolPageKey = "RemoteToolPage";
inline constexpr const char* kRemoteAccessPageKey = "RemoteAccessPage";
inline constexpr const char* kRemoteHelpPageKey = "RemoteHelpPage";
inline constexpr const char* kSmtpServerKey = "SmtpServer";
inline constexpr const char* kSmtpPortKey = "SmtpPort";
inline constexpr const char* kSupportMailboxKey = "SupportMailbox";
inline constexpr const char* kSenderMailboxKey = "SenderMailbox";
inline constexpr const char* kSenderPasswordKey = "SenderPassword";

QString SupportPhone();
QString SupportEmail();
QString SupportSite();
// The remote-access tool installed on the machine; "/usr/bin/anydesk" unless set.
QString RemoteToolPath();
// Where the tool is downloaded from, and the SHA-256 (hex) the download must have.
QString RemoteToolUrl();
QString RemoteToolSha256();
// The tool's own page, opened when it cannot be downloaded here.
QString RemoteToolPage();
// The page of the other remote-access tool, and the instructions on remote access.
QString RemoteAccessPage();
QString RemoteHelpPage();
QString SmtpServer();
// 465 unless set; a value that is no port number in 1..65535 gives 0.
int SmtpPort();
QString SupportMailbox();
QString SenderMailbox();
// The sender's password, decrypted; empty when none is stored or it cannot be decrypted.
QString SenderPassword();

// "Не задан параметр "<key>" в настройках программы."
QString MissingSettingText(const char* key);
// False, after telling the user which setting is missing, when `value` is empty.
bool RequireSetting(const QString& value, const char* key);

}  // namespace services
