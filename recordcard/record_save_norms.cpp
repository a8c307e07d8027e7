/*
 * Settles which product group a norm row belongs to before it is saved, and separately spreads a
 * changed number of eaters over a day's menu. CheckNormGroup runs GroupStep, which may ask the
 * user, update other rows of the norms table at once and rewrite the card's group row, and then
 * DuplicateStep, which reads the group that GroupStep left chosen. CopyEatersOverDay stands apart:
 * it returns nothing, so its answers cannot stop the save.
 */
#include "common/figure_text.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "recordcard/card_editing.h"
#include "recordcard/record_save_run.h"

// Norm rows keep their product group consistent: one name and one norm per group and type of
// eaters. Day-menu lines offer their number of eaters to the other lines of the day.

namespace {

using jet::Value;

// The norm of group `group` for the type of eaters; none when the group has no row or its
// norm is empty.
std::optional<double> GroupNorm(jet::Database& db, const QString& group, std::int32_t type) {
    jet::Recordset rs = db.OpenRecordset(
        QStringLiteral("select norm from norms where gname=? and id_type_eating=?"),
        {Value(group), Value(type)});
    if (rs.EOF_() || rs.value(0).isNull()) {
        return std::nullopt;
    }
    // The first row speaks for the whole group, which relies on the rows of one group and type
    // sharing one norm.
    return rs.value(0).toDouble();
}

// The column name goes into the SQL text, so it must come from the code; callers here pass only
// norm and gname. Rows of the same group for other types of eaters are left alone.
void SetGroupColumn(jet::Database& db, const QString& group, std::int32_t type,
                    const QString& column, const Value& value) {
    db.Execute(
        QStringLiteral("update norms set %1=? where gname=? and id_type_eating=?").arg(column),
        {value, Value(group), Value(type)});
}

// The norm typed into the card.
double TypedNorm(const SaveRun& run) {
    // The leading 0 gives blank or bare-fraction text a number to read: an empty field becomes 0,
    // and ,5 becomes 0,5 and then 0.5. Val takes a dot as the decimal sign, hence the replacement.
    QString text = QLatin1Char('0') + run.state.textWith(FieldRole::GroupNorm);
    return jet::Val(text.replace(QLatin1Char(','), QLatin1Char('.')));
}

Value TypedNormValue(const SaveRun& run) {
    return Value(TypedNorm(run));
}

// A norm's product group: its freely typed row (a new name makes a new group).
CardField& GroupField(SaveRun& run) {
    return *run.field(run.state.fieldWith(FieldRole::FreeText));
}

// Makes a typed name a real list item, since DuplicateStep takes the group from the items by
// listIndex.
void ChooseFirst(CardField& groups, const QString& name) {
    groups.items.insert(groups.items.begin(), ChoiceListItem{name, 0});
    groups.listIndex = 0;
    groups.text = name;
}

// Asks whether a changed norm is saved for group `named`: Yes writes it into the rows of
// `group`, No puts the group's norm back into the field. Cancel closes the card.
SaveCheck AskGroupNorm(SaveRun& run, const QString& named, const QString& group, double groupNorm) {
    // The two names differ when a group is being renamed: the question shows the new name, while
    // the update must still match the old one stored in the rows.
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral(
            "Вы изменили норму для группы продуктов \"%1\"! Сохранить для всей группы продуктов? "
            "\"Да\" - сохранить, \"Нет\" - сохранить прежнее значение, \"Отмена\" - не сохранять.")
            .arg(named),
        ui::Icon::Question, ui::Buttons::YesNoCancel);
    if (answer == ui::Answer::Cancel) {
        return SaveStop{std::nullopt, true};
    }
    if (answer == ui::Answer::Yes) {
        SetGroupColumn(run.db, group, run.chosenId(FieldRole::EaterType), QStringLiteral("norm"),
                       TypedNormValue(run));
    } else {
        run.field(run.state.fieldWith(FieldRole::GroupNorm))->text = FigureText(groupNorm);
    }
    return std::nullopt;
}

// Four cases: no name stops the save; a typed name on an unsaved row starts a group; a typed name
// on a stored row asks whether to rename the loaded group or start a new one; a name chosen from
// the list is compared with the stored one. Each path that goes on leaves listIndex at an existing
// item.
SaveCheck GroupStep(SaveRun& run) {
    RecordCardState& state = run.state;
    CardField& groups = GroupField(run);
    const std::int32_t type = run.chosenId(FieldRole::EaterType);
    const QString typed = groups.text;
    if (typed.isEmpty()) {
        ui::MsgBox(
            QStringLiteral("Необходимо выбрать группу продуктов из списка или ввести новую!"),
            ui::Icon::Warning);
        return SaveStop{};
    }
    if (groups.listIndex < 0 && state.recordId == 0) {
        ChooseFirst(groups, typed);
        return std::nullopt;
    }
    const bool loadedKnown = state.loadedGroupIndex >= 0 &&
                             state.loadedGroupIndex < static_cast<int>(groups.items.size());
    if (groups.listIndex < 0) {
        const ui::Answer answer = ui::MsgBox(
            QStringLiteral(
                "Вы ввели новое наименование группы продуктов! Изменить группу продуктов или "
                "сохранить как "
                "новую? \"Да\" - изменить уже существующую группу, \"Нет\" - сохранить как новую, "
                "\"Отмена\" - не сохранять."),
            ui::Icon::Information, ui::Buttons::YesNoCancel);
        if (answer == ui::Answer::Cancel) {
            return SaveStop{SaveFocus{state.fieldWith(FieldRole::FreeText)}};
        }
        // Yes needs a loaded group to rename; if its index is out of range, the typed name becomes
        // a new group instead.
        if (answer == ui::Answer::No || !loadedKnown) {
            ChooseFirst(groups, typed);
            return std::nullopt;
        }
        const QString loaded = groups.items[static_cast<std::size_t>(state.loadedGroupIndex)].text;
        const std::optional<double> norm = GroupNorm(run.db, loaded, type);
        // The norm comes before the rename because it is looked up and written under the old name.
        // Take Cereals renamed to Grains with the norm going from 50 to 60: the rows of Cereals
        // get 60, then become Grains. The other way round, the norm update would find no row of
        // Cereals left. Cancel returns before either is written.
        if (norm && *norm != TypedNorm(run)) {
            if (SaveCheck stop = AskGroupNorm(run, typed, loaded, *norm)) {
                return stop;
            }
        }
        SetGroupColumn(run.db, loaded, type, QStringLiteral("gname"), Value(typed));
        groups.items[static_cast<std::size_t>(state.loadedGroupIndex)].text = typed;
        groups.listIndex = state.loadedGroupIndex;
        groups.text = typed;
        return std::nullopt;
    }
    const QString chosen = groups.items[static_cast<std::size_t>(groups.listIndex)].text;
    // An unsaved row has no stored name, so the chosen one stands in and the rename question is
    // skipped.
    const QString stored =
        state.recordId == 0
            ? chosen
            : LookupValue(run.db, QStringLiteral("select gname from norms where id=?"),
                          {Value(state.recordId)}, QStringLiteral("gname"))
                  .toString();
    // The answer is only kept here and acted on after the norm question, so that Cancel there
    // leaves the rows under their old name.
    bool rename = false;
    if (chosen != stored) {
        rename =
            ui::MsgBox(QStringLiteral(
                           "Вы изменили наименование группы продуктов! Изменить группу продуктов у "
                           "всех? \"Да\" - изменить у всех, \"Нет\" - изменить только у выбранного "
                           "продукта."),
                       ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
    }
    // The norm question names the chosen group and acts on it alone.
    const std::optional<double> norm = GroupNorm(run.db, chosen, type);
    if (norm && *norm != TypedNorm(run)) {
        if (SaveCheck stop = AskGroupNorm(run, chosen, chosen, *norm)) {
            return stop;
        }
    }
    if (rename) {
        SetGroupColumn(run.db, stored, type, QStringLiteral("gname"), Value(chosen));
    }
    return std::nullopt;
}

// Works at two levels: the same product in the same group for the same type is refused outright,
// while the same product in another group only raises a question.
SaveCheck DuplicateStep(SaveRun& run) {
    const RecordCardState& state = run.state;
    const CardField& groups = GroupField(run);
    const QString group = groups.listIndex >= 0
                              ? groups.items[static_cast<std::size_t>(groups.listIndex)].text
                              : QString();
    const std::int32_t product = run.chosenId(FieldRole::Product);
    const std::int32_t type = run.chosenId(FieldRole::EaterType);
    const QString productText = state.textWith(FieldRole::Product);
    const QString typeText = state.textWith(FieldRole::EaterType);
    const int productRow = state.fieldWith(FieldRole::Product);
    for (jet::Recordset rs = run.db.OpenRecordset(
             QStringLiteral(
                 "select id from norms where gname=? and id_product=? and id_type_eating=?"),
             {Value(group), Value(product), Value(type)});
         !rs.EOF_(); rs.MoveNext()) {
        // The card's own stored row also matches when it is edited without changing these values,
        // so its id is passed over.
        if (rs.value(0).toInt() != state.recordId) {
            ui::MsgBox(
                QStringLiteral(
                    "Нормы питания для продукта \"%1\" в группе продуктов \"%2\" для типа "
                    "довольствующихся \"%3\" уже указаны в другой строке справочника. Измените "
                    "введенные значения.")
                    .arg(productText, group, typeText),
                ui::Icon::Warning);
            return SaveStop{SaveFocus{productRow}};
        }
    }
    for (jet::Recordset rs = run.db.OpenRecordset(
             QStringLiteral("select id,gname from norms where id_product=? and id_type_eating=?"),
             {Value(product), Value(type)});
         !rs.EOF_(); rs.MoveNext()) {
        if (rs.value(0).toInt() == state.recordId) {
            continue;
        }
        const ui::Answer answer = ui::MsgBox(
            QStringLiteral(
                "Нормы питания для продукта \"%1\" в типе довольствующихся \"%2\" уже указаны в "
                "другой "
                "строке справочника для группы продуктов \"%3\". Уверены, что хотите сохранить?")
                .arg(productText, typeText, rs.value(1).toString()),
            ui::Icon::Warning, ui::Buttons::YesNo, {}, ui::DefaultButton::Second);
        if (answer != ui::Answer::Yes) {
            return SaveStop{SaveFocus{productRow}};
        }
        // One agreement covers the other groups too; without the break a product held in three of
        // them could ask three times.
        break;
    }
    return std::nullopt;
}

}  // namespace

// A negative index means the card has no such row. Cards lacking one of these three roles pass
// unchanged, and the steps below count on the rows being present.
SaveCheck CheckNormGroup(SaveRun& run) {
    const RecordCardState& state = run.state;
    if (state.fieldWith(FieldRole::FreeText) < 0 || state.fieldWith(FieldRole::GroupNorm) < 0 ||
        state.fieldWith(FieldRole::Product) < 0) {
        return std::nullopt;
    }
    if (SaveCheck stop = GroupStep(run)) {
        return stop;
    }
    return DuplicateStep(run);
}

void CopyEatersOverDay(SaveRun& run) {
    if (run.state.fieldWith(FieldRole::EatersQuantity) < 0) {
        return;
    }
    double typed = 0;
    if (!jet::ParseNumber(run.text(FieldRole::EatersQuantity), &typed)) {
        return;  // the number test has refused it already
    }
    // Halves round to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14. The rounded value
    // is what is compared and copied, so 20.3 typed over 20 asks nothing.
    const std::int32_t quantity = static_cast<std::int32_t>(jet::RoundHalfEven(typed));
    if (quantity == run.state.initialEatersQuantity) {
        return;
    }
    const QString where = run.state.menuTypeStatus == 1 ? QStringLiteral("на всю категорию блюд")
                                                        : QStringLiteral("на весь прием пищи");
    const ui::Answer answer =
        ui::MsgBox(QStringLiteral("Скопировать введенное Вами количество на весь день - нажмите "
                                  "\"Да\", %1 - нажмите \"Нет\", "
                                  "не копировать - нажмите \"Отмена\"?")
                       .arg(where),
                   ui::Icon::Question, ui::Buttons::YesNoCancel);
    if (answer == ui::Answer::Cancel) {
        return;
    }
    QString sql = QStringLiteral(
        "select q.id from quantity_eating as q,day_menu_point as d where q.id_day_menu_point=d.id "
        "and "
        "d.id_day_menu=? and q.id_type_eating=?");
    std::vector<Value> parameters{Value(run.state.request.documentId),
                                  Value(run.chosenId(FieldRole::EaterType))};
    // No keeps the copy to the lines of the card's own meal. The condition and its parameter must
    // be added together and last, as placeholders are filled by position.
    if (answer == ui::Answer::No) {
        sql += QStringLiteral(" and d.id_eating=?");
        parameters.push_back(Value(run.chosenId(FieldRole::Meal)));
    }
    // The ids are collected first so that the rows are not updated while the recordset that
    // selects them is still being read.
    std::vector<std::int32_t> rows;
    for (jet::Recordset rs = run.db.OpenRecordset(sql, parameters); !rs.EOF_(); rs.MoveNext()) {
        rows.push_back(rs.value(0).toInt());
    }
    for (const std::int32_t id : rows) {
        run.db.Execute(QStringLiteral("update quantity_eating set quantity=? where id=?"),
                       {Value(quantity), Value(id)});
    }
}
