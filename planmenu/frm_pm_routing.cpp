#include "planmenu/frm_pm_routing.h"

#include <QHash>

PlanMenuCommand PlanMenuButtonCommand(const QString& key, bool tabletView) {
    using C = PlanMenuCommand;
    static const QHash<QString, C> common = {
        {QStringLiteral("keyPaste"), C::Paste},      {QStringLiteral("keyFind"), C::OpenTechCard},
        {QStringLiteral("keyAdd"), C::AddDish},      {QStringLiteral("keyCut"), C::Cut},
        {QStringLiteral("keyCopy1"), C::CopyDay},    {QStringLiteral("keyAn"), C::AnalyseNorms},
        {QStringLiteral("keyAnPr"), C::AnalyseEnergy},
        {QStringLiteral("keyAnPrPov"), C::AnalyseRepeats},
        {QStringLiteral("keyDelAll"), C::DeleteWholeMenu}, {QStringLiteral("PrintV"), C::Print},
        {QStringLiteral("keyUp"), C::MoveUp},        {QStringLiteral("keyDown"), C::MoveDown},
        {QStringLiteral("keyTable"), C::ShowList},   {QStringLiteral("keyMap"), C::ShowTablet},
    };
    if (key == QLatin1String("keyEdit")) {
        return tabletView ? C::ChangeCell : C::ChangeRow;
    }
    if (key == QLatin1String("keyCopy")) {
        return tabletView ? C::CopyCell : C::CopyRow;
    }
    if (key == QLatin1String("keyDel")) {
        return tabletView ? C::DeleteCell : C::DeleteRows;
    }
    return common.value(key, C::None);
}

PlanMenuCommand PlanMenuMenuItemCommand(const QString& key) {
    using C = PlanMenuCommand;
    static const QHash<QString, C> items = {
        {QStringLiteral("keyFind1"), C::FindDish},
        {QStringLiteral("keyFindOpen"), C::OpenTechCard},
        {QStringLiteral("keyAnn"), C::AnalyseNorms},
        {QStringLiteral("keyAnProd"), C::AnalyseProducts},
        {QStringLiteral("keyAnPr"), C::AnalyseEnergy},
        {QStringLiteral("keyAnPrPov"), C::AnalyseRepeats},
    };
    for (const char* print : {"keyPrintPMP", "keyPlan", "keyPlanCalcS", "keyPlanCalc", "keypl",
                              "keyplCalcS", "keyplCalc", "keyCard", "keyCalc"}) {
        if (key == QLatin1String(print)) {
            return C::PrintItem;
        }
    }
    return items.value(key, C::None);
}

bool ChangesPlanMenu(PlanMenuCommand command) {
    using C = PlanMenuCommand;
    switch (command) {
        case C::Paste:
        case C::AddDish:
        case C::ChangeRow:
        case C::ChangeCell:
        case C::Cut:
        case C::CopyRow:
        case C::CopyCell:
        case C::CopyDay:
        case C::DeleteRows:
        case C::DeleteCell:
        case C::DeleteWholeMenu:
        case C::MoveUp:
        case C::MoveDown:
            return true;
        default:
            return false;
    }
}
