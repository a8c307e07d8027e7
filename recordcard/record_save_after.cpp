/*
 * Stores the card's open row, then updates the tables that depend on it and passes the results on
 * to the opening window. A save keeps its progress in SaveRun: StoreRowAndFollowUps fills the
 * hand-backs first, since the follow-ups get their ids from savedId and ownerId, then updates the
 * row and runs the work of the mode. AskBeforeWriting must come earlier because the variant
 * relinking uses its answer, and CopyForNewEaterType needs the new row still open. Notices and the
 * recalculation offer are only noted during the writing; AfterCommit shows them and merges the
 * hand-backs into the card's result.
 */
#include <optional>

#include "calc/card_recalc_offer.h"
#include "calc/document_sum.h"
#include "calc/eater_type_cleanup.h"
#include "common/choice_lists.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "recordcard/card_values.h"
#include "recordcard/record_save_run.h"

// Storing the row and the work that follows it per mode.

namespace {

using jet::Value;

// Adds one row to `table` with the given columns.
void AddRow(jet::Database& db, const QString& table,
            const std::vector<std::pair<QString, Value>>& columns) {
    // The condition 1=0 matches no row, so the recordset brings the table's columns for AddNew
    // without reading its data. Columns the caller leaves out are not set here.
    jet::Recordset rs = db.OpenRecordset(QStringLiteral("select * from %1 where 1=0").arg(table));
    rs.AddNew();
    for (const auto& [column, value] : columns) {
        rs.setValue(column, value);
    }
    rs.Update();
}

// Notes the ids chosen on the card that the opening window needs to find its place again. They go
// into the hand-backs and not straight into the card's result, so a save that stops later leaves
// that result as it was. WriteEatersQuantity also depends on this step, as it reads the day menu's
// type of eaters through ownerId.
void HandOverIds(SaveRun& run) {
    SaveHandBacks& handBacks = run.handBacks;
    switch (run.state.mode) {
        case ref_mode::Stock:
            handBacks.masterRowId = run.chosenId(FieldRole::Product);
            break;
        case ref_mode::DayMenus:
            handBacks.ownerId = run.chosenId(FieldRole::EaterType);
            break;
        case ref_mode::PlanMenus:
            handBacks.masterRowId = run.chosenId(FieldRole::PlanDay);
            break;
        case ref_mode::Recipes:
        case ref_mode::Outputs:
            handBacks.masterRowId = run.chosenId(FieldRole::Dish);
            break;
        case ref_mode::VitaminContents:
            handBacks.masterRowId = run.chosenId(FieldRole::Product);
            handBacks.ownerId = run.chosenId(FieldRole::Vitamin);
            break;
        default:
            break;
    }
}

// The vitamin rows of a product or a physiological norm: an emptied row stays with no quantity.
void WriteVitaminRows(SaveRun& run, const QString& table, const QString& owner,
                      const QString& amount) {
    // Without the stored amounts an emptied row cannot be told from one that was never loaded, so
    // nothing is written.
    if (run.state.vitaminsUnread) {
        return;
    }
    // The record the amounts were loaded from keeps the row of every vitamin the user left as
    // loaded (a Null stays unknown though it shows "0") and has a changed one updated in its
    // row; a new record or a copy gets a row per vitamin, an untouched one as loaded.
    const bool sameRecord = run.isChange();
    for (int i = 0; i < run.state.fieldCount(); ++i) {
        const FieldRow& row = run.state.fields[static_cast<std::size_t>(i)].row;
        if (row.role != FieldRole::VitaminAmount) {
            continue;
        }
        // Stays empty when the vitamin had no row at loading, which differs from a row holding
        // Null: the first leads to a new row, the second to an update of the row found.
        std::optional<Value> stored;
        if (run.state.vitaminAmounts && row.vitaminId != 0) {
            if (const auto found = run.state.vitaminAmounts->constFind(row.vitaminId);
                found != run.state.vitaminAmounts->constEnd()) {
                stored = *found;
            }
        }
        // For example, in a changed record with 2.5 stored, a text that still counts as 2.5 is
        // skipped, while 3 is written into the existing row. If that vitamin had no stored row, 3
        // is added as a new one.
        const bool untouched = AmountUntouched(run.text(i), stored);
        if (sameRecord && untouched) {
            continue;
        }
        // An untouched amount is reached here only for a new record or a copy. It takes the loaded
        // value itself and not the text, so a Null is copied as Null and not as the zero displayed
        // for it.
        const Value value = untouched ? stored.value_or(Value())
                                      : TypedColumnValue(run.db, table, amount, run.text(i), i);
        if (sameRecord && stored) {
            // Through the row, so that the amount is written as its column's type takes it.
            for (jet::Recordset rs = run.db.OpenRecordset(
                     QStringLiteral("select * from %1 where %2=? and id_vitamin=?")
                         .arg(table, owner),
                     {Value(run.savedId()), Value(row.vitaminId)});
                 !rs.EOF_(); rs.MoveNext()) {
                rs.Edit();
                rs.setValue(amount, value);
                rs.Update();
            }
            continue;
        }
        // Reached by each vitamin of a new record or copy, and by a changed amount whose vitamin
        // had no row in the record. A row without a vitamin id gets Null in id_vitamin, not 0.
        AddRow(
            run.db, table,
            {{owner, Value(run.savedId())},
             {amount, value},
             {QStringLiteral("id_vitamin"), row.vitaminId != 0 ? Value(row.vitaminId) : Value()}});
    }
}

// Keeps the number of eaters for one day menu line and one type of eaters: the row of that pair is
// edited if it exists and added if not. HandOverIds has already put the chosen type into ownerId,
// so the lookup and the id written below name the same type. The line's id comes from savedId, so
// recordId must be set before this runs.
void WriteEatersQuantity(SaveRun& run) {
    jet::Recordset rs = run.db.OpenRecordset(
        QStringLiteral(
            "select * from quantity_eating where id_day_menu_point=? and id_type_eating=?"),
        {Value(run.savedId()), Value(run.ownerId())});
    if (rs.EOF_()) {
        rs.AddNew();
    } else {
        rs.Edit();
    }
    rs.setValue(QStringLiteral("id_day_menu_point"), Value(run.savedId()));
    const int quantity = run.state.fieldWith(FieldRole::EatersQuantity);
    rs.setValue(QStringLiteral("quantity"),
                TypedColumnValue(run.db, QStringLiteral("quantity_eating"),
                                 QStringLiteral("quantity"), run.text(quantity), quantity));
    rs.setValue(QStringLiteral("id_type_eating"), Value(run.chosenId(FieldRole::EaterType)));
    rs.Update();
}

// An output saved for one type of eaters is copied to the types that have none.
void CopyOutputToOtherTypes(SaveRun& run) {
    // The saved output is already in the table at this point, so its own type of eaters is found
    // by the check below and gets no second row.
    const std::int32_t dish = run.chosenId(FieldRole::Dish);
    int added = 0;
    // Converts the card's text afresh for each copy, to the type of the output column it goes
    // into.
    const auto outputValue = [&run](const QString& column, FieldRole role) {
        const int i = run.state.fieldWith(role);
        return std::pair<QString, Value>(
            column, TypedColumnValue(run.db, QStringLiteral("output"), column, run.text(i), i));
    };
    // The types are read into a list first, so that no recordset on type_eating stays open while
    // the output rows are added.
    std::vector<std::int32_t> types;
    for (jet::Recordset rs = run.db.OpenRecordset(QStringLiteral("select * from type_eating;"));
         !rs.EOF_(); rs.MoveNext()) {
        types.push_back(rs.value(QStringLiteral("id")).toInt());
    }
    for (const std::int32_t type : types) {
        if (!run.db
                 .OpenRecordset(
                     QStringLiteral(
                         "select * from output where id_card_recipe=? and id_type_eating=?"),
                     {Value(dish), Value(type)})
                 .EOF_()) {
            continue;
        }
        // The notice is queued once, at the first type that lacks an output, and shown by
        // AfterCommit. If each type already has one, the user sees nothing.
        if (added == 0) {
            run.noticesAfterCommit.push_back(
                {QStringLiteral("Вы добавили выход блюда \"%1\". Для корректной работы программы "
                                "необходимо ввести выходы для всех типов довольствующихся. "
                                "Программа выполнит это автоматически, скопировав введенный "
                                "Вами выход, и Вы затем сможете при необходимости "
                                "отредактировать строки.")
                     .arg(run.state.textWith(FieldRole::Dish)),
                 ui::Icon::Warning});
        }
        ++added;
        // Once a copy is added, 0 is handed back in place of the saved row's id. This is a set
        // value, so savedId returns 0 from here on and TakeHandBacks overwrites the result's id
        // with it.
        run.handBacks.recordId = 0;
        AddRow(run.db, QStringLiteral("output"),
               {{QStringLiteral("id_card_recipe"), Value(dish)},
                {QStringLiteral("id_type_eating"), Value(type)},
                outputValue(QStringLiteral("output1"), FieldRole::MainOutput),
                outputValue(QStringLiteral("output2"), FieldRole::FirstExtraOutput),
                outputValue(QStringLiteral("output3"), FieldRole::SecondExtraOutput)});
    }
}

// Points a recipe line at its main line. Without a value for isVariant the line's variant flag
// stays as stored, and a line that does not exist is passed over, so a former main id with no row
// does no harm.
void SetMainLine(jet::Database& db, std::int32_t lineId, const std::optional<bool>& isVariant,
                 std::int32_t mainId) {
    jet::Recordset rs =
        db.OpenRecordset(QStringLiteral("select * from recipes where id=?"), {Value(lineId)});
    if (rs.EOF_()) {
        return;
    }
    rs.Edit();
    if (isVariant) {
        rs.setValue(QStringLiteral("isVariant"), Value(*isVariant));
    }
    rs.setValue(QStringLiteral("id_maincard"), Value(mainId));
    rs.Update();
}

// Collects the first column of the query as ids, so the SQL must select the id first. The callers
// change id_maincard, the very column they select by, and a complete list keeps those changes from
// disturbing the loop.
std::vector<std::int32_t> Ids(jet::Database& db, const QString& sql,
                              const std::vector<Value>& parameters) {
    std::vector<std::int32_t> ids;
    for (jet::Recordset rs = db.OpenRecordset(sql, parameters); !rs.EOF_(); rs.MoveNext()) {
        ids.push_back(rs.value(0).toInt());
    }
    return ids;
}

// Relinks the other lines of a variant group when the saved line changes between main and variant.
// It compares the state at loading with the check box now; if both agree, nothing is touched. The
// line's own row is already stored, so only its relatives are changed here.
void UpdateVariantLinks(SaveRun& run) {
    const bool variantNow = run.checked(FieldRole::VariantLine);
    const std::int32_t line = run.savedId();
    const std::int32_t formerMain = run.state.loadedMainItemId;
    if (run.state.isVariantLine && !variantNow) {
        // The answer comes from AskBeforeWriting, which tests the same change from variant to
        // non-variant. With no answer the line counts as made separate.
        if (run.makeFormerVariantMain.value_or(false)) {
            SetMainLine(run.db, formerMain, true, line);
            for (const std::int32_t id :
                 Ids(run.db,
                     QStringLiteral("select id from recipes where id_maincard=? and isvariant=-1"),
                     {Value(formerMain)})) {
                SetMainLine(run.db, id, std::nullopt, line);
            }
        } else {
            SetMainLine(run.db, formerMain, std::nullopt, 0);
        }
    } else if (!run.state.isVariantLine && variantNow) {
        const std::int32_t newMain =
            LookupValue(run.db, QStringLiteral("select id_maincard from recipes where id=?"),
                        {Value(line)}, QStringLiteral("id_maincard"))
                .toInt();
        for (const std::int32_t id :
             Ids(run.db, QStringLiteral("select id from recipes where id_maincard=?"),
                 {Value(line)})) {
            // The line may be among the rows that point at it; its own link was just saved and
            // must stay.
            if (id != line) {
                SetMainLine(run.db, id, std::nullopt, newMain);
            }
        }
    }
}

}  // namespace

// The id this save has handed over, or the one already in the card's result as long as none has
// been. A handed-over 0 counts as an id and does not fall back.
std::int32_t SaveRun::savedId() const {
    return handBacks.recordId.value_or(state.result.savedId);
}

// The owner chosen in this save if the mode hands one over, otherwise the one the card was opened
// for.
std::int32_t SaveRun::ownerId() const {
    return handBacks.ownerId.value_or(state.request.ownerId);
}

// Merges only what the save has set; each value left empty keeps what the result already holds. An
// earlier confirmation is never withdrawn, because the flag is joined with "or".
void TakeHandBacks(RecordCardResult& result, const SaveHandBacks& handBacks) {
    result.savedId = handBacks.recordId.value_or(result.savedId);
    result.masterRowId = handBacks.masterRowId.value_or(result.masterRowId);
    result.ownerId = handBacks.ownerId.value_or(result.ownerId);
    result.filterValue = handBacks.filterValue.value_or(result.filterValue);
    if (handBacks.productReplaced) {
        result.productReplaced = handBacks.productReplaced;
    }
    result.confirmed = result.confirmed || handBacks.confirmed;
}

// Does the work that may wait for the user, so it belongs after the transaction. The result is
// merged first, so it is complete before any message box opens.
void AfterCommit(SaveRun& run) {
    TakeHandBacks(run.state.result, run.handBacks);
    if (run.handBacks.confirmed) {
        // OpenListsAfterCommit sets these same flags for a new dish; if it ran before this reset,
        // its choice would be lost.
        SelectSavedDishCategory = false;
        SelectSavedDishRow = false;
    }
    for (const auto& [text, icon] : run.noticesAfterCommit) {
        ui::MsgBox(text, icon);
    }
    if (run.offerCardRecalc) {
        std::vector<double> composition = OfferCardRecalc(
            run.db, run.state.textWith(FieldRole::Dish), run.chosenId(FieldRole::Dish));
        // The recalculated composition is passed on only to a card opened from the technology
        // editor, and only when the offer returned one; otherwise the result keeps its old
        // composition.
        if (run.state.request.context.fromTechEditor && !composition.empty()) {
            run.state.result.recalculatedComposition = std::move(composition);
        }
    }
}

// Asks what becomes of the former main line when a recipe line stops being a variant. The answer
// is kept in the run because UpdateVariantLinks needs it in the middle of the writing, where no
// question may wait.
void AskBeforeWriting(SaveRun& run) {
    const RecordCardState& state = run.state;
    if (state.mode == ref_mode::Recipes && state.isModified && state.isVariantLine &&
        !run.checked(FieldRole::VariantLine)) {
        const QString what =
            state.recipeLineIsCard ? QStringLiteral("вложенное блюдо") : QStringLiteral("продукт");
        run.makeFormerVariantMain =
            ui::MsgBox(QStringLiteral("Сделать %1 основным для вариантов или отдельным? \"Да\" - "
                                      "основным, \"Нет\" - отдельным.")
                           .arg(what),
                       ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
    }
}

// Stores the open row and runs the mode's follow-ups. The order matters: the ids are handed over
// first, the row's key is read while the row is still open, then the row is updated, and only then
// are dependent tables written, because several follow-ups read the stored row back.
void StoreRowAndFollowUps(SaveRun& run) {
    RecordCardState& state = run.state;
    const int mode = state.mode;
    // Tested on the mode the card was loaded with, not on the current one. NewDishOutputs and
    // OpenListsAfterCommit act on this flag.
    run.newDishSaved = run.loadMode == ref_mode::TechCards && run.addsRow();
    HandOverIds(run);
    // The key of an added row is taken before Update, while the recordset still stands on the new
    // row. An added day menu line without changes is left out: its row is not stored below, so its
    // key would name nothing.
    if (run.addsRow() && run.rowOpen && (mode != ref_mode::DayMenus || state.isModified)) {
        run.handBacks.recordId = run.row.value(run.rowKey).toInt();
    } else if (run.isChange()) {
        run.handBacks.recordId = state.recordId;
    }
    // These two modes have no row of their own to store. Clearing the flag skips the Update and
    // the follow-ups; the print options are written by ClosingWrites.
    if (mode == ref_mode::PrintParameters || mode == ref_mode::Search) {
        state.isModified = false;
    }
    if (state.isModified && run.rowOpen) {
        run.row.Update();
        run.rowOpen = false;
    }
    if (!state.isModified) {
        return;
    }
    switch (mode) {
        case ref_mode::Products:
            WriteVitaminRows(run, QStringLiteral("vitamin_quantity"), QStringLiteral("id_product"),
                             QStringLiteral("quantity"));
            break;
        case ref_mode::PhysiologicalNorms:
            WriteVitaminRows(run, QStringLiteral("fnorms_vit"), QStringLiteral("idf"),
                             QStringLiteral("kol"));
            break;
        case ref_mode::DayMenus:
            WriteEatersQuantity(run);
            break;
        case ref_mode::Expenses:
        case ref_mode::Receipts:
        case ref_mode::WriteOffs:
        case ref_mode::Orders:
            // Gets only the mode and the document's id, not the card's values, so the row has to
            // be in its table before this call.
            WriteDocumentSum(run.db, mode, state.request.documentId);
            break;
        case ref_mode::Outputs:
            CopyOutputToOtherTypes(run);
            break;
        case ref_mode::Recipes:
            UpdateVariantLinks(run);
            // Only noted here: the offer waits for the user, so AfterCommit makes it.
            run.offerCardRecalc = true;
            break;
        default:
            break;
    }
}

// Offers to fill a new type of eaters with the outputs, norms, dish volumes and physiological
// norms of another type. Both copies share one source, so the user chooses it at most once. It
// needs the added row still open to read its key, hence it must run before StoreRowAndFollowUps.
// An empty result lets the save go on, even when the user declines to copy; an empty SaveStop
// leaves the card open without moving the focus.
SaveCheck CopyForNewEaterType(SaveRun& run) {
    if (run.state.mode != ref_mode::EaterTypes || !run.addsRow() || !run.rowOpen) {
        return std::nullopt;
    }
    jet::Database& db = run.db;
    const std::int32_t newId = run.row.value(run.rowKey).toInt();
    // Comes before any copying, because rows copied under the new id would otherwise be among
    // those it deals with.
    DeleteEaterTypeDependents(db, newId);
    const QString shortName = run.text(FieldRole::ShortName);
    bool outputsCopied = false;
    bool sourceAsked = false;
    // The type of eaters whose outputs and norms the new one copies: the copied row's own, or
    // the one the user chooses.
    std::int32_t source = run.state.copy ? run.state.recordId : 0;
    // Sets source only when a type was really chosen. Both a cancel and a confirmed dialog with no
    // type (-1) return false, which the callers turn into a stopped save.
    auto chooseSource = [&]() -> bool {
        const std::vector<ChoiceListItem> offered = ChoiceListItems(1);
        const EaterTypeSourceChooser& chooser = CurrentEaterTypeSourceChooser();
        const MenuTypeChoice choice =
            chooser ? run.questions.Choose(chooser, offered) : MenuTypeChoice{};
        if (!choice.confirmed) {
            return false;
        }
        if (choice.chosenId == -1) {
            ui::MsgBox(
                QStringLiteral(
                    "Не был выбран тип довольствующихся. Добаление(копирование) невозможно."),
                ui::Icon::Warning);
            return false;
        }
        source = choice.chosenId;
        return true;
    };
    const QString normsQuestion = QStringLiteral(
        "Добавить (скопировать) нормы питания и физиологические нормы, суммарные объемы блюд для "
        "нового типа довольствующихся в справочники \"Нормы питания\", \"Суммарные объемы блюд\" и "
        "\"Физиологические нормы\"?");
    // Empty means the question about norms has not been put yet. Declining the outputs asks it at
    // once; otherwise it is asked further down, so the user never gets it twice.
    std::optional<ui::Answer> normsAnswer;
    if (CountRecords(db, QStringLiteral("select * from output;")) > 0) {
        if (ui::MsgBox(QStringLiteral("Скопировать выходы для нового типа довольствующихся в "
                                      "справочник \"Выходы блюд\"?"),
                       ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::No) {
            normsAnswer = ui::MsgBox(normsQuestion, ui::Icon::Question, ui::Buttons::YesNo);
        } else {
            outputsCopied = true;
            if (!run.state.copy) {
                // Remembered so that the norms below are copied from the same type without a
                // second choice.
                sourceAsked = true;
                if (!chooseSource()) {
                    return SaveStop{};
                }
            }
            for (jet::Recordset rs = db.OpenRecordset(
                     QStringLiteral("select id_card_recipe,output1,output2,output3 from output "
                                    "where id_type_eating=?"),
                     {Value(source)});
                 !rs.EOF_(); rs.MoveNext()) {
                AddRow(db, QStringLiteral("output"),
                       {{QStringLiteral("id_type_eating"), Value(newId)},
                        {QStringLiteral("id_card_recipe"), rs.value(0)},
                        {QStringLiteral("output1"), rs.value(1)},
                        {QStringLiteral("output2"), rs.value(2)},
                        {QStringLiteral("output3"), rs.value(3)}});
            }
        }
    }
    if (!normsAnswer) {
        // With no type of eaters of nonzero status, the norms are not offered and the save goes
        // on.
        if (CountRecords(
                db, QStringLiteral(
                        "SELECT * From type_eating WHERE not status=0 ORDER BY shname;")) == 0) {
            return std::nullopt;
        }
        // If outputs were copied just before, the question opens by saying so.
        normsAnswer = ui::MsgBox(
            (outputsCopied ? QStringLiteral("Выходы добавлены (скопированы). ") : QString()) +
                normsQuestion,
            ui::Icon::Question, ui::Buttons::YesNo);
    }
    if (*normsAnswer != ui::Answer::Yes) {
        return std::nullopt;
    }
    // Reached without a source when the outputs were declined or the output table is empty. A
    // copied card already has its source in the copied row's id.
    if (!sourceAsked && !run.state.copy && !chooseSource()) {
        return SaveStop{};
    }
    QString closing;
    if (CountRecords(db, QStringLiteral("select * from norms;")) == 0) {
        ui::MsgBox(
            QStringLiteral(
                "Добавление (копирование) норм питания для нового типа довольствующихся \"%1\" "
                "не удалось. При необходимости отредактируйте данные в справочнике "
                "\"Нормы питания\" вручную.")
                .arg(shortName),
            ui::Icon::Information);
    } else {
        for (jet::Recordset rs = db.OpenRecordset(
                 QStringLiteral("select * from norms where id_type_eating=?"), {Value(source)});
             !rs.EOF_(); rs.MoveNext()) {
            jet::Recordset norm = db.OpenRecordset(QStringLiteral("select * from norms where 1=0"));
            norm.AddNew();
            // The new norm's id is read between AddNew and Update, while the recordset stands on
            // the new row. Its points need it: if norm 40 is copied as 41, the points of 40 are
            // added again with id_norms 41.
            const Value newNorm = norm.value(QStringLiteral("id"));
            norm.setValue(QStringLiteral("id_type_eating"), Value(newId));
            for (const char* column : {"norm", "id_product", "gname"}) {
                norm.setValue(QString::fromLatin1(column), rs.value(QString::fromLatin1(column)));
            }
            norm.Update();
            for (jet::Recordset line =
                     db.OpenRecordset(QStringLiteral("select * from norms_point where id_norms=?"),
                                      {rs.value(QStringLiteral("id"))});
                 !line.EOF_(); line.MoveNext()) {
                AddRow(db, QStringLiteral("norms_point"),
                       {{QStringLiteral("id_norms"), newNorm},
                        {QStringLiteral("id_eating"), line.value(QStringLiteral("id_eating"))},
                        {QStringLiteral("kol"), line.value(QStringLiteral("kol"))}});
            }
        }
    }
    // The dish volumes have no question of their own; the one about norms covers them.
    for (jet::Recordset rs = db.OpenRecordset(
             QStringLiteral("select * from SOBBLUD where id_type_eating=?"), {Value(source)});
         !rs.EOF_(); rs.MoveNext()) {
        std::vector<std::pair<QString, Value>> columns{
            {QStringLiteral("id_type_eating"), Value(newId)}};
        for (const char* column : {"id_eating", "objemMin", "objemMax", "status"}) {
            columns.emplace_back(QString::fromLatin1(column),
                                 rs.value(QString::fromLatin1(column)));
        }
        AddRow(db, QStringLiteral("SOBBLUD"), columns);
    }
    if (CountRecords(db, QStringLiteral("select * from fnorms;")) == 0) {
        closing =
            QStringLiteral(
                "Добавление (копирование) физиологических норм для нового типа довольствующихся "
                "\"%1\" не удалось. При необходимости отредактируйте данные в справочнике "
                "\"Физиологические нормы\" вручную.")
                .arg(shortName);
    } else {
        // Both ids outlive the loop because the vitamin rows are copied after it: they are looked
        // up by the source's idf and stored under the new one. If the source type has no
        // physiological norm, the search runs with 0.
        Value sourceIdf(0);
        Value newIdf;
        for (jet::Recordset rs = db.OpenRecordset(
                 QStringLiteral("select * from fnorms where id_type_eating=?"), {Value(source)});
             !rs.EOF_(); rs.MoveNext()) {
            jet::Recordset norm =
                db.OpenRecordset(QStringLiteral("select * from fnorms where 1=0"));
            norm.AddNew();
            newIdf = norm.value(QStringLiteral("idf"));
            norm.setValue(QStringLiteral("id_type_eating"), Value(newId));
            for (const char* column :
                 {"nfat", "nprotein", "ncarbohyd", "ncalories", "nB1", "nB2", "nCa", "nC", "nFe"}) {
                norm.setValue(QString::fromLatin1(column), rs.value(QString::fromLatin1(column)));
            }
            norm.Update();
            sourceIdf = rs.value(QStringLiteral("idf"));
        }
        for (jet::Recordset rs = db.OpenRecordset(
                 QStringLiteral("select * from fnorms_vit where idf=?"), {sourceIdf});
             !rs.EOF_(); rs.MoveNext()) {
            AddRow(db, QStringLiteral("fnorms_vit"),
                   {{QStringLiteral("idf"), newIdf},
                    {QStringLiteral("kol"), rs.value(QStringLiteral("kol"))},
                    {QStringLiteral("id_vitamin"), rs.value(QStringLiteral("id_vitamin"))}});
        }
        closing =
            QStringLiteral(
                "Добавление (копирование) физиологических норм и норм питания для нового типа "
                "довольствующихся \"%1\" завершено. При необходимости отредактируйте данные в "
                "справочниках \"Нормы питания\", \"Суммарные объемы блюд\" и \"Физиологические "
                "нормы\".")
                .arg(shortName);
    }
    ui::MsgBox(closing, ui::Icon::Information);
    return std::nullopt;
}
