#include "calc/plan_menu_copy.h"

#include <QString>

#include "calc/sql_values.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "platform/jet/error.h"

namespace {

const QString kNoDays =
    QStringLiteral("У выбранного плана-меню не заполнены плановые дни. Копирование не возможно.");

struct SourceDay {
    jet::Value id;
    QString name;
};

std::vector<SourceDay> Days(jet::Database& database, std::int32_t menuTypeId) {
    std::vector<SourceDay> days;
    jet::Recordset rows =
        database.OpenRecordset(QStringLiteral("select * from days where id_type_menu=") +
                                   SqlId(menuTypeId) + QStringLiteral(" order by id;"),
                               jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        days.push_back(
            {rows.value(QStringLiteral("id")), rows.value(QStringLiteral("dname")).toString()});
    }
    return days;
}

// Adds the day to the target and copies its dishes.
void CopyDay(jet::Database& database, const SourceDay& day, std::int32_t targetId) {
    jet::Recordset days = database.OpenRecordset(QStringLiteral("select * from days;"));
    days.AddNew();
    const jet::Value newDay = days.value(QStringLiteral("id"));
    days.setValue(QStringLiteral("id_type_menu"), targetId);
    days.setValue(QStringLiteral("dname"), day.name);
    days.Update();
    database.Execute(
        QStringLiteral("INSERT INTO plan_menu (id_day, id_eating, id_card_recipes, id_type_meal) "
                       "SELECT ?, id_eating, id_card_recipes, id_type_meal FROM plan_menu WHERE "
                       "id_day=? ORDER BY id"),
        {newDay, day.id});
}

void ReportCopyFailure(const jet::Error& error) {
    ui::MsgBox(QStringLiteral("Копирование плана-меню не выполнено: ") + error.description(),
               ui::Icon::Warning);
}

void OfferEaterTypes(const QString& done, const EaterTypesOpener& openEaterTypes) {
    if (ui::MsgBox(done + QStringLiteral(
                              " Для корректной работы программы рекомендуется добавить типы "
                              "довольствующихся для нового плана-меню. При этом будут также "
                              "добавлены (скопированы) выходы блюд и нормы питания. Открыть "
                              "справочник \"Типы довольствующихся\"? \"Да\" - открыть, \"Нет\" - "
                              "не открывать."),
                   ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes) {
        openEaterTypes();
    }
}

}  // namespace

bool CopyPlanMenu(jet::Database& database, std::int32_t targetId, const MenuTypeChooser& choose,
                  const EaterTypesOpener& openEaterTypes) {
    const std::int32_t targetStatus =
        LookupValue(database,
                    QStringLiteral("select * from type_menu where id=") + SqlId(targetId) +
                        QStringLiteral(";"),
                    QStringLiteral("status"))
            .toInt();
    const MenuTypeChoice choice = choose(ChoiceListItems(61, targetStatus, true, targetId));
    if (!choice.confirmed) {
        return false;
    }
    if (choice.chosenId == -1) {
        ui::MsgBox(QStringLiteral("Не был выбран план-меню. Заполнение плана-меню невозможно."),
                   ui::Icon::Warning);
        return false;
    }
    try {
        const std::vector<SourceDay> days = Days(database, choice.chosenId);
        if (days.empty()) {
            ui::MsgBox(kNoDays, ui::Icon::Warning);
            return false;
        }
        jet::Transaction transaction(database);
        for (const SourceDay& day : days) {
            CopyDay(database, day, targetId);
        }
        transaction.Commit();
    } catch (const jet::Error& error) {
        ReportCopyFailure(error);
        return false;
    }
    OfferEaterTypes(QStringLiteral("Добавление (копирование) выполнено."), openEaterTypes);
    return true;
}

bool CopyPlanMenuDays(jet::Database& database, std::int32_t sourceId, std::int32_t targetId,
                      const EaterTypesOpener& openEaterTypes) {
    int copied = 0;
    try {
        const auto status = [&](std::int32_t id) {
            return LookupValue(database,
                               QStringLiteral("select * from type_menu where id=") + SqlId(id) +
                                   QStringLiteral(";"),
                               QStringLiteral("status"))
                .toInt();
        };
        const int sourceStatus = status(sourceId);
        jet::Transaction transaction(database);
        if (sourceStatus != status(targetId)) {
            database.Execute(QStringLiteral("update type_menu set status=? where id=?"),
                             {sourceStatus, targetId});
        }
        const std::vector<SourceDay> days = Days(database, sourceId);
        if (days.empty()) {
            transaction.Commit();
            ui::MsgBox(kNoDays, ui::Icon::Warning);
            return false;
        }
        for (const SourceDay& day : days) {
            if (CountRecords(database, QStringLiteral("select * from days where id_type_menu=") +
                                           SqlId(targetId) + QStringLiteral(" and dname=\"") +
                                           SqlQuote(day.name) + QStringLiteral("\";")) != 0) {
                continue;
            }
            CopyDay(database, day, targetId);
            ++copied;
        }
        transaction.Commit();
    } catch (const jet::Error& error) {
        ReportCopyFailure(error);
        return false;
    }
    if (copied == 0) {
        return false;
    }
    OfferEaterTypes(QStringLiteral("Копирование выполнено."), openEaterTypes);
    return true;
}
