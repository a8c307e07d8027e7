#include "store/day_menu_ok.h"

#include "calc/expired_write_off.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "platform/jet/recordset.h"
#include "store/save_error.h"

namespace {

// The write-off of expired lots, while enabled; a write-off made is shown in a nested editor.
void OfferWriteOff(jet::Database& database, const DayMenuOpenCalls& calls) {
    const std::optional<std::int32_t> written = RunExpiredWriteOff(database);
    if (written && calls.showWriteOff) {
        calls.showWriteOff(*written);
    }
}

bool HasEaters(jet::Database& database, std::int32_t dayMenuId) {
    return LookupValue(database,
                       QStringLiteral("select sum(quantity) as q from day_menu_point as d, "
                                      "quantity_eating as q where q.id_day_menu_point=d.id and "
                                      "d.id_day_menu=?"),
                       {jet::Value(dayMenuId)}, QStringLiteral("q"))
               .toDouble() != 0;
}

// The date of the expense that executed the day menu's first menu-requirement; Null when there
// is none.
jet::Value FirstExpenseDate(jet::Database& database, std::int32_t dayMenuId) {
    jet::Recordset first = database.OpenRecordset(
        QStringLiteral("select menutr.id_ex from menutm, menutr where menutm.id_day_menu=? and "
                       "menutr.idm=menutm.idm order by menutm.idtm"),
        {jet::Value(dayMenuId)}, jet::RecordsetType::Snapshot);
    if (first.EOF_() || first.value(QStringLiteral("id_ex")).toInt() <= 0) {
        return {};
    }
    jet::Recordset expense = database.OpenRecordset(
        QStringLiteral("select ddate from expence_docum where id=?"),
        {first.value(QStringLiteral("id_ex"))}, jet::RecordsetType::Snapshot);
    return expense.EOF_() ? jet::Value() : expense.value(QStringLiteral("ddate"));
}

// Whether the expenses and menu-requirements of the day menu take the day menu's date, asked
// when the expense of its first menu-requirement is dated otherwise.
bool AgreeOnDayMenuDate() {
    return ui::MsgBox(QStringLiteral("Дата утвержденного документа меню на день должна "
                                     "соответствовать дате утвержденного документа расхода. "
                                     "Изменить дату у всех связанных документов? \"Да\" - "
                                     "изменить, \"Нет\" - оставить прежней."),
                      ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

// The day menu dated `date`, or its executed expense's date when the user keeps that; or the
// expenses and menu-requirements of the day menu re-dated with it. One transaction.
bool SaveDayMenuDate(jet::Database& database, std::int32_t dayMenuId, const QDate& date) {
    try {
        const jet::Value expenseDate = FirstExpenseDate(database, dayMenuId);
        const bool differs = !expenseDate.isNull() && expenseDate.toDate() != date;
        const bool redate = differs && AgreeOnDayMenuDate();
        const jet::Value day = jet::Value::Date(date);
        jet::Transaction transaction(database);
        if (redate) {
            database.Execute(
                QStringLiteral("update expence_docum set ddate=? where id in (select menutr.id_ex "
                               "from menutr, menutm where menutr.idm=menutm.idm and "
                               "menutm.id_day_menu=?)"),
                {day, jet::Value(dayMenuId)});
            database.Execute(QStringLiteral("update menutr set [date]=?, date_m=? where idm in "
                                            "(select idm from menutm where id_day_menu=?)"),
                             {day, day, jet::Value(dayMenuId)});
        }
        database.Execute(QStringLiteral("update day_menu set ddate=? where id=?"),
                         {differs && !redate ? jet::Value::Date(expenseDate.toDate()) : day,
                          jet::Value(dayMenuId)});
        transaction.Commit();
        return true;
    } catch (const jet::Error& error) {
        ShowDocumentSaveError(error);
        return false;
    }
}

}  // namespace

std::optional<DayMenuOkChoice> AskDayMenuOk() {
    switch (ui::MsgBox(QStringLiteral("Открыть меню-требование? \"Да\" - открыть, \"Нет\" - "
                                      "сохранить меню на день как черновик, \"Отмена\" - "
                                      "вернуться."),
                       ui::Icon::Question, ui::Buttons::YesNoCancel)) {
        case ui::Answer::Yes:
            return DayMenuOkChoice::OpenRequirement;
        case ui::Answer::No:
            return DayMenuOkChoice::Draft;
        default:
            return std::nullopt;
    }
}

DayMenuOpenResult OpenDayMenuFromEditor(jet::Database& database, std::int32_t dayMenuId,
                                        const QDate& date, const DayMenuOpenCalls& calls) {
    OfferWriteOff(database, calls);
    if (!HasEaters(database, dayMenuId)) {
        ui::MsgBox(QStringLiteral("Сначала введите количество питающихся."), ui::Icon::Warning);
        return DayMenuOpenResult::NoEaters;
    }
    if (calls.closeEditor) {
        calls.closeEditor();
    }
    if (!SaveDayMenuDate(database, dayMenuId, date)) {
        return DayMenuOpenResult::DateNotSaved;
    }
    return calls.openRequirement && calls.openRequirement(dayMenuId) ? DayMenuOpenResult::Opened
                                                                     : DayMenuOpenResult::NotOpened;
}

bool DraftDayMenu(jet::Database& database, std::int32_t dayMenuId) {
    try {
        jet::Transaction transaction(database);
        database.Execute(QStringLiteral("update day_menu set status=0 where id=?"),
                         {jet::Value(dayMenuId)});
        database.Execute(QStringLiteral("update expence_docum set status=0 where id in (select "
                                        "menutr.id_ex from menutr, menutm where "
                                        "menutr.idm=menutm.idm and menutm.id_day_menu=?)"),
                         {jet::Value(dayMenuId)});
        database.Execute(QStringLiteral("update menutr set status=0 where idm in (select idm from "
                                        "menutm where id_day_menu=?)"),
                         {jet::Value(dayMenuId)});
        transaction.Commit();
        return true;
    } catch (const jet::Error& error) {
        ShowDocumentSaveError(error);
        return false;
    }
}
