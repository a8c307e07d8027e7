#pragma once

#include <QString>

// Which command of the plan-menu window a toolbar button or a drop-down item starts, by view.

enum class PlanMenuCommand {
    None,
    Paste,            // paste the cut or copied tablet cell
    OpenTechCard,     // the technology card of the selected dish
    FindDish,         // the selected dish in the dishes reference
    AddDish,
    ChangeRow,        // list view: the record card of the dish row
    ChangeCell,       // tablet view: the dish picker for the cell's dish
    Cut,
    CopyRow,          // list view: a copy of the dish row in the record card
    CopyCell,         // tablet view: mark the cell for a paste
    CopyDay,
    DeleteRows,       // list view: the selected rows of the list with the focus
    DeleteCell,       // tablet view: the dish, meal or day of the cell
    DeleteWholeMenu,
    MoveUp,
    MoveDown,
    ShowList,
    ShowTablet,
    Print,            // the print button's face
    PrintItem,        // an item of the print drop-down
    AnalyseNorms,
    AnalyseEnergy,
    AnalyseRepeats,
    AnalyseProducts,
};

PlanMenuCommand PlanMenuButtonCommand(const QString& key, bool tabletView);
PlanMenuCommand PlanMenuMenuItemCommand(const QString& key);

// Commands that change plan_menu: each first checks the edit lock.
bool ChangesPlanMenu(PlanMenuCommand command);
