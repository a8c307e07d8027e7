#pragma once

#include <QString>
#include <vector>

// The buttons of the plan-menu window's toolbar in their order, with their first state, and the
// items of its drop-down menus.

enum class PlanMenuButtonKind { Button, Check, DropDown, Separator, Placeholder };

struct PlanMenuToolbarButton {
    QString key;
    PlanMenuButtonKind kind = PlanMenuButtonKind::Button;
    QString icon;
    QString tooltip;
    bool shown = true;
    bool enabled = true;
};

struct PlanMenuToolbarMenuItem {
    QString key;
    QString text;  // "-" for a separator
    bool shown = true;
};

const std::vector<PlanMenuToolbarButton>& PlanMenuToolbarButtons();
// The menu of a drop-down button ("keyFind", "keyAn", "PrintV"); empty for any other key.
std::vector<PlanMenuToolbarMenuItem> PlanMenuButtonMenu(const QString& key);
