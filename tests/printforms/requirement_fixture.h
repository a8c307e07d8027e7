#pragma once

#include "tests/printforms/report_fixture.h"

// Menu-requirements over the small store: the nursery (Я), the kindergarten (С) and the staff
// (Pes -1); breakfast and lunch; three day menus.
//
//   requirement 1, approved, 05.03.2024, day menu 100: nursery 12 (the larger of its two
//     breakfast counts), kindergarten 20, staff 5; its expense is expense 1
//   requirement 2, approved, 06.03.2024, day menu 101: nursery 11, kindergarten 22
//   requirement 3, a draft of 07.03.2024, day menu 102: nursery 9
class RequirementReportTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        Run({"update INF set famMS='Смирнова', ImMS='Вера', famDir='Директорова', ImDir='Нина'",
             "insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Я', -1)",
             "insert into type_eating (id, ename, shname, status) values (2, 'Сад', 'С', -1)",
             "insert into type_eating (id, ename, shname, status, Pes) values "
             "(3, 'Сотрудники', 'Сотр', -1, -1)",
             "insert into eating (id, ename, [TIME]) values (1, 'Завтрак', #08:30#)",
             "insert into eating (id, ename, [TIME]) values (2, 'Обед', #12:00#)",
             "insert into card_recipes (id, cname) values (10, 'Каша гречневая')",
             "insert into card_recipes (id, cname) values (11, 'Омлет')",
             "insert into card_recipes (id, cname) values (12, 'Суп')"});
        AddDayMenu(100, "03/05/2024");
        AddDayMenu(101, "03/06/2024");
        AddDayMenu(102, "03/07/2024");
        AddPoint(1, 100, 10, 1, {{1, 10}, {2, 20}, {3, 5}});
        AddPoint(2, 100, 11, 1, {{1, 12}});
        AddPoint(3, 100, 12, 2, {{2, 18}});
        AddPoint(4, 101, 10, 1, {{1, 11}, {2, 22}});
        AddPoint(5, 102, 10, 1, {{1, 9}});
        AddRequirement(1, "03/05/2024", true, 100, 1);
        AddRequirement(2, "03/06/2024", true, 101, 0);
        AddRequirement(3, "03/07/2024", false, 102, 0);
    }

    static void AddDayMenu(int id, const char* date) {
        db().Execute(QStringLiteral("insert into day_menu (id, ddate, status) values (?, #") +
                     QString::fromLatin1(date) + QStringLiteral("#, -1)"),
                     {id});
    }
    static void AddPoint(int id, int dayMenu, int card, int meal,
                         std::initializer_list<std::pair<int, int>> eaters) {
        db().Execute(QStringLiteral("insert into day_menu_point (id, id_card_recipe, id_day_menu, "
                                    "id_eating) values (?, ?, ?, ?)"),
                     {id, card, dayMenu, meal});
        for (const auto& [type, count] : eaters) {
            db().Execute(QStringLiteral("insert into quantity_eating (id_day_menu_point, "
                                        "id_type_eating, quantity) values (?, ?, ?)"),
                         {id, type, count});
        }
    }
    static void AddRequirement(int id, const char* date, bool approved, int dayMenu, int expense) {
        db().Execute(QStringLiteral("insert into menutr (IDM, [date], status, id_ex, nom_m) "
                                    "values (?, #") +
                         QString::fromLatin1(date) + QStringLiteral("#, ?, ?, ?)"),
                     {id, approved ? -1 : 0, expense, QString::number(10 + id)});
        db().Execute(QStringLiteral("insert into menutm (IDM, ID_day_menu) values (?, ?)"),
                     {id, dayMenu});
    }
};
