#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// What the reference window shows per mode around its lists: the toolbar, the print menu,
// the filter frame with its combo and date pickers, and the window's height.

enum class ToolbarItemKind { Button, Separator, DropDown, Placeholder };

struct ToolbarItem {
    QString key;
    ToolbarItemKind kind = ToolbarItemKind::Button;
    QString tooltip;
    // Freedesktop icon name of a button.
    QString icon;
    // Width of a placeholder, twips.
    int widthTwips = 0;
};

// The 43 toolbar items in their order.
const std::vector<ToolbarItem>& ToolbarItems();
// The items shown in `mode`, in toolbar order; every other item is hidden.
QStringList ShownToolbarKeys(int mode);
// Tooltips that `mode` gives instead of the table's.
std::vector<std::pair<QString, QString>> ToolbarTooltipOverrides(int mode);
// A placeholder's width in `mode`, twips.
int PlaceholderTwips(const QString& key, int mode);

// The entries of the print drop-down, in order (the last one a separator without a key).
struct PrintMenuEntry {
    QString key;
    QString text;
};
const std::vector<PrintMenuEntry>& PrintMenuEntries();
// The print-menu entries `mode` shows.
QStringList ShownPrintEntries(int mode);

// Left edge of the filter frame in twips, or none when the frame is hidden.
std::optional<int> FilterFrameLeftTwips(int mode);
// Width of the filter frame, twips.
int FilterFrameWidthTwips(int mode);
// Width of the filter combo, twips.
int FilterComboTwips(int mode);
// The window's height, twips; 0 keeps the default.
int WindowHeightTwips(int mode);

// What the filter combo lists in a mode: a choice-list kind and the combo's tooltip.
struct FilterList {
    int listKind = 0;
    QString tooltip;
};
// The filter list of `mode`; none hides the combo. Mode 43 hides it after the restore.
std::optional<FilterList> FilterListOf(int mode);

enum class PeriodPickers { Hidden, Period, StartOnly };
PeriodPickers PeriodPickersOf(int mode);
