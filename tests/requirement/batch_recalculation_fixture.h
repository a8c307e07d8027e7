/*
 * Seeds a small database in which rebuilding the lots' consumption has one predictable result, and
 * supplies the texts the run shows the user. SetUp writes the reference rows and two lots, then
 * calls AddRequirement, which stores a day menu, its requirement, the expense document and one
 * expense line under ids derived from a single number. Tests run the recalculation and read the
 * lines back through Lines, which relies on the same numbering. The hand-over globals are shared
 * with the requirement code, so SetUp resets them.
 */
#pragma once

#include <QDate>
#include <QStringList>

#include "platform/jet/recordset.h"
#include "requirement/requirement_state.h"
#include "tests/calc/calc_fixture.h"

// Stored menu-requirements around 5 March 2024 ("the date"), each on a day menu of its own
// serving card 10 to 10 eaters of type 1, needing product 1 (grams, whole units) and executed
// by expense document 100 + its id dated as the requirement:
//   1  4 March, approved, need 1, its document issues 1 from lot 1
//   2  5 March, approved, need 4, its document holds a stale line of 50 from lot 2
//   3  6 March, approved, need 4, stale as 2
//   4  6 March, not approved (its document a draft), stale as 2
//   5  7 March, approved but without its day-menu link, stale as 2
// Lot 1 holds 6, lot 2 holds 10, both opening lots of 1 January.
class BatchRecalcTest : public CalcTest {
protected:
    static QDate TheDate() { return QDate(2024, 3, 5); }

    void SetUp() override {
        CalcTest::SetUp();
        Run({"insert into ed_izmer (id, ename, koef) values (1, 'г', 1)",
             "insert into products (id, pname, id_ed_izmer, rule_okr) values (1, 'Мука', 1, 1)",
             "insert into type_menu (id, tname, status) values (1, 'Основное', 0)",
             "insert into type_eating (id, ename, shname, status, id_type_menu) values (1, "
             "'Ясли', 'Я', -1, 1)",
             "insert into eating (id, ename) values (1, 'Обед')",
             "insert into card_recipes (id, cname, cost) values (10, 'Суп', 50)",
             "insert into storage (id, id_product, id_ed_izmer, quantity, cost, status, idss, "
             "rddate) values (1, 1, 1, 6, 1, -1, 1, #01/01/2024#)",
             "insert into storage (id, id_product, id_ed_izmer, quantity, cost, status, idss, "
             "rddate) values (2, 1, 1, 10, 1, -1, 1, #01/01/2024#)"});
        // Issuing 1 from lot 1 here leaves 5 of its 6 for the later requirements. Rebuilt in date
        // order, requirement 2 takes 4 of them and requirement 3 the last 1 plus 3 from lot 2, so
        // changing these quantities changes the lines the tests expect.
        AddRequirement(1, -1, true, 1, true, 1, 1);
        AddRequirement(2, 0, true, 4);
        AddRequirement(3, 1, true, 4);
        AddRequirement(4, 1, false, 4);
        AddRequirement(5, 2, true, 4, false);
        // Globals outlive a test, so a value left by an earlier one would leak in: with the flag
        // set, the tests' request carries RequirementDayMenuId as the day menu to leave out.
        RequirementExpenseRunning = false;
        RequirementDayMenuId = 0;
        WorkingCopyId = 0;
    }
    void TearDown() override {
        RequirementExpenseRunning = false;
        CalcTest::TearDown();
    }

    // Requirement `id` dated `days` after the date, with one line of `lot` in its document.
    static void AddRequirement(int id, int days, bool approved, double need, bool linked = true,
                               int lot = 2, double issued = 50) {
        const jet::Value date = jet::Value::Date(TheDate().addDays(days));
        // -1 is how Jet stores True. Day menu, requirement and document get the same status, which
        // is why requirement 4 has a draft document.
        const jet::Value status(approved ? -1 : 0);
        // Lines and the tests find the document by this 100 + id rule, so a changed offset must
        // change there too.
        const int document = 100 + id;
        db().Execute(QStringLiteral("insert into day_menu (id, ddate, id_type_menu, nom, filtr, "
                                    "status) values (?,?,1,?,1,?)"),
                     {id, date, QString::number(id), status});
        db().Execute(QStringLiteral("insert into day_menu_point (id, id_day_menu, "
                                    "id_card_recipe, id_eating) values (?,?,10,1)"),
                     {id, id});
        db().Execute(QStringLiteral("insert into quantity_eating (id_day_menu_point, "
                                    "id_type_eating, quantity) values (?,1,10)"),
                     {id});
        // id_ex ties the requirement to its document. The failure test expects the message to name
        // number 3 and 06.03.2024 for id 3, so number and date must stay derived this way.
        db().Execute(QStringLiteral("insert into menutr (idm, [date], status, id_ex, nom_m, "
                                    "date_m, stoim) values (?,?,?,?,?,?,0)"),
                     {id, date, status, document, QString::number(id), date});
        // Without this row the requirement stays approved but has no day menu, and the run neither
        // counts nor rebuilds it.
        if (linked) {
            db().Execute(
                QStringLiteral("insert into menutm (idm, id_day_menu, idskl) values (?,?,0)"),
                {id, id});
        }
        db().Execute(QStringLiteral("insert into menutr_point (idm, id_product, id_type_eating, "
                                    "id_eating, id_card, kol, kolv, output) values "
                                    "(?,1,1,1,10,?,?,200)"),
                     {id, need * 100, need});
        db().Execute(QStringLiteral("insert into expence_docum (id, ddate, status, [№docum]) "
                                    "values (?,?,?,?)"),
                     {document, date, status, QString::number(document)});
        // The default line of 50 is more than lot 2's 10 can cover, so a line that was not rebuilt
        // stands out in the listing.
        db().Execute(QStringLiteral("insert into expense (id_storage, quantity, "
                                    "id_expence_docum, id_type_eating) values (?,?,?,1)"),
                     {lot, issued, document});
    }

    // The lines of requirement `id`'s document in order: "lot: quantity".
    static QStringList Lines(int id) {
        // Ordering by id keeps the listing stable, so a need split over two lots compares as "1:
        // 1", "2: 3". A document without lines gives an empty list.
        QStringList lines;
        jet::Recordset rows = db().OpenRecordset(
            QStringLiteral("select * from expense where id_expence_docum=? order by id"),
            {jet::Value(100 + id)}, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            lines << QStringLiteral("%1: %2")
                         .arg(rows.value(QStringLiteral("id_storage")).toInt())
                         .arg(rows.value(QStringLiteral("quantity")).toDouble());
        }
        return lines;
    }

    static QString RecalcQuestion(const QString& date = QStringLiteral("05.03.2024")) {
        return QStringLiteral(
                   "Изменения этого документа затрагивают партионный учет продуктов на складе. "
                   "Сейчас программа будет заново заполнять и утверждать документы по расходу "
                   "продуктов (на основании утвержденных меню-требований), начиная с даты ") +
               date +
               QStringLiteral(
                   ". Это может занять несколько минут.\n\nВнимание: документы \"Расход\" "
                   "будут заполнены заново. Если Вы вручную корректировали эти документы то "
                   "изменения, внесенные вручную, начиная с даты ") +
               date +
               QStringLiteral(
                   " будут потеряны. (Меню-требования, заказ, приход, списание остаются без "
                   "изменений.) Выполнить?");
    }
    static QString Success() {
        return QStringLiteral("Операция перерасчета остатков партий продуктов успешно выполнена.");
    }
    // Expected both after a No and after a failed run, where it follows the failure message.
    static QString DeclinedWarning() {
        return QStringLiteral(
            "Поскольку перерасчет расходования партий продуктов не был выполнен, то остатки по "
            "складу по партиям товаров могут быть некорректны. Общее количество оставшихся "
            "продуктов по всем партиям остается верным.");
    }
};
