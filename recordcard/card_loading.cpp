#include "recordcard/card_loading.h"

#include <array>

#include "common/ref_mode.h"
#include "common/shell_state.h"
#include "common/skipped_error.h"
#include "platform/settings/settings.h"
#include "recordcard/card_editing.h"
#include "recordcard/card_load_steps.h"
#include "recordcard/record_sql.h"

namespace {

}  // namespace

QString MissingRecordMessage(bool copy) {
    return QStringLiteral("Не найдена ") +
           (copy ? QStringLiteral("копируемая") : QStringLiteral("редактируемая")) +
           QStringLiteral(" запись. Обновите окно (F5), выделите другую строку.");
}

void PlaceFields(RecordCardState& state) {
    // The first column holds row slots 0 to 18; a row that does not fit there, and every row
    // after it, goes to the second column, whose rows scroll with the card.
    constexpr int kFirstColumnSlots = 19;
    int slot = 0;
    int column = 0;
    for (CardField& field : state.fields) {
        const int span = field.row.kind == ControlKind::LongText ? 2 : 1;
        if (column == 0 && slot + span > kFirstColumnSlots) {
            column = 1;
            slot = 0;
        }
        field.slot = slot;
        field.column = column;
        if (column == 0) {
            state.firstColumnDepth = slot + span - 1;
        }
        slot += span;
    }
    state.lastColumn = state.fields.empty() ? 0 : state.fields.back().column;
}

LoadOutcome LoadRecordCard(jet::Database& database, RecordCardState& state) {
    return LoadRecordCard(database, state, RequestFromHandOvers());
}

LoadOutcome LoadRecordCard(jet::Database& database, RecordCardState& state,
                           const RecordCardRequest& request) {
    state.parentRs.Close();
    if (request.action == RecordCardAction::Search) {
        // The search card is kept built for this list until a search of another list.
        LastSearchKind = request.searchedMode.value_or(-1);
    }
    state.request = request;
    state.mode = request.action == RecordCardAction::Search ? ref_mode::Search : request.mode;
    state.recordId = request.action == RecordCardAction::Add ? 0 : request.recordId;
    state.copy = request.copies();
    state.menuTypeStatus = request.menuTypeStatus;
    state.lists = ListQueryContext{};
    state.lists.mealTypeId = -1;
    state.lists.cardId = request.masterRowId;
    state.lists.editedLineId = state.recordId;
    state.lists.copiesLine = state.copy;
    state.lists.searchedMode = request.searchedMode;
    state.today = QDate::currentDate();
    const int mode = state.mode;
    if (mode == ref_mode::Expenses || mode == ref_mode::WriteOffs) {
        state.rowDocumentDate = request.context.documentDate;
    }
    state.isLoading = true;
    state.vitaminAmounts.reset();
    state.vitaminsUnread = false;
    state.result = UnconfirmedResult(request);
    // The save's steps see the row the card opened with until the row is written.
    state.result.savedId = state.recordId;
    state.isModified = state.copy;
    if (state.recordId == 0) {
        state.recipeLineIsComment = false;
    }
    state.recordSql = BuildRecordSql(
        mode == ref_mode::RequirementPrintParameters ? ref_mode::PrintParameters : mode,
        state.recordId, request.context.requirementCell);

    const bool cellTotals =
        (mode == ref_mode::RequirementOutputs || mode == ref_mode::RequirementQuantities) &&
        state.recordId == 0;
    const bool opensRecord =
        mode != ref_mode::Search && mode != ref_mode::OutputsCard && state.recordId >= 1;
    // The print-parameter cards always show the settings row, whose two stored switches they
    // edit.
    const bool printCard =
        mode == ref_mode::PrintParameters || mode == ref_mode::RequirementPrintParameters;
    if (cellTotals || opensRecord || printCard) {
        try {
            state.recordRs = database.OpenRecordset(state.recordSql);
            state.hasRecord = !state.recordRs.EOF_();
        } catch (const jet::Error&) {
            state.hasRecord = false;
        }
        if (opensRecord && !state.hasRecord) {
            state.isLoading = false;
            return LoadOutcome::RecordMissing;
        }
    }

    LayoutContext context;
    context.recordId = state.recordId;
    context.copy = state.copy;
    context.menuTypeStatus = state.menuTypeStatus;
    context.stockWindowLot = request.context.stockWindowLot;
    context.reqProductId = request.context.requirementCell.productId;
    context.workingUser =
        settings::ReadSettingText(QStringLiteral("User"), QStringLiteral("Login"));
    const FieldLayout layout = BuildFieldLayout(database, mode, context);
    state.recipeLineIsCard = layout.recipeLineIsCard;
    state.recipeLineIsComment = layout.recipeLineIsComment;
    if (layout.dishCategoryId) {
        state.lists.mealTypeId = *layout.dishCategoryId;
    }
    state.fields.clear();
    for (const FieldRow& row : layout.rows) {
        CardField field;
        field.row = row;
        state.fields.push_back(field);
    }

    if (state.recordId == 0 && (mode == ref_mode::Products || mode == ref_mode::Outputs)) {
        try {
            state.parentRs = database.OpenRecordset(
                mode == ref_mode::Products
                    ? QStringLiteral("SELECT product_group.* FROM product_group WHERE "
                                     "product_group.id=") +
                          QString::number(state.request.filterId)
                    : QStringLiteral("SELECT card_recipes.* FROM card_recipes WHERE "
                                     "card_recipes.id=") +
                          QString::number(state.request.filterId));
        } catch (const jet::Error& error) {
            // The save finds no parent row.
            LogSkippedError(error);
        }
    }

    for (int i = 0; i < state.fieldCount(); ++i) {
        LoadRow(database, state, i);
    }
    PlaceFields(state);
    AfterTheRows(database, state);
    state.isLoading = false;
    return LoadOutcome::Loaded;
}

std::optional<int> FirstFocusField(const RecordCardState& state) {
    const bool editing = state.recordId != 0 && !state.copy;
    switch (state.mode) {
        case ref_mode::Search:
            return 0;
        case ref_mode::PlanMenus:
            return 3;
        case ref_mode::Recipes:
            if (editing) {
                return state.recipeLineIsCard || state.recipeLineIsComment ? 5 : 4;
            }
            return 3;
        case ref_mode::VitaminContents:
            return editing ? 2 : 1;
        case ref_mode::Norms: {
            // The group name first, then its norm, then the product.
            const int group = state.fieldWith(FieldRole::FreeText);
            const int norm = state.fieldWith(FieldRole::GroupNorm);
            if (group < 0 || norm < 0) {
                return std::nullopt;
            }
            if (state.fields[static_cast<std::size_t>(group)].listIndex < 0) {
                return group;
            }
            return state.fields[static_cast<std::size_t>(norm)].text.isEmpty()
                       ? norm
                       : state.fieldWith(FieldRole::Product);
        }
        case ref_mode::DayMenus:
            if (state.recordId != 0) {
                return 3;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void ComputeReqEaterShares(jet::Database& database, RecordCardState& state) {
    static const char* const kColumns[4] = {"kol", "kolv", "kolN", "kolNv"};
    static const int kBoxes[4] = {1, 2, 4, 5};
    for (auto& shares : state.eaterShares) {
        shares.clear();
    }
    std::array<double, 4> totals{};
    for (int q = 0; q < 4; ++q) {
        totals[static_cast<std::size_t>(q)] =
            state.has(kBoxes[q])
                ? CardNumber(state.fields[static_cast<std::size_t>(kBoxes[q])].text)
                : 0;
    }
    try {
        jet::Recordset rs =
            database.OpenRecordset(RequirementCellRowsSql(state.request.context.requirementCell));
        for (; !rs.EOF_(); rs.MoveNext()) {
            for (std::size_t q = 0; q < 4; ++q) {
                if (totals[q] != 0) {
                    state.eaterShares[q].push_back(jet::RoundHalfEven(
                        rs.value(QString::fromLatin1(kColumns[q])).toDouble() * 100 / totals[q],
                        5));
                }
            }
        }
    } catch (const jet::Error&) {
        for (auto& shares : state.eaterShares) {
            shares.clear();
        }
    }
}
