#pragma once

#include <QString>
#include <functional>

// Commands of the main window's menus and toolbars that other parts of the program serve:
// printouts, plan-menu analyses, the search card, outside services. Each part registers its
// command under the name the main window runs it by; a command nobody has registered does
// nothing.
//
// Printouts are registered under their captions, the plan-menu analyses and outside services
// under the menu item's name ("mnuPM", "mnuTPemail", ...), the record card as "frmSD1" (shown
// modally for RefKind and CurrentRecordId) and its search role as "frmSD1.Search"; the main
// window's load runs "ReplaceUpdaterFromWinSys", the letter command "СоздатьПисьмо".
using MenuCommand = std::function<void(int argument)>;

// What `argument` carries: flags the menu passes.
namespace menu_argument {
inline constexpr int kExpense = 1;      // cumulative statements: expense, otherwise receipts
inline constexpr int kBrutto = 1;       // ration control and composition reports: brutto
inline constexpr int kRecentNorms = 2;  // the layout of the norms editions 3 and 4
inline constexpr int kRebuild = 1;      // search card: built afresh for another list
// The repeated-dish analysis ("mnuPMPovtor") takes the plan-menu row it leaves out (0: none).
}  // namespace menu_argument

void RegisterMenuCommand(const QString& name, MenuCommand command);
// Runs the command registered under `name` (a failure it lets through is shown and logged,
// RunGuarded); false when there is none.
bool RunMenuCommand(const QString& name, int argument = 0);
