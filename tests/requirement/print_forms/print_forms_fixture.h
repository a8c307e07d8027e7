#pragma once

#include <QFile>

#include "platform/sheet/template_description.h"
#include "platform/sheet/workbook.h"
#include "requirement_printouts/print_form_options.h"
#include "tests/calc/calc_fixture.h"

// A stored menu-requirement of today's day menu 1 (number 7), requirement 5:
// types of eaters 1 Ясли and 2 Сад (children) and 3 Сотр (staff); dish categories 1 Гарниры
// (card 10 Пюре) and 2 Вторые (card 13 Омлет); card 10 at breakfast for 20 Ясли, 10 Сад and 5
// Сотр and again at lunch for 4 Ясли; card 13 at lunch for 25 Ясли.
// Products 1 Картофель and 2 Масло in kg (1000 g), 7 Соль with code "007" and no unit row.
// Lots of potatoes: 50 per kg in store 1 and 0.06 per g (60 per kg) in store 2, both received
// two days ago; 70 from a receipt not approved; 80 of an opening lot dated tomorrow. Butter: an
// opening lot without a date at 700.
class PrintFormsTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        AddRecipes();
        Run({"update type_eating set shname='Ясли', pes=0, kod='Я' where id=1",
             "insert into type_eating (id, ename, shname, pes, kod, status, id_type_menu) values "
             "(2, 'Сад', 'Сад', 0, 'С', -1, 1)",
             "insert into type_eating (id, ename, shname, pes, kod, status, id_type_menu) values "
             "(3, 'Сотрудники', 'Сотр', -1, 'П', -1, 1)",
             "insert into type_meal (id, tname) values (1, 'Гарниры')",
             "insert into type_meal (id, tname) values (2, 'Вторые')",
             "insert into card_recipes (id, cname, id_type_meal) values (13, 'Омлет', 2)",
             "update card_recipes set id_type_meal=1 where id=10",
             "insert into eating (id, ename) values (1, 'Завтрак')",
             "insert into eating (id, ename) values (2, 'Обед')",
             "insert into output (id_card_recipe, id_type_eating, output1) values (10, 2, 200)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (10, 3, 250)",
             "insert into output (id_card_recipe, id_type_eating, output1) values (13, 1, 100)",
             "insert into ed_izmer (id, ename, koef) values (3, 'г', 1)",
             "insert into products (id, pname, id_ed_izmer, schif, rule_okr) values "
             "(7, ' Соль ', 99, '007', 0)",
             "insert into day_menu (id, ddate, id_type_menu, nom, filtr) values (1, " + Day(0) +
                 ", 1, '7', 0)",
             "insert into plstoim (id_type_eating, pldate, stoim) values (1, " + Day(-10) +
                 ", 100)",
             "insert into plstoim (id_type_eating, pldate, stoim) values (1, " + Day(-1) +
                 ", 120.125)",
             "insert into plstoim (id_type_eating, pldate, stoim) values (1, " + Day(1) + ", 999)",
             "insert into menutr (idm, [date], status) values (5, " + Day(0) + ", 0)",
             "insert into menutm (idm, id_day_menu) values (5, 1)"});
        AddDish(1, 10, 1, {{1, 20}, {2, 10}, {3, 5}});
        AddDish(2, 13, 2, {{1, 25}});
        AddDish(3, 10, 2, {{1, 4}});
        // card, type, meal, product, output, kol, kolN, kolv, kolNv
        AddLine(10, 1, 1, 1, 150, 40, 30, 0.8, 0.6);
        AddLine(10, 1, 1, 2, 150, 10, 9, 0.2, 0.18);
        AddLine(10, 2, 1, 1, 200, 50, 40, 0.5, 0.4);
        AddLine(10, 3, 1, 1, 250, 60, 50, 0.3, 0.25);
        AddLine(13, 1, 2, 2, 100, 5, 5, 0.125, 0.125);
        AddLine(13, 1, 2, 7, 100, 3, 3, 75, 75);
        AddLine(10, 1, 2, 1, 150, 40, 30, 0.16, 0.12);
        Run({"insert into receipt (id, rdate, status) values (1, " + Day(-2) + ", -1)",
             "insert into receipt (id, rdate, status) values (2, " + Day(-2) + ", -1)",
             "insert into receipt (id, rdate, status) values (3, " + Day(-1) + ", 0)",
             "insert into storage (id, id_product, id_receipt, id_ed_izmer, cost, status, idss) "
             "values (1, 1, 1, 1, 50, 0, 1)",
             "insert into storage (id, id_product, id_receipt, id_ed_izmer, cost, status, idss) "
             "values (2, 1, 2, 3, 0.06, 0, 2)",
             "insert into storage (id, id_product, id_receipt, id_ed_izmer, cost, status, idss) "
             "values (3, 1, 3, 1, 70, 0, 1)",
             "insert into storage (id, id_product, id_ed_izmer, cost, status, rddate, idss) "
             "values (4, 1, 1, 80, -1, " +
                 Day(1) + ", 1)",
             "insert into storage (id, id_product, id_ed_izmer, cost, status, idss) values "
             "(5, 2, 1, 700, -1, 1)"});
    }

    static void AddDish(int point, int card, int meal,
                        std::initializer_list<std::pair<int, int>> eaters) {
        db().Execute(QStringLiteral("insert into day_menu_point (id, id_day_menu, id_card_recipe, "
                                    "id_eating) values (?, 1, ?, ?)"),
                     {point, card, meal});
        for (const auto& [type, count] : eaters) {
            db().Execute(QStringLiteral("insert into quantity_eating (id_day_menu_point, "
                                        "id_type_eating, quantity) values (?,?,?)"),
                         {point, type, count});
        }
    }

    static void AddLine(int card, int type, int meal, int product, double output, double kol,
                        double kolN, double kolv, double kolNv) {
        db().Execute(QStringLiteral("insert into menutr_point (idm, id_card, id_type_eating, "
                                    "id_eating, id_product, output, kol, kolN, kolv, kolNv) "
                                    "values (5,?,?,?,?,?,?,?,?,?)"),
                     {card, type, meal, product, output, kol, kolN, kolv, kolNv});
    }

    static PrintFormRequest Request(int menuTypeStatus, int priceMode = 0, int store = 0) {
        PrintFormRequest request;
        request.dayMenuId = 1;
        request.requirementId = 5;
        request.storeId = store;
        request.menuTypeStatus = menuTypeStatus;
        request.priceMode = priceMode;
        return request;
    }

    // The template as the build makes it, saved and opened as a printout opens it.
    sheet::Workbook Template(const QString& name) {
        QFile description(
            SourcePath(QStringLiteral("tools/sheet_templates/forms/") + name + ".json"));
        EXPECT_TRUE(description.open(QIODevice::ReadOnly));
        sheet::Workbook built;
        QString error;
        EXPECT_TRUE(sheet::BuildFromDescription(description.readAll(), &built, &error))
            << error.toStdString();
        const QString path = scratchPath(name + ".xltx");
        EXPECT_TRUE(built.SaveAs(path));
        sheet::Workbook opened;
        EXPECT_TRUE(opened.open(path));
        return opened;
    }

    // The workbook saved and read back.
    sheet::Workbook Reopened(sheet::Workbook& book) {
        const QString path = scratchPath(QStringLiteral("printed.xlsx"));
        EXPECT_TRUE(book.SaveAs(path)) << book.lastError().toStdString();
        sheet::Workbook opened;
        EXPECT_TRUE(opened.open(path));
        return opened;
    }

    // The texts shown, a merged area's only in its top-left cell.
    static QStringList Texts(const sheet::Worksheet& ws, int row, int first, int last) {
        QStringList texts;
        for (int column = first; column <= last; ++column) {
            const sheet::Range area = ws.Cells(row, column).MergeArea();
            texts.append(area.row() == row && area.column() == column ? ws.Cells(row, column).text()
                                                                      : QString());
        }
        return texts;
    }
    static QStringList Formulas(const sheet::Worksheet& ws, int row, int first, int last) {
        QStringList formulas;
        for (int column = first; column <= last; ++column) {
            formulas.append(ws.Cells(row, column).formulaLocal());
        }
        return formulas;
    }
};
