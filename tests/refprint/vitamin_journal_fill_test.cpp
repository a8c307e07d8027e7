#include <gtest/gtest.h>

#include <QDateEdit>
#include <cmath>
#include <memory>

#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "reference/frm_sprav.h"
#include "refprint/register_reference_printouts.h"
#include "refprint/vitamin_journal_fill.h"
#include "tests/reference/reference_fixture.h"

namespace {

// Period 1..30 September 2023. Vitamin preparations 100 and 101 (group 2 "Витамины"), potato 1
// elsewhere. Meals 1 breakfast 08:30 and 2 lunch 12:15. Requirement 1 (approved, 1 Sept) uses
// day menu 5, whose lunch serves dish 10 to 30 + 10 eaters, and issues 0.15 + 0.05 g of
// preparation 100 for dish 10 at lunch.
class VitaminJournalFillTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        Run({
            "insert into product_group (id, pname) values (1, 'Овощи')",
            "insert into product_group (id, pname) values (2, 'Витамины')",
            "insert into product_group (id, pname) values (3, 'Витаминные смеси')",
            "insert into products (id, pname, id_product_group) values (1, 'Картофель', 1)",
            "insert into products (id, pname, id_product_group) values (100, 'Аскорбинка', 2)",
            "insert into products (id, pname, id_product_group) values (101, 'Ревит', 2)",
            "insert into products (id, pname, id_product_group) values (102, 'Смесь', 3)",
            "insert into eating (id, ename, [time]) values (1, 'Завтрак', #08:30:00#)",
            "insert into eating (id, ename, [time]) values (2, 'Обед', #12:15:00#)",
            "insert into card_recipes (id, cname) values (10, 'Компот')",
            "insert into card_recipes (id, cname) values (11, 'Кисель')",
        });
        AddRequirement(1, "09/01/2023", true, 5);
        AddServing(50, 5, 10, 2, {30, 10});
        AddIssue(1, 100, 2, 10, 0.15);
        AddIssue(1, 100, 2, 10, 0.05);
    }

    static void AddRequirement(int id, const char* date, bool approved, int dayMenu) {
        db().Execute(QStringLiteral("insert into MENUTR (IDM, [date], status) values (?, #") +
                         QLatin1String(date) + QStringLiteral("#, ?)"),
                     {id, approved});
        db().Execute(QStringLiteral("insert into MENUTM (IDM, ID_day_menu) values (?, ?)"),
                     {id, dayMenu});
    }
    static void AddServing(int line, int dayMenu, int dish, int meal,
                           std::initializer_list<int> eaters) {
        db().Execute(QStringLiteral("insert into day_menu_point (id, id_day_menu, id_card_recipe, "
                                    "id_eating) values (?, ?, ?, ?)"),
                     {line, dayMenu, dish, meal});
        int type = 0;
        for (int count : eaters) {
            db().Execute(QStringLiteral("insert into quantity_eating (id_day_menu_point, "
                                        "id_type_eating, quantity) values (?, ?, ?)"),
                         {line, ++type, count});
        }
    }
    static void AddIssue(int requirement, int product, int meal, int dish, double quantity) {
        db().Execute(QStringLiteral("insert into MENUTR_POINT (IDM, id_product, id_eating, "
                                    "id_card, id_type_eating, kolv) values (?, ?, ?, ?, 1, ?)"),
                     {requirement, product, meal, dish, quantity});
    }

    static JournalFillOutcome Fill(QDate start = QDate(2023, 9, 1),
                                   QDate end = QDate(2023, 9, 30)) {
        return FillVitaminJournal(db(), start, end);
    }

    // The fill's rows: "dish/product/dd.MM eaters total perEater hh:mm-hh:mm".
    static QStringList JournalRows() {
        QStringList rows;
        for (jet::Recordset r = db().OpenRecordset(
                 QStringLiteral("select * from vitamin_report where PRO=-1 order by id"));
             !r.EOF_(); r.MoveNext()) {
            const auto time = [&](const char* field) {
                const jet::Value value = r.value(QLatin1String(field));
                return value.isNull() ? QStringLiteral("-")
                                      : value.toDateTime().time().toString(QStringLiteral("hh:mm"));
            };
            const auto number = [&](const char* field) {
                const jet::Value value = r.value(QLatin1String(field));
                return value.isNull() ? QStringLiteral("-")
                                      : QString::number(value.toDouble(), 'g', 6);
            };
            rows.append(
                r.value(QStringLiteral("id_cards_recipes")).toString() + u'/' +
                r.value(QStringLiteral("id_vitamin")).toString() + u'/' +
                r.value(QStringLiteral("vdate")).toDate().toString(QStringLiteral("dd.MM")) + u' ' +
                number("quantity_eatings") + u' ' + number("qv") + u' ' + number("quantity_vita") +
                u' ' + time("time1") + u'-' + time("time2"));
        }
        return rows;
    }
};

TEST_F(VitaminJournalFillTest, ApprovedRequirementsOfThePeriodGiveOneRowPerDishPreparationAndDay) {
    // Counted: the period's first and last days. Not counted: a draft, a day outside.
    AddRequirement(2, "09/30/2023", true, 6);
    AddServing(60, 6, 11, 1, {3});
    AddIssue(2, 101, 1, 11, 0.1);
    AddIssue(2, 1, 1, 11, 500);  // not a preparation
    AddRequirement(3, "09/15/2023", false, 5);
    AddIssue(3, 101, 2, 10, 1);
    AddRequirement(4, "10/01/2023", true, 5);
    AddIssue(4, 101, 2, 10, 1);

    EXPECT_EQ(Fill(), JournalFillOutcome::Filled);
    EXPECT_EQ(JournalRows(), QStringList({"10/100/01.09 40 0.2 0.005 12:15-12:15",
                                          "11/101/30.09 3 0.1 0.033 08:30-08:30"}));
}

TEST_F(VitaminJournalFillTest, ASecondFillChangesTheSameRowsAndKeepsTheirNotes) {
    // A typed row naming vitamin 100 of the vitamin table is no row of preparation 100.
    Run(
        {"insert into vitamin_report (id_vitamin, id_cards_recipes, vdate, PRO, qv, notes) "
         "values (100, 10, #09/01/2023#, 0, 7, 'вручную')"});
    ASSERT_EQ(Fill(), JournalFillOutcome::Filled);
    Run({"update vitamin_report set notes='проверено' where PRO=-1",
         "update MENUTR_POINT set kolv=0.4 where kolv=0.05"});

    ASSERT_EQ(Fill(), JournalFillOutcome::Filled);
    EXPECT_EQ(JournalRows(), QStringList({"10/100/01.09 40 0.55 0.014 12:15-12:15"}));
    EXPECT_EQ(Value("select notes from vitamin_report where PRO=-1", "notes").toString(),
              QStringLiteral("проверено"));
    EXPECT_EQ(Value("select qv from vitamin_report where PRO=0", "qv").toInt(), 7);
}

TEST_F(VitaminJournalFillTest, EatersAddUpOverEveryDayMenuAndLineServingTheDish) {
    // The requirement covers two day menus, and menu 6 serves the dish twice at lunch.
    Run({"insert into MENUTM (IDM, ID_day_menu) values (1, 6)"});
    AddServing(61, 6, 10, 2, {5});
    AddServing(62, 6, 10, 2, {15});
    AddServing(63, 6, 10, 1, {1000});  // breakfast: another meal
    ASSERT_EQ(Fill(), JournalFillOutcome::Filled);
    EXPECT_EQ(JournalRows(), QStringList({"10/100/01.09 60 0.2 0.003 12:15-12:15"}));
}

TEST_F(VitaminJournalFillTest, ADishGivenThePreparationAtTwoMealsKeepsTheLaterMeal) {
    AddServing(51, 5, 10, 1, {8});
    AddIssue(1, 100, 1, 10, 0.8);
    ASSERT_EQ(Fill(), JournalFillOutcome::Filled);
    EXPECT_EQ(JournalRows(), QStringList({"10/100/01.09 40 0.2 0.005 12:15-12:15"}));
}

TEST_F(VitaminJournalFillTest, NoEatersClearTheShareInsteadOfKeepingAStaleOne) {
    ASSERT_EQ(Fill(), JournalFillOutcome::Filled);
    // The line's eaters are gone: none is a count of 0.
    Run({"delete from quantity_eating"});
    ASSERT_EQ(Fill(), JournalFillOutcome::Filled);
    EXPECT_EQ(JournalRows(), QStringList({"10/100/01.09 0 0.2 - 12:15-12:15"}));
    // No line serves the dish any more: no count either.
    Run({"delete from day_menu_point"});
    ASSERT_EQ(Fill(), JournalFillOutcome::Filled);
    EXPECT_EQ(JournalRows(), QStringList({"10/100/01.09 - 0.2 - 12:15-12:15"}));
}

TEST_F(VitaminJournalFillTest, EachMissingPieceStopsTheFillBeforeAnyRowIsWritten) {
    struct Case {
        const char* change;
        JournalFillOutcome outcome;
    };
    const Case cases[] = {
        {"update product_group set pname='Прочее' where id in (2, 3)",
         JournalFillOutcome::NoVitaminGroup},
        {"update MENUTR set status=0", JournalFillOutcome::NoApprovedRequirements},
        {"update products set id_product_group=1 where id_product_group=2",
         JournalFillOutcome::NoVitaminProducts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        jet::Transaction undo(db());
        Run({QString::fromUtf8(c.change)});
        EXPECT_EQ(Fill(), c.outcome);
        EXPECT_EQ(Count("select * from vitamin_report"), 0);
    }
}

class VitaminJournalWindowTest : public VitaminJournalFillTest {
protected:
    void SetUp() override {
        VitaminJournalFillTest::SetUp();
        SetMainWindowPort(&port_);
        RegisterReferencePrintouts();
    }
    void TearDown() override {
        window_.reset();
        VitaminJournalFillTest::TearDown();
    }
    frmSprav& Open(QDate start, QDate end) {
        RefKind = ref_mode::VitaminJournal;
        window_ = std::make_unique<frmSprav>();
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->show();
        window_->Form_Activate();
        window_->findChild<QDateEdit*>(QStringLiteral("DTPicker2"))->setDate(start);
        window_->findChild<QDateEdit*>(QStringLiteral("DTPicker3"))->setDate(end);
        return *window_;
    }
    RecordingMainWindowPort port_;
    std::unique_ptr<frmSprav> window_;
};

TEST_F(VitaminJournalWindowTest, TheFillCommandListsItsRowsOrNamesThePeriodItFoundEmpty) {
    frmSprav& window = Open(QDate(2023, 9, 1), QDate(2023, 9, 30));
    window.Toolbar1_ButtonClick(QStringLiteral("keyAvtoJ1"));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(window.MasterList()->topLevelItemCount(), 1);

    Open(QDate(2023, 10, 2), QDate(2023, 10, 31)).Toolbar1_ButtonClick(QStringLiteral("keyAvtoJ1"));
    EXPECT_EQ(messages(), QStringList({"Нет ни одного утвержденного меню-требования на выбранный "
                                       "период 02 октября 2023 - 31 октября 2023."}));
}

}  // namespace
