#include "cards/tech_card_rows.h"

#include "calc/card_recalc_offer.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/save_error_message.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"

namespace cards {

namespace {

// Reports a kept row; false when the user stops the walk.
bool Report(const QString& text, int remaining) {
    if (remaining > 1) {
        return ui::MsgBox(text + QStringLiteral("\r\n\r\nУдалить остальные выделенные строки?"),
                          ui::Icon::Warning, ui::Buttons::YesNo, QString(),
                          ui::DefaultButton::Second) == ui::Answer::Yes;
    }
    ui::MsgBox(text, ui::Icon::Warning, ui::Buttons::Ok);
    return true;
}

double Count(jet::Database& database, const QString& sql, const std::vector<jet::Value>& params,
             const QString& field) {
    return LookupValue(database, sql, params, field).toDouble();
}

// Runs a DELETE; a failure is shown and the row kept.
bool DeleteRow(jet::Database& database, const QString& sql, std::int32_t key) {
    try {
        database.Execute(sql, {jet::Value(key)});
        return true;
    } catch (const jet::Error& error) {
        ui::MsgBox(SaveErrorMessage(error, QStringLiteral("справочнике")), ui::Icon::Warning,
                   ui::Buttons::Ok);
        return false;
    }
}

// Where the dish is used with the output's type of eaters; "" when nowhere.
QString OutputUse(jet::Database& database, std::int32_t cardId, std::int32_t eaterTypeId) {
    const std::vector<jet::Value> params{jet::Value(cardId), jet::Value(eaterTypeId)};
    if (Count(database,
              QStringLiteral("select count(plan_menu.id) as ss from plan_menu, days, type_eating "
                             "where id_card_recipes=? and days.id=plan_menu.id_day and "
                             "days.id_type_menu=type_eating.id_type_menu and type_eating.id=?;"),
              params, QStringLiteral("ss")) > 0) {
        return QStringLiteral(", так как блюдо используется в плане-меню.");
    }
    const QString dayMenu = QStringLiteral(", так как блюдо используется в меню на день.");
    if (Count(database,
              QStringLiteral("select count(day_menu.id) as ss from day_menu, day_menu_point, "
                             "type_eating where day_menu.id=day_menu_point.id_day_menu and "
                             "id_card_recipe=? and day_menu.id_type_menu=type_eating.id_type_menu "
                             "and type_eating.id=?;"),
              params, QStringLiteral("ss")) > 0) {
        return dayMenu;
    }
    if (Count(database,
              QStringLiteral("select count(idmp) as ss from menutr_point where id_card=? and "
                             "id_type_eating=?;"),
              params, QStringLiteral("ss")) > 0) {
        return dayMenu;
    }
    return QString();
}

}  // namespace

bool RequireCardSaved(bool forDeletion, bool acceptUnsaved, bool unsaved,
                      const TechCardState& state, const std::function<bool()>& save,
                      const std::function<void()>& focusNumber) {
    const bool stored = state.cardId != 0 && !state.copyMode;
    if (!unsaved) {
        if (stored) {
            return true;
        }
        ui::MsgBox(QStringLiteral("Необходимо сначала заполнить поля для технологической карты."),
                   ui::Icon::Warning, ui::Buttons::Ok);
        focusNumber();
        return false;
    }
    if (stored) {
        if (acceptUnsaved) {
            return true;
        }
        ui::MsgBox(QStringLiteral("Есть несохраненные данные, необходимо сохранить карту."),
                   ui::Icon::Information, ui::Buttons::Ok);
    } else {
        ui::MsgBox(forDeletion ? QStringLiteral("Карта не сохранена, сохраните карту и повторите "
                                                "действие удаления.")
                               : QStringLiteral("Необходимо сохранить карту."),
                   ui::Icon::Information, ui::Buttons::Ok);
    }
    if (!save()) {
        return false;
    }
    return !forDeletion;
}

TechDeletionResult DeleteTechCardRows(jet::Database& database, bool ingredients,
                                      std::int32_t cardId,
                                      const std::vector<TechSelectedRow>& selected,
                                      const std::function<void()>& started) {
    TechDeletionResult result;
    int remaining = static_cast<int>(selected.size());
    if (ui::MsgBox(QStringLiteral("Удалить выделенн") +
                       (remaining < 2 ? QStringLiteral("ую строку?") : QStringLiteral("ые строки?")),
                   ui::Icon::Warning, ui::Buttons::YesNo, QString(),
                   ui::DefaultButton::Second) != ui::Answer::Yes) {
        return result;
    }
    result.confirmed = true;
    started();
    QString cardName;
    std::int32_t deletedCardId = 0;
    for (const TechSelectedRow& row : selected) {
        if (result.firstPosition == 0) {
            result.firstPosition = row.position;
        }
        if (ingredients) {
            if (row.key == 0) {
                if (!Report(QStringLiteral("Невозможно удалить продукт/блюдо ") +
                                ui::Quoted(row.name) +
                                QStringLiteral(", так как он/оно является ингредиентом вложенного "
                                               "блюда. Удалите вложенное блюдо."),
                            remaining--)) {
                    break;
                }
                continue;
            }
            if (Count(database,
                      QStringLiteral("SELECT Count(recipes.id) AS [Count-id] From recipes WHERE "
                                     "recipes.id_MAINCARD=?;"),
                      {jet::Value(row.key)}, QStringLiteral("Count-id")) > 0) {
                if (!Report(QStringLiteral("Невозможно удалить основной продукт/блюдо ") +
                                ui::Quoted(row.name) +
                                QStringLiteral(", так как для него добавлены варианты. Сначала "
                                               "удалите варианты."),
                            remaining--)) {
                    break;
                }
                continue;
            }
            jet::Recordset owner = database.OpenRecordset(
                QStringLiteral("select c.id, c.cname from card_recipes as c, recipes as r where "
                               "r.id_card_recipes=c.id and r.id=?;"),
                {jet::Value(row.key)}, jet::RecordsetType::Snapshot);
            if (!owner.EOF_()) {
                cardName = owner.value(QStringLiteral("cname")).toString();
                deletedCardId = owner.value(QStringLiteral("id")).toInt();
            }
            if (DeleteRow(database, QStringLiteral("DELETE recipes.* From recipes WHERE recipes.id=?;"),
                          row.key)) {
                ++result.deleted;
            }
            continue;
        }
        // A menu type's heading is no output.
        if (row.key == 0) {
            continue;
        }
        const std::int32_t eaterTypeId =
            LookupValue(database, QStringLiteral("select id_type_eating from output where id=?;"),
                        {jet::Value(row.key)}, QStringLiteral("id_type_eating"))
                .toInt();
        const QString use = OutputUse(database, cardId, eaterTypeId);
        if (!use.isEmpty()) {
            if (!Report(QStringLiteral("Невозможно удалить выход ") + ui::Quoted(row.name) + use,
                        remaining--)) {
                break;
            }
            continue;
        }
        if (result.deleted == 0 &&
            ui::MsgBox(QStringLiteral("Внимание! Для корректной работы в технологических картах "
                                      "должны быть введены выходы для каждого типа "
                                      "довольствующихся. Удалить выход?"),
                       ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) {
            result.stoppedAtOutputQuestion = true;
            return result;
        }
        if (DeleteRow(database, QStringLiteral("DELETE output.* From output WHERE output.id=?;"),
                      row.key)) {
            ++result.deleted;
        }
    }
    if (ingredients && result.deleted > 0) {
        result.recalculatedComposition = OfferCardRecalc(database, cardName, deletedCardId);
    }
    return result;
}

}  // namespace cards
