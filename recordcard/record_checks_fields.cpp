#include <QDateTime>
#include <optional>

#include "calc/sql_values.h"
#include "common/figure_bounds.h"
#include "common/figure_text.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/required_field_messages.h"
#include "common/shared_state.h"
#include "platform/settings/settings.h"
#include "recordcard/card_editing.h"
#include "recordcard/card_values.h"
#include "recordcard/record_checks_common.h"

using namespace record_checks;

namespace {

// The role of an administrator in USERS.ROLE.
constexpr int kAdministratorRole = 0;

const CardField* FieldAt(const RecordCardState& state, int i) {
    return state.has(i) ? &state.fields[static_cast<std::size_t>(i)] : nullptr;
}

bool IsChosen(const RecordCardState& state, int i) {
    const CardField* field = FieldAt(state, i);
    return field != nullptr && field->checked;
}

// The number of rows of the query. A query that cannot run throws: a duplicate check that
// cannot read refuses the save rather than letting a duplicate through.
int Count(jet::Database& database, const QString& sql, const std::vector<jet::Value>& parameters) {
    jet::Recordset rows = database.OpenRecordset(sql, parameters, jet::RecordsetType::Snapshot);
    int count = 0;
    for (; !rows.EOF_(); rows.MoveNext()) {
        ++count;
    }
    return count;
}

// The count for a new row or copy, or leaving the changed row out by its key column.
int CountOthers(jet::Database& database, const RecordCardState& state, QString sql,
                std::vector<jet::Value> parameters, const QString& keyColumn) {
    if (!IsInsertedRow(state)) {
        sql += QStringLiteral(" and ") + keyColumn + QStringLiteral("<>?");
        parameters.emplace_back(state.recordId);
    }
    return Count(database, sql, parameters);
}

// Mode Organization: a taxpayer number, when given, has 10 characters.
CheckResult CheckTaxNumber(const RecordCardState& state) {
    const int row = RowOf(state, QStringLiteral("ИНН"));
    const QString text = TextOf(state, row);
    if (!text.trimmed().isEmpty() && text.size() < 10) {
        return Refuse(QStringLiteral("Введите 10 цифр в поле \"ИНН\"."), row);
    }
    return CheckResult::Pass();
}

}  // namespace

QDateTime DeliveryDate(jet::Database& database, const RecordCardState& state) {
    const QDateTime today(state.today.isValid() ? state.today : QDate::currentDate(), QTime(0, 0));
    jet::Value stored;
    if (state.mode == ref_mode::Stock) {
        // A lot entered with its own delivery date is compared with it.
        if (const CardField* delivery =
                FieldAt(state, RowOf(state, QStringLiteral("Дата поставки")))) {
            return delivery->dateTime;
        }
        if (state.recordId == 0 || state.copy) {
            return today;
        }
        stored = LookupValue(database,
                             QStringLiteral("select rdate from receipt, storage where "
                                            "storage.id_receipt =receipt.id and storage.id=?"),
                             {jet::Value(state.recordId)}, QStringLiteral("rdate"));
    } else {
        stored = LookupValue(database, QStringLiteral("select rdate from receipt where id=?"),
                             {jet::Value(state.request.documentId)}, QStringLiteral("rdate"));
    }
    if (stored.type() != jet::ValueType::Date) {
        return today;
    }
    return stored.toDateTime();
}

namespace {

// Modes Stock and Receipts: a lot is made no later than its sale-by date and its delivery.
CheckResult CheckProductionDate(jet::Database& database, const RecordCardState& state) {
    const int madeRow = RowOf(state, QStringLiteral("Дата выработки"));
    const CardField* made = FieldAt(state, madeRow);
    if (made == nullptr || !made->dateTime.isValid()) {
        return CheckResult::Pass();
    }
    const CardField* sellBy = FieldAt(state, RowOf(state, QStringLiteral("Реализовать до")));
    if (sellBy != nullptr && sellBy->dateTime.isValid() && made->dateTime > sellBy->dateTime) {
        return Refuse(QStringLiteral("Дата выработки не может быть больше даты реализации. "
                                     "Измените введенное значение."),
                      madeRow);
    }
    const QDateTime delivery = DeliveryDate(database, state);
    if (delivery.isValid() && made->dateTime > delivery) {
        return Refuse(QStringLiteral("Дата выработки не может быть больше даты поставки ") +
                          jet::Value::Date(delivery).toString() +
                          QStringLiteral(". Измените введенное значение."),
                      madeRow);
    }
    return CheckResult::Pass();
}

// Mode Receipts: a lot whose sale-by date lies before the receipt's date arrives expired, and
// the expense will not issue it; the user confirms it (No keeps the card on the date).
CheckResult AskExpiredOnDelivery(jet::Database& database, const RecordCardState& state) {
    const int sellByRow = RowOf(state, QStringLiteral("Реализовать до"));
    const CardField* sellBy = FieldAt(state, sellByRow);
    if (state.mode != ref_mode::Receipts || sellBy == nullptr || !sellBy->dateTime.isValid()) {
        return CheckResult::Pass();
    }
    const QDate delivery = DeliveryDate(database, state).date();
    if (!delivery.isValid() || sellBy->dateTime.date() >= delivery) {
        return CheckResult::Pass();
    }
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral("Дата реализации меньше даты поставки ") +
            delivery.toString(QStringLiteral("dd.MM.yyyy")) +
            QStringLiteral(": срок реализации продукта уже истек. Продолжить сохранение?"),
        ui::Icon::Warning, ui::Buttons::YesNo, {}, ui::DefaultButton::Second);
    return answer == ui::Answer::Yes ? CheckResult::Pass() : CheckResult::Stop(sellByRow);
}

// Mode MenuTypes: a new type of menu's name is unique within its season.
CheckResult CheckMenuTypeName(jet::Database& database, const RecordCardState& state) {
    const std::optional<std::int32_t> season = IdOf(state, state.fieldWith(FieldRole::Season));
    if (!season || !IsInsertedRow(state)) {
        return CheckResult::Pass();
    }
    const int nameRow = state.fieldWith(FieldRole::Name);
    const QString name = TextOf(state, nameRow);
    if (Count(database, QStringLiteral("select * from type_menu where sezon=? and tname=?"),
              {jet::Value(*season), jet::Value(name)}) == 0) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Тип меню с наименованием ") + Quoted(name) +
                      QStringLiteral(" для сезона ") + Quoted(state.textWith(FieldRole::Season)) +
                      QStringLiteral(" уже добавлен в справочник."),
                  nameRow);
}

// Store lines: a quantity other than 0; what is no amount at all is named as such.
CheckResult CheckQuantity(const RecordCardState& state) {
    const int row = RowOf(state, QStringLiteral("Количество"));
    const QString text = TextOf(state, row).trimmed();
    double quantity = 0;
    if (!text.isEmpty() && !ParseCardAmount(text, &quantity)) {
        return Refuse(WrongValueMessage(text, QStringLiteral("Количество")), row);
    }
    if (quantity == 0) {
        return Refuse(QStringLiteral("Введите количество отличное от нуля."), row);
    }
    return CheckResult::Pass();
}

// Mode NormLines: a meal has one share per norm row.
CheckResult CheckNormMeal(jet::Database& database, const RecordCardState& state) {
    if (!IsInsertedRow(state)) {
        return CheckResult::Pass();
    }
    const int mealRow = state.fieldWith(FieldRole::Meal);
    const std::optional<std::int32_t> meal = IdOf(state, mealRow);
    if (!meal) {
        return RefuseUnchosen(state, mealRow);
    }
    if (Count(database,
              QStringLiteral("select * from norms_point where id_eating=? and id_norms=?"),
              {jet::Value(*meal), jet::Value(state.request.documentId)}) == 0) {
        return CheckResult::Pass();
    }
    const QString group =
        LookupValue(database, QStringLiteral("select gname from norms where id=?"),
                    {jet::Value(state.request.documentId)}, QStringLiteral("gname"))
            .toString();
    return Refuse(QStringLiteral("Норма на прием пищи ") + Quoted(TextOf(state, mealRow)) +
                      QStringLiteral(" уже добавлена в группу ") + Quoted(group) +
                      QStringLiteral("."),
                  mealRow);
}

// Mode Vitamins: the short name forms column names, so its points become "_" (after a warning).
void ReplaceShortNamePoints(RecordCardState& state) {
    const int row = RowOf(state, QStringLiteral("Краткое наименование"));
    if (!state.has(row) || !TextOf(state, row).contains(QLatin1Char('.'))) {
        return;
    }
    ui::MsgBox(QStringLiteral("В кратком наименовании витамина обнаружены недопустимые символы. "
                              "Программа автоматически заменит их на символ \"_\"."),
               ui::Icon::Warning, ui::Buttons::Ok);
    state.fields[static_cast<std::size_t>(row)].text.replace(QLatin1Char('.'), QLatin1Char('_'));
}

// Mode Norms: a product has one norm row per type of eaters.
CheckResult CheckNormProduct(jet::Database& database, const RecordCardState& state) {
    const int typeRow = state.fieldWith(FieldRole::EaterType);
    const int productRow = state.fieldWith(FieldRole::Product);
    const std::optional<std::int32_t> type = IdOf(state, typeRow);
    if (!type) {
        return RefuseUnchosen(state, typeRow);
    }
    const std::optional<std::int32_t> product = IdOf(state, productRow);
    if (!product) {
        return RefuseUnchosen(state, productRow);
    }
    QString sql = QStringLiteral("select gname from norms where id_product=? and id_type_eating=?");
    std::vector<jet::Value> parameters{jet::Value(*product), jet::Value(*type)};
    if (!IsInsertedRow(state)) {
        sql += QStringLiteral(" and id<>?");
        parameters.emplace_back(state.recordId);
    }
    if (Count(database, sql, parameters) == 0) {
        return CheckResult::Pass();
    }
    const QString group =
        LookupValue(database, sql, parameters, QStringLiteral("gname")).toString();
    QString text = QStringLiteral("Продукт ") + Quoted(TextOf(state, productRow)) +
                   QStringLiteral(" уже добавлен в нормы в группу ") + Quoted(group);
    if (!IsInsertedRow(state)) {
        text += QStringLiteral(" для типа довольствующихся ") + Quoted(TextOf(state, typeRow));
    }
    return Refuse(text + QStringLiteral("."), productRow);
}

// Mode VitaminJournal: the journal's total is eaters times the amount per eater. A factor that
// is no number within its range is refused by its field's name before the product reads it;
// a blank one counts 0 here and is the required rows' concern.
CheckResult RecomputeVitaminTotal(RecordCardState& state) {
    const int totalRow = state.fieldWith(FieldRole::VitaminTotal);
    if (!state.has(totalRow)) {
        return CheckResult::Pass();
    }
    double total = 1;
    for (const FieldRole role : {FieldRole::EatersQuantity, FieldRole::VitaminPerEater}) {
        const int row = state.fieldWith(role);
        const QString text = TextOf(state, row).trimmed();
        double factor = 0;
        if (!text.isEmpty() && state.has(row)) {
            const FieldRow& field = state.fields[static_cast<std::size_t>(row)].row;
            if (!jet::ParseNumber(text, &factor) ||
                (field.figure && !FigureWithinBounds(*field.figure, factor))) {
                return Refuse(WrongValueMessage(text, field.caption), row);
            }
        }
        total *= factor;
    }
    state.fields[static_cast<std::size_t>(totalRow)].text =
        FigureText(jet::RoundHalfEven(total, 3));
    return CheckResult::Pass();
}

// A percentage given and not above 100.
CheckResult CheckPercent(const RecordCardState& state, int row, const QString& what) {
    const double percent = NumberOf(state, row);
    const QString text = QStringLiteral("Введите процент ") + what;
    if (percent == 0) {
        return Refuse(text + QStringLiteral("."), row);
    }
    if (percent > 100) {
        return Refuse(text + QStringLiteral(" менее 100%."), row);
    }
    return CheckResult::Pass();
}

// Mode EnergyDistribution: the day's distribution over a meal, exact or as an interval, once per
// meal.
CheckResult CheckDistribution(jet::Database& database, const RecordCardState& state) {
    const QString nutrients = QStringLiteral("распределения пищевых веществ и энергии");
    if (IsChosen(state, RowOf(state, QStringLiteral("Точно")))) {
        if (CheckResult r = CheckPercent(state, RowOf(state, QString()), nutrients); !r) {
            return r;
        }
    } else {
        if (CheckResult r = CheckPercent(state, RowOf(state, QStringLiteral("От")),
                                         QStringLiteral("начала интервала ") + nutrients);
            !r) {
            return r;
        }
        if (CheckResult r = CheckPercent(state, RowOf(state, QStringLiteral("До")),
                                         QStringLiteral("окончания интервала ") + nutrients);
            !r) {
            return r;
        }
    }
    const int mealRow = RowOf(state, QStringLiteral("Прием пищи"));
    const std::optional<std::int32_t> meal = IdOf(state, mealRow);
    if (!meal) {
        return RefuseUnchosen(state, mealRow);
    }
    if (CountOthers(database, state,
                    QStringLiteral("select id_eating from rasps_call where id_eating=?"),
                    {jet::Value(*meal)}, QStringLiteral("idrc")) == 0) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Распределение пищевых веществ и энергии для приема пищи ") +
                      Quoted(TextOf(state, mealRow)) +
                      QStringLiteral(" уже введено. Выберите другой прием пищи."),
                  mealRow);
}

// Mode DishVolumes: a volume of dishes other than 0, once per type of eaters and meal.
CheckResult CheckDishVolume(jet::Database& database, const RecordCardState& state) {
    if (IsChosen(state, RowOf(state, QStringLiteral("Точно")))) {
        const int exact = RowOf(state, QStringLiteral("Объем блюд, г"));
        if (NumberOf(state, exact) == 0) {
            return Refuse(QStringLiteral("Введите точное значение объема блюда."), exact);
        }
    } else {
        const int low = RowOf(state, QStringLiteral("Объем блюд (min), г"));
        if (NumberOf(state, low) == 0) {
            return Refuse(QStringLiteral("Введите значение начала интервала объема блюда."), low);
        }
        const int high = RowOf(state, QStringLiteral("Объем блюд (max), г"));
        if (NumberOf(state, high) == 0) {
            return Refuse(QStringLiteral("Введите значение окончания интервала объема блюда."),
                          high);
        }
    }
    const int typeRow = state.fieldWith(FieldRole::EaterType);
    const std::optional<std::int32_t> type = IdOf(state, typeRow);
    if (!type) {
        return RefuseUnchosen(state, typeRow);
    }
    const int mealRow = state.fieldWith(FieldRole::Meal);
    const std::optional<std::int32_t> meal = IdOf(state, mealRow);
    if (!meal) {
        return RefuseUnchosen(state, mealRow);
    }
    if (CountOthers(database, state,
                    QStringLiteral("select id_eating from SOBBLUD where id_type_eating=? and "
                                   "id_eating=?"),
                    {jet::Value(*type), jet::Value(*meal)}, QStringLiteral("idso")) == 0) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Значение суммарного объема блюд для приема пищи ") +
                      Quoted(TextOf(state, mealRow)) +
                      QStringLiteral(" уже введено. Выберите другой прием пищи."),
                  mealRow);
}

// Mode PlanCosts: one fixed planned cost per type of eaters and date.
CheckResult CheckPlannedCostDate(jet::Database& database, const RecordCardState& state) {
    if (!IsInsertedRow(state)) {
        return CheckResult::Pass();
    }
    const int typeRow = state.fieldWith(FieldRole::EaterType);
    const std::optional<std::int32_t> type = IdOf(state, typeRow);
    if (!type) {
        return RefuseUnchosen(state, typeRow);
    }
    const int dateRow = state.fieldWith(FieldRole::CostDate);
    const CardField* date = FieldAt(state, dateRow);
    if (date == nullptr || !date->dateTime.isValid()) {
        return CheckResult::Pass();
    }
    const QDate day = date->dateTime.date();
    if (Count(database,
              QStringLiteral("select pldate from PLSTOIM where id_type_eating=? and pldate=") +
                  SqlDate(day),
              {jet::Value(*type)}) == 0) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Плановая стоимость на дату ") +
                      day.toString(QStringLiteral("dd.MM.yyyy")) +
                      QStringLiteral(" уже введена. Измените значение даты."),
                  dateRow);
}

// Mode PhysiologicalNorms: one set of physiological norms per type of eaters.
CheckResult CheckPhysiologicalNorms(jet::Database& database, const RecordCardState& state) {
    const int typeRow = state.fieldWith(FieldRole::EaterType);
    const std::optional<std::int32_t> type = IdOf(state, typeRow);
    if (!type) {
        return RefuseUnchosen(state, typeRow);
    }
    if (CountOthers(database, state,
                    QStringLiteral("select id_type_eating from fnorms where id_type_eating=?"),
                    {jet::Value(*type)}, QStringLiteral("idf")) == 0) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Физиологические нормы для типа довольствующегося ") +
                      Quoted(TextOf(state, typeRow)) +
                      QStringLiteral(" уже введены. Выберите другой тип довольствующегося."),
                  typeRow);
}

// Mode EaterTypes: a type of eaters that day menus count keeps its type of menu. The stored row is
// read for the comparison only; the card's record stays the one the save writes.
CheckResult CheckEaterTypeMenu(jet::Database& database, const RecordCardState& state) {
    if (IsInsertedRow(state)) {
        return CheckResult::Pass();
    }
    jet::Recordset row =
        database.OpenRecordset(QStringLiteral("select id_type_menu from type_eating where id=?"),
                               {jet::Value(state.recordId)}, jet::RecordsetType::Snapshot);
    if (row.EOF_()) {
        return CheckResult::Pass();
    }
    const jet::Value stored = row.value(QStringLiteral("id_type_menu"));
    const int menuTypeRow = state.fieldWith(FieldRole::MenuType);
    const std::optional<std::int32_t> menuType = IdOf(state, menuTypeRow);
    if (!menuType) {
        return RefuseUnchosen(state, menuTypeRow);
    }
    if (!stored.isNull() && stored.toInt() == *menuType) {
        return CheckResult::Pass();
    }
    if (Count(database,
              QStringLiteral("select id_type_eating from quantity_eating where id_type_eating=?"),
              {jet::Value(state.recordId)}) == 0) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Невозможно изменить поле \"Тип меню\", так как тип "
                                 "довольствующихся ") +
                      Quoted(state.textWith(FieldRole::ShortName)) +
                      QStringLiteral(" используется в документах меню на день."),
                  menuTypeRow);
}

// Mode Recipes: the dish weight the products are recalculated for, above 0.
CheckResult CheckRecipeDishWeight(const RecordCardState& state) {
    const int weightRow = state.fieldWith(FieldRole::DishWeight);
    const QString weight = TextOf(state, weightRow);
    if (weight.isEmpty()) {
        return Refuse(QStringLiteral("Обязательно введите вес блюда для песчета весов продуктов!"),
                      weightRow);
    }
    double number = 0;
    if (!jet::ParseNumber(weight, &number) || !(number > 0)) {
        return Refuse(
            QStringLiteral("Вес блюда для песчета весов продуктов должен быть больше нуля!"),
            weightRow);
    }
    return CheckResult::Pass();
}

// Users: a login that is not an administrator changes no user's role, and makes no new user an
// administrator. The card locks its role list for such a login; a role that reached the save all
// the same is refused here. The login's role is read as the card's layout reads it (a login
// missing from the users, as the administrator's is, counts as an administrator).
bool LoginIsAdministrator(jet::Database& database) {
    const QString login =
        settings::ReadSettingText(QStringLiteral("User"), QStringLiteral("Login"));
    jet::Recordset working =
        database.OpenRecordset(QStringLiteral("select ROLE from USERS where NAIM=?"),
                               {jet::Value(login)}, jet::RecordsetType::Snapshot);
    return working.EOF_() || working.value(QStringLiteral("ROLE")).toInt() == kAdministratorRole;
}

CheckResult CheckRoleChange(jet::Database& database, const RecordCardState& state) {
    const int row = RowOf(state, QStringLiteral("Роль"));
    const std::optional<std::int32_t> chosen = IdOf(state, row);
    if (!chosen) {
        return CheckResult::Pass();
    }
    if (IsInsertedRow(state)) {
        if (*chosen != kAdministratorRole || LoginIsAdministrator(database)) {
            return CheckResult::Pass();
        }
        return Refuse(QStringLiteral("Назначить роль администратора может только администратор."),
                      row);
    }
    jet::Recordset stored =
        database.OpenRecordset(QStringLiteral("select ROLE from USERS where IDU=?"),
                               {jet::Value(state.recordId)}, jet::RecordsetType::Snapshot);
    if (stored.EOF_() || stored.value(QStringLiteral("ROLE")).toInt() == *chosen ||
        LoginIsAdministrator(database)) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Изменить роль пользователя может только администратор."), row);
}

// A user's new password must be typed twice alike; an empty pair keeps the stored one.
CheckResult CheckPasswordPair(const RecordCardState& state) {
    const int row = state.fieldWith(FieldRole::NewPassword);
    const int confirmation = state.fieldWith(FieldRole::PasswordConfirmation);
    if (row < 0 || confirmation < 0 ||
        TextOf(state, row).trimmed() == TextOf(state, confirmation).trimmed()) {
        return CheckResult::Pass();
    }
    return Refuse(QStringLiteral("Пароль и подтверждение пароля не совпадают. Введите пароль "
                                 "в поле \"Подтверждение пароля\" еще раз."),
                  confirmation);
}

// The blocks before the stock check, in their fixed order.
CheckResult RunBlocks(jet::Database& database, RecordCardState& state) {
    const int mode = state.mode;
    switch (mode) {
        case ref_mode::Organization:
            return CheckTaxNumber(state);
        case ref_mode::MenuTypes:
            return CheckMenuTypeName(database, state);
        case ref_mode::NormLines:
            return CheckNormMeal(database, state);
        case ref_mode::Vitamins:
            ReplaceShortNamePoints(state);
            return CheckResult::Pass();
        case ref_mode::Norms:
            return CheckNormProduct(database, state);
        case ref_mode::VitaminJournal:
            return RecomputeVitaminTotal(state);
        case ref_mode::EnergyDistribution:
            return CheckDistribution(database, state);
        case ref_mode::DishVolumes:
            return CheckDishVolume(database, state);
        case ref_mode::PlanCosts:
            return CheckPlannedCostDate(database, state);
        case ref_mode::PhysiologicalNorms:
            return CheckPhysiologicalNorms(database, state);
        case ref_mode::EaterTypes:
            return CheckEaterTypeMenu(database, state);
        case ref_mode::Users:
            if (CheckResult r = CheckPasswordPair(state); !r) {
                return r;
            }
            return CheckRoleChange(database, state);
        case ref_mode::Recipes:
            return CheckRecipeDishWeight(state);
        case ref_mode::Stock:
        case ref_mode::Receipts:
            if (CheckResult r = CheckProductionDate(database, state); !r) {
                return r;
            }
            if (CheckResult r = AskExpiredOnDelivery(database, state); !r) {
                return r;
            }
            return CheckQuantity(state);
        case ref_mode::Expenses:
        case ref_mode::WriteOffs:
        case ref_mode::Orders:
            return CheckQuantity(state);
        default:
            return CheckResult::Pass();
    }
}

}  // namespace

CheckResult ValidateFields(jet::Database& database, RecordCardState& state) {
    if (CheckResult r = RunBlocks(database, state); !r) {
        return r;
    }
    // Technology cards are saved as dishes from here on.
    if (state.mode == ref_mode::TechCards) {
        state.mode = ref_mode::Dishes;
    }
    if (state.mode == ref_mode::WriteOffs) {
        return CheckWriteOffStock(database, state);
    }
    return CheckResult::Pass();
}
