#include "recordcard/card_load_steps.h"

#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/shell_state.h"
#include "common/table_registry.h"
#include "recordcard/card_editing.h"

namespace {

QString N(std::int32_t value) {
    return QString::number(value);
}

void ExactOrIntervalAtLoad(RecordCardState& state) {
    if (state.mode != ref_mode::DishVolumes && state.mode != ref_mode::EnergyDistribution) {
        return;
    }
    bool interval = false;
    if (IsLoaded(state)) {
        const auto status = RecordValue(state, QStringLiteral("status"));
        interval = status && status->toBool();
    }
    ApplyExactOrInterval(state, interval);
}

std::optional<std::int32_t> FrequentId(jet::Database& database, const QString& sql,
                                       const QString& field) {
    const auto value = FirstRowValue(database, sql, field);
    if (!value || value->isNull()) {
        return std::nullopt;
    }
    return value->toInt();
}

// Chooses by id in list row `i` and runs the click handler, as a choice made by code does.
void Preselect(jet::Database& database, RecordCardState& state, int i, std::int32_t id) {
    if (state.has(i) && SelectListById(state.fields[static_cast<std::size_t>(i)], id)) {
        OnListEvent(database, state, i, ListEvent::Click);
    }
}

void NewProductDefaults(jet::Database& database, RecordCardState& state) {
    if (const auto period =
            FrequentId(database,
                       QStringLiteral("select count(id),time_period from products "
                                      "group by time_period order by count(id) desc;"),
                       QStringLiteral("time_period"))) {
        Preselect(database, state, 9, *period);
    }
    if (const auto unit =
            FrequentId(database,
                       QStringLiteral("select count(id),id_ed_izmer from products "
                                      "group by id_ed_izmer order by count(id) desc;"),
                       QStringLiteral("id_ed_izmer"))) {
        Preselect(database, state, 2, *unit);
    }
    Preselect(database, state, 0, state.request.ownerId);
    if (const auto rule =
            FrequentId(database,
                       QStringLiteral("select count(id),rule_okr from products  where "
                                      "not rule_okr is null group by rule_okr order "
                                      "by count(id) desc;"),
                       QStringLiteral("rule_okr"))) {
        Preselect(database, state, 10, *rule);
    }
}

void PrintCardChoices(jet::Database& database, RecordCardState& state) {
    if (PrintChoicePreset == 0) {
        const QString sql = QStringLiteral("select * from inf WHERE idlu=1;");
        const auto all = FirstRowValue(database, sql, QStringLiteral("allPrint"));
        if (all && !all->isNull()) {
            const int i = all->toInt();
            if (state.has(i) &&
                state.fields[static_cast<std::size_t>(i)].row.kind == ControlKind::Check) {
                state.fields[static_cast<std::size_t>(i)].checked = true;
            }
        }
        if (state.mode == ref_mode::PrintParameters) {
            const auto out = FirstRowValue(database, sql, QStringLiteral("out"));
            if (out && !out->isNull()) {
                const int i = out->toInt() + 4;
                if (state.has(i) &&
                    state.fields[static_cast<std::size_t>(i)].row.kind == ControlKind::Check) {
                    state.fields[static_cast<std::size_t>(i)].checked = true;
                }
            }
        }
    }
    state.isModified = true;
    PrintChoicePreset = 0;
}

void SetTitle(jet::Database& database, RecordCardState& state) {
    const int mode = state.mode;
    const auto caption = [](int m) { return RefItemCaption[static_cast<std::size_t>(m)]; };
    switch (mode) {
        case ref_mode::Search:
            state.title = QStringLiteral("Найти: ") + SearchWindowCaption;
            return;
        case ref_mode::RequirementOutputs:
            state.title = LookupValue(database,
                                      QStringLiteral("select * from card_recipes where id=") +
                                          N(ReqCardId) + QStringLiteral(";"),
                                      QStringLiteral("cname"))
                              .toString();
            return;
        case ref_mode::RequirementQuantities:
            state.title =
                QStringLiteral("Продукт: ") +
                LookupValue(database,
                            QStringLiteral("select * from products where id=") + N(ReqProductId) +
                                QStringLiteral(";"),
                            QStringLiteral("pname"))
                    .toString();
            return;
        case ref_mode::PrintParameters:
        case ref_mode::RequirementPrintParameters:
            state.title = caption(ref_mode::PrintParameters);
            return;
        case ref_mode::OutputsCard:
            state.title = QStringLiteral("Выход по категориям блюд");
            return;
        case ref_mode::Organization:
            state.title = caption(ref_mode::Organization) + QStringLiteral(": ") +
                          state.recordNameText;
            return;
        case ref_mode::VitaminJournal:
            state.title = caption(ref_mode::VitaminJournal) + QStringLiteral(": ") +
                          (state.has(2) ? state.fields[2].text : QString());
            return;
        default:
            state.title = caption(mode) + QStringLiteral(": ") +
                          (state.recordId == 0 || state.copy ? QStringLiteral("Новая")
                                                             : state.recordNameText);
            return;
    }
}

}  // namespace

void AfterTheRows(jet::Database& database, RecordCardState& state) {
    const int mode = state.mode;
    const bool isNew = state.recordId == 0;
    ExactOrIntervalAtLoad(state);
    if ((mode == ref_mode::Stock || mode == ref_mode::Receipts) && isNew) {
        RecalcSellByDate(database, state);
    }
    if ((mode == ref_mode::Stock || mode == ref_mode::Receipts || mode == ref_mode::Orders) &&
        isNew) {
        for (int i = 2; i <= 4; ++i) {
            if (state.has(i)) {
                state.fields[static_cast<std::size_t>(i)].text = QStringLiteral("0");
            }
        }
    }
    if (mode == ref_mode::Search && state.has(0)) {
        state.fields[0].text.clear();
        state.okCaption = QStringLiteral("Найти далее");
    }
    if (mode == ref_mode::PlanMenus && isNew && state.has(2)) {
        CardField& group = state.fields[2];
        if (PlanMenuGroupId == -1) {
            if (!group.items.empty()) {
                group.listIndex = 0;
                group.text = group.items.front().text;
            }
        } else {
            const QString tag = group.tag;
            SelectListById(group, PlanMenuGroupId);
            group.tag = tag;
        }
    }
    // The dish category the card's dish lists keep.
    if (mode == ref_mode::PlanMenus && state.recordId != 0 && state.has(2)) {
        ListMealTypeId = state.fields[2].selectedId().value_or(ListMealTypeId);
    } else if (mode == ref_mode::DayMenus && MenuTypeStatus == 1 && state.has(0)) {
        ListMealTypeId = state.fields[0].selectedId().value_or(ListMealTypeId);
    } else {
        ListMealTypeId = -1;
    }
    if (mode == ref_mode::PrintParameters || mode == ref_mode::RequirementPrintParameters) {
        PrintCardChoices(database, state);
    }
    if (mode == ref_mode::Products && isNew) {
        NewProductDefaults(database, state);
    }
    if (mode == ref_mode::Norms) {
        if (isNew) {
            Preselect(database, state, 0, state.request.ownerId);
            if (state.has(1)) {
                SelectListByText(state.fields[1], CardGroupName);
            }
        } else if (state.has(1)) {
            state.loadedGroupIndex = state.fields[1].listIndex;
        }
        ShowGroupNorm(database, state);
    }
    if (mode == ref_mode::Outputs || mode == ref_mode::PlanDays) {
        Preselect(database, state, 0, state.request.ownerId);
    }
    if (mode == ref_mode::Stock && isNew) {
        Preselect(database, state, 0, state.request.masterRowId);
        // A new lot goes to the store of the calling window.
        if (state.request.ownerId > 0) {
            Preselect(database, state, 11, state.request.ownerId);
        }
    }
    if (isNew && mode == ref_mode::VitaminContents) {
        Preselect(database, state, 0, state.request.masterRowId);
    }
    if (isNew && mode == ref_mode::Recipes) {
        Preselect(database, state, 1, state.request.masterRowId);
    }
    if (isNew && (mode == ref_mode::Dishes || mode == ref_mode::PlanMenus ||
                  mode == ref_mode::Replacements)) {
        Preselect(database, state, 0, state.request.ownerId);
        Preselect(database, state, 1, state.request.masterRowId);
    }
    if (mode == ref_mode::Recipes && state.has(8)) {
        state.isVariantLine = state.fields[6].checked;
        if (const auto main = state.fields[8].selectedId()) {
            state.loadedMainItemId = *main;
        }
        state.fields[8].enabled = state.fields[7].checked || state.isVariantLine;
    }
    SetTitle(database, state);
}
