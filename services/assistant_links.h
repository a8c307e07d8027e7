#pragma once

#include <QString>
#include <QUrl>

// What the assistant window does with a navigation of its page: the page itself is shown once
// and not reloaded, a link naming a command keyword runs that main-menu item, the word
// "Ссылка" thanks the user, and anything else is followed.
namespace services {

enum class AssistantLinkAction {
    ShowPage,      // the first navigation to the assistant page
    Cancel,        // the page again
    RunMenuItem,   // run `menuItem` of the main window
    NoSuchList,    // a keyword naming a list the program does not keep: `message` says so
    ThankYou,      // the thank-you message
    ShowInWindow,  // another local page, shown in the window
    OpenOutside,   // a web address: the desktop's browser
};

struct AssistantLinkDecision {
    AssistantLinkAction action = AssistantLinkAction::Cancel;
    QString menuItem;
    QString message;
};

// `target` is the link's address resolved against the page; `pageFileName` the page's own file
// name ("index.htm"); `pageShown` whether the page has been shown already. The address's last
// path component, percent-decoded, is matched case-sensitively. Keywords act only on local
// addresses: a web address whose last component happens to be a keyword opens outside.
AssistantLinkDecision DecideAssistantLink(const QUrl& target, const QString& pageFileName,
                                          bool pageShown);

// The item a keyword runs: empty for a keyword naming a list the program does not keep
// ("Отделения") and for a word that is no keyword; `isKeyword` says which.
QString MenuItemOfKeyword(const QString& name, bool* isKeyword);

// Every keyword in matching order, for the shipped page's check.
QStringList AssistantKeywords();

}  // namespace services
