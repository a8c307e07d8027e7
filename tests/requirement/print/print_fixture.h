#pragma once

#include <QDir>

#include "common/main_window_port.h"
#include "platform/settings/settings.h"
#include "platform/sheet/template_description.h"
#include "platform/sheet/workbook.h"
#include "requirement/requirement_printouts.h"
#include "tests/calc/calc_fixture.h"

// A stored menu-requirement of day menu 1 (1 September 2015, number 12, sum 250.5) with two
// meals, two dishes and two types of eaters:
// - types of eaters 1 "Ясли" and 2 "Сад 3-7"; meals 1 "Завтрак" and 2 "Обед"; dish categories
//   1 "Первые блюда" and 2 "Напитки";
// - line 1: "Каша" (card 10, category 1) at breakfast for 10 Ясли and 20 Сад;
//   line 2: "Чай" (card 11, category 2) at lunch for 10 Ясли and 20 Сад;
// - products 1 "Крупа" (code "007", кг), 2 "Сахар" (code "12", a unit that is not there),
//   3 "Заварка" (code "5", кг);
// - requirement 5: Каша: Крупа for both types, Сахар for Ясли; Чай: Заварка for both, Сахар
//   for Сад; brutto and netto apart;
// - the INF row with Nulls and an empty given name; planned costs of Ясли 100 from August and
//   999 from October, of Сад Null.
class PrintTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        QDir(programFolder()).mkpath(QStringLiteral("Документы"));
        QDir(programFolder()).mkpath(QStringLiteral("Шаблоны"));
        Run({
            "insert into type_menu (id, tname, status) values (1, 'По приемам', 2)",
            "insert into type_menu (id, tname, status) values (2, 'По категориям', 1)",
            "insert into type_eating (id, ename, shname, status, id_type_menu) values "
            "(1, 'Ясли', 'Ясли', -1, 1)",
            "insert into type_eating (id, ename, shname, status, id_type_menu) values "
            "(2, 'Сад', 'Сад 3-7', -1, 1)",
            "insert into type_meal (id, tname) values (1, 'Первые блюда')",
            "insert into type_meal (id, tname) values (2, 'Напитки')",
            "insert into eating (id, ename) values (1, 'Завтрак')",
            "insert into eating (id, ename) values (2, 'Обед')",
            "insert into card_recipes (id, cname, id_type_meal) values (10, 'Каша', 1)",
            "insert into card_recipes (id, cname, id_type_meal) values (11, 'Чай', 2)",
            "insert into output (id_card_recipe, id_type_eating, output1) values (10, 1, 150)",
            "insert into output (id_card_recipe, id_type_eating, output1) values (10, 2, 200)",
            "insert into output (id_card_recipe, id_type_eating, output1) values (11, 1, 180)",
            "insert into output (id_card_recipe, id_type_eating, output1) values (11, 2, 200)",
            "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
            "insert into products (id, pname, schif, id_ed_izmer) values (1, 'Крупа', '007', 1)",
            "insert into products (id, pname, schif, id_ed_izmer) values (2, 'Сахар', '12', 99)",
            "insert into products (id, pname, schif, id_ed_izmer) values (3, 'Заварка', '5', 1)",
            "insert into day_menu (id, ddate, id_type_menu, nom, sum, status) values "
            "(1, #09/01/2015#, 1, '12', 250.5, 0)",
            "insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) values "
            "(1, 1, 10, 1)",
            "insert into day_menu_point (id, id_day_menu, id_card_recipe, id_eating) values "
            "(2, 1, 11, 2)",
            "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
            "(1, 1, 10)",
            "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
            "(1, 2, 20)",
            "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
            "(2, 1, 10)",
            "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values "
            "(2, 2, 20)",
            "insert into menutr (idm, status) values (5, 0)",
            "insert into menutm (idm, id_day_menu) values (5, 1)",
            "insert into plstoim (id_type_eating, pldate, stoim) values (1, #08/01/2015#, 100)",
            "insert into plstoim (id_type_eating, pldate, stoim) values (1, #10/01/2015#, 999)",
            "insert into plstoim (id_type_eating, pldate, stoim) values (2, #08/01/2015#, Null)",
            "update INF set famdir='Иванова', "
            "imdir='мария', otchdir=Null, okpo='123', inn='456', famb='Петрова', imb='', "
            "otchb='ивановна', famms=Null, imms='Ольга', otchms='Ивановна', fammat='Сидоров', "
            "immat='пётр', otchmat='сергеевич', famP='Кузнецова', [imp]='Анна', otchp=Null, "
            "famk='Орлов', imk=Null, otchk='Ильич', schab=0",
        });
        db().Execute(QStringLiteral("update INF set naim=?"),
                     {QStringLiteral("Детский сад\r\n№ 5")});
        AddLine(10, 1, 1, 0.05, 0.04, 0.5, 0.4);
        AddLine(10, 1, 2, 0.06, 0.05, 1.2, 1.0);
        AddLine(10, 2, 1, 0.01, 0.01, 0.1, 0.1);
        AddLine(11, 3, 1, 0.001, 0.001, 0.01, 0.01);
        AddLine(11, 3, 2, 0.002, 0.002, 0.04, 0.04);
        AddLine(11, 2, 2, 0.015, 0.015, 0.3, 0.3);
    }

    // A stored line of requirement 5: one product of a dish for a type of eaters at the
    // dish's meal (Каша at breakfast, Чай at lunch).
    static void AddLine(int card, int product, int type, double kol, double kolN, double kolv,
                        double kolNv) {
        db().Execute(QStringLiteral("insert into menutr_point (idm, id_card, id_eating, "
                                    "id_type_eating, id_product, output, kol, kolN, kolv, "
                                    "kolNv) values (5, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {card, card == 10 ? 1 : 2, type, product,
                      card == 10 ? (type == 1 ? 150 : 200) : (type == 1 ? 180 : 200), kol, kolN,
                      kolv, kolNv});
    }

    static RequirementPrintTarget Target() {
        RequirementPrintTarget target;
        target.dayMenuId = 1;
        target.requirementId = 5;
        return target;
    }

    static void SetUserSetting(const char* key, const QString& text) {
        settings::WriteSetting(QLatin1String(settings::kUserSection), QLatin1String(key), text);
    }

    // Installs the template as the build makes it from its description.
    void InstallTemplate(const QString& name) {
        QFile description(SourcePath(QStringLiteral("tools/sheet_templates/forms/") + name +
                                     QStringLiteral(".json")));
        ASSERT_TRUE(description.open(QIODevice::ReadOnly)) << name.toStdString();
        sheet::Workbook built;
        QString error;
        ASSERT_TRUE(sheet::BuildFromDescription(description.readAll(), &built, &error))
            << error.toStdString();
        ASSERT_TRUE(built.SaveAs(programFolder() + QStringLiteral("/Шаблоны/") + name +
                                 QStringLiteral(".xltx")));
    }

    // The saved workbook read back.
    static sheet::Workbook Reopen(const QString& path) {
        sheet::Workbook book;
        EXPECT_TRUE(book.open(path)) << path.toStdString();
        return book;
    }
};

// Records the status texts and the calls to bring the main window forward.
class RecordingMainWindow : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { statusTexts.append(text); }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    void BringForward() override { ++broughtForward; }

    QStringList statusTexts;
    int broughtForward = 0;
};
