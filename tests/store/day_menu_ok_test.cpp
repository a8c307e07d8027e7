#include <gtest/gtest.h>

#include <QWidget>

#include "common/window_opener.h"
#include "reference/record_commands.h"
#include "reference/record_seams.h"
#include "store/day_menu_ok.h"
#include "tests/store/day_menu_fixture.h"

namespace {

const QString kStoredQuestion = QStringLiteral(
    "Уже есть составленные меню-требования. Создать новый документ меню-требования?");
const QString kDateQuestion = QStringLiteral(
    "Дата утвержденного документа меню на день должна соответствовать дате утвержденного "
    "документа расхода. Изменить дату у всех связанных документов? \"Да\" - изменить, \"Нет\" - "
    "оставить прежней.");

// The day menu of the fixture opened from its editor, with the editor, the requirement routines
// and the requirement window standing in as recorders; the automatic write-off is off unless a
// test turns it on.
class DayMenuOkTest : public DayMenuTest {
protected:
    void SetUp() override {
        DayMenuTest::SetUp();
        ReferenceRecordSeams() = {};
        RegisterWindowClass(50, [this]() -> QWidget* {
            events_ << QStringLiteral("window");
            return new QWidget;
        });
        ReferenceRecordSeams().CalcMenuRequirement = [this](jet::Database&, std::int32_t day) {
            events_ << "calc " + QString::number(day);
            return true;
        };
        ReferenceRecordSeams().LoadMenuRequirement = [this](jet::Database&, std::int32_t id) {
            events_ << "load " + QString::number(id);
            return true;
        };
        Run({"update inf set AvtSpis=-1"});
        RequirementCallerKind = 0;
    }
    void TearDown() override {
        DropRequirementWindows();
        ReferenceRecordSeams() = {};
        DayMenuTest::TearDown();
    }

    // Each opening makes a new requirement window rather than bring the last one forward.
    static void DropRequirementWindows() {
        for (QWidget* window : LoadedWindows()) {
            if (TableWindowMode(window) == 50) {
                delete window;
            }
        }
    }

    DayMenuOpenResult OpenDayMenu(std::int32_t dayMenu, const QDate& date) {
        DropRequirementWindows();
        DayMenuOpenCalls calls;
        calls.showWriteOff = [this](std::int32_t writeOffId) {
            events_ << "write-off " + QString::number(writeOffId);
        };
        calls.closeEditor = [this] { events_ << QStringLiteral("closed"); };
        calls.openRequirement = [](std::int32_t dayMenuId) {
            return OpenDayMenuRequirement(nullptr, dayMenuId, 0);
        };
        return OpenDayMenu(dayMenu, date, calls);
    }
    DayMenuOpenResult OpenDayMenu(std::int32_t dayMenu, const QDate& date,
                                  const DayMenuOpenCalls& calls) {
        return OpenDayMenuFromEditor(db(), dayMenu, date, calls);
    }

    // Requirement `idm` of day menu 1, executed by expense `expense` dated `days` from today.
    static void AddRequirement(int idm, int expense, int days) {
        Run({"insert into expence_docum (id, ddate, status) values (" + QString::number(expense) +
                 ", " + Day(days) + ", -1)",
             "insert into menutr (idm, [date], date_m, status, id_ex) values (" +
                 QString::number(idm) + ", " + Day(days) + ", " + Day(days) + ", -1, " +
                 QString::number(expense) + ")",
             "insert into menutm (idm, id_day_menu) values (" + QString::number(idm) + ", 1)"});
    }
    static QDate DateOf(const QString& sql, const QString& field) {
        return Value(sql, field).toDate();
    }

    QStringList events_;
};

TEST_F(DayMenuOkTest, WithoutEatersTheEditorStaysOpen) {
    Run({"insert into day_menu (id, ddate, id_type_menu, nom) values (2, " + Day(-9) + ", 1, '2')",
         "insert into day_menu_point (id, id_card_recipe, id_day_menu, id_eating) values (9, 40, "
         "2, 1)",
         "insert into quantity_eating (id_day_menu_point, id_type_eating, quantity) values (9, 1, "
         "0)"});
    EXPECT_EQ(OpenDayMenu(2, QDate::currentDate()), DayMenuOpenResult::NoEaters);
    EXPECT_EQ(messages(), QStringList{"Сначала введите количество питающихся."});
    EXPECT_EQ(events_, QStringList());
    EXPECT_EQ(DateOf("select * from day_menu where id=2", "ddate"),
              QDate::currentDate().addDays(-9));
}

TEST_F(DayMenuOkTest, NewRequirementIsComputedAfterTheEditorClosedAndTheDateSaved) {
    const QDate date = QDate::currentDate().addDays(-1);
    RequirementDayMenuId = 0;
    CurrentRecordId = 55;
    EXPECT_EQ(OpenDayMenu(1, date), DayMenuOpenResult::Opened);
    EXPECT_EQ(events_, (QStringList{"closed", "calc 1", "window"}));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(DateOf("select * from day_menu where id=1", "ddate"), date);
    EXPECT_EQ(RequirementDayMenuId, 1);
    EXPECT_EQ(RequirementCallerKind, 50);
    // Opening the requirement leaves the day menu's approval alone.
    EXPECT_EQ(Number("select * from day_menu where id=1", "status"), 0);

    // Without the routine that computes it nothing opens; the date is saved all the same.
    ReferenceRecordSeams().CalcMenuRequirement = {};
    events_.clear();
    EXPECT_EQ(OpenDayMenu(1, date.addDays(-1)), DayMenuOpenResult::NotOpened);
    EXPECT_EQ(events_, QStringList{"closed"});
    EXPECT_EQ(DateOf("select * from day_menu where id=1", "ddate"), date.addDays(-1));
}

// The expense that executed the first requirement is dated otherwise: Yes moves every linked
// expense and requirement to the day menu's date, No gives the day menu the expense's date.
TEST_F(DayMenuOkTest, DayMenuDateAgreesWithItsExecutedExpense) {
    AddRequirement(7, 100, -2);
    AddRequirement(8, 101, -3);
    const QDate today = QDate::currentDate();

    presenter().QueueAnswer(ui::Answer::No);  // keep the expense's date
    presenter().QueueAnswer(ui::Answer::No);  // no new requirement: choose among the stored
    EXPECT_EQ(OpenDayMenu(1, today), DayMenuOpenResult::NotOpened);
    EXPECT_EQ(messages(), (QStringList{kDateQuestion, kStoredQuestion}));
    EXPECT_EQ(DateOf("select * from day_menu where id=1", "ddate"), today.addDays(-2));
    EXPECT_EQ(DateOf("select * from expence_docum where id=101", "ddate"), today.addDays(-3));

    presenter().QueueAnswer(ui::Answer::Yes);  // re-date everything
    presenter().QueueAnswer(ui::Answer::Yes);  // a new requirement beside the stored ones
    events_.clear();
    EXPECT_EQ(OpenDayMenu(1, today), DayMenuOpenResult::Opened);
    EXPECT_EQ(events_, (QStringList{"closed", "calc 1", "window"}));
    EXPECT_EQ(DateOf("select * from day_menu where id=1", "ddate"), today);
    for (const QString& sql : {QStringLiteral("select ddate as d from expence_docum where id=100"),
                               QStringLiteral("select ddate as d from expence_docum where id=101"),
                               QStringLiteral("select [date] as d from menutr where idm=8"),
                               QStringLiteral("select date_m as d from menutr where idm=7")}) {
        EXPECT_EQ(DateOf(sql, "d"), today) << sql.toStdString();
    }

    // Now that the dates agree, only the stored requirement is asked about, and loaded.
    Run({"delete from menutm where idm=8"});
    presenter().QueueAnswer(ui::Answer::No);
    events_.clear();
    const int asked = messages().size();
    EXPECT_EQ(OpenDayMenu(1, today), DayMenuOpenResult::Opened);
    EXPECT_EQ(messages().mid(asked), QStringList{kStoredQuestion});
    EXPECT_EQ(events_, (QStringList{"closed", "load 7", "window"}));
}

TEST_F(DayMenuOkTest, FailedDateWriteLeavesEveryDateAndOpensNothing) {
    AddRequirement(7, 100, -2);
    InstallRefusal(
        "create trigger refuse before update on day_menu begin select raise(abort, "
        "'locked'); end");
    presenter().QueueAnswer(ui::Answer::Yes);
    EXPECT_EQ(OpenDayMenu(1, QDate::currentDate()), DayMenuOpenResult::DateNotSaved);
    EXPECT_EQ(events_, QStringList{"closed"});
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].startsWith("Возникла ошибка при сохранении данных."));
    EXPECT_EQ(DateOf("select * from expence_docum where id=100", "ddate"),
              QDate::currentDate().addDays(-2));
    EXPECT_EQ(DateOf("select * from menutr where idm=7", "date"), QDate::currentDate().addDays(-2));
}

// An expired lot with a balance: the write-off made is shown in a nested editor opened on it,
// and this editor's hand-over values are left alone.
TEST_F(DayMenuOkTest, ExpiredLotsAreWrittenOffAndShownFirst) {
    Run({"update inf set AvtSpis=0",
         "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Сыр', 1)",
         "insert into receipt (id, rdate, status) values (1, " + Day(-10) + ", -1)",
         "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, status, "
         "IDSS, date_realization) values (1, 1, 5, 10, 1, 1, 0, 1, " +
             Day(-2) + ")"});
    RefKind = 11;
    CurrentRecordId = 33;
    CurrentDocumentId = 1;
    presenter().QueueAnswer(ui::Answer::Yes);
    EXPECT_EQ(OpenDayMenu(1, QDate::currentDate()), DayMenuOpenResult::Opened);
    ASSERT_EQ(Count("select * from spisanie"), 1);
    const QString writeOff = Value("select * from spisanie", "id").toString();
    EXPECT_EQ(events_, (QStringList{"write-off " + writeOff, "closed", "calc 1", "window"}));
    EXPECT_EQ(CurrentDocumentId, 1);
    EXPECT_EQ(CurrentRecordId, 0);  // the requirement step starts from no stored one

    // Declined: nothing is shown and the day menu goes on.
    Run({"delete from spisanie_point", "delete from spisanie"});
    presenter().QueueAnswer(ui::Answer::No);
    events_.clear();
    EXPECT_EQ(OpenDayMenu(1, QDate::currentDate()), DayMenuOpenResult::Opened);
    EXPECT_EQ(events_, (QStringList{"closed", "calc 1", "window"}));
}

TEST_F(DayMenuOkTest, DraftTakesTheRequirementsAndTheirExpensesBack) {
    AddRequirement(7, 100, -2);
    AddRequirement(8, 101, -2);
    Run({"update day_menu set status=-1",
         "insert into expence_docum (id, ddate, status) values (102, " + Day(-2) + ", -1)",
         "insert into menutr (idm, status, id_ex) values (9, -1, 102)",
         "insert into menutm (idm, id_day_menu) values (9, 2)",
         "insert into menutr (idm, status, id_ex) values (10, -1, 0)",
         "insert into menutm (idm, id_day_menu) values (10, 1)"});
    presenter().QueueAnswer(ui::Answer::No);
    ASSERT_EQ(AskDayMenuOk(), DayMenuOkChoice::Draft);
    EXPECT_EQ(messages(), QStringList{"Открыть меню-требование? \"Да\" - открыть, \"Нет\" - "
                                      "сохранить меню на день как черновик, \"Отмена\" - "
                                      "вернуться."});

    ASSERT_TRUE(DraftDayMenu(db(), 1));
    EXPECT_EQ(Number("select * from day_menu where id=1", "status"), 0);
    EXPECT_EQ(Count("select * from menutr where status=0"), 3);
    EXPECT_EQ(Number("select * from menutr where idm=9", "status"), -1);
    EXPECT_EQ(Count("select * from expence_docum where status=0"), 2);
    EXPECT_EQ(Number("select * from expence_docum where id=102", "status"), -1);

    InstallRefusal(
        "create trigger refuse before update on expence_docum begin select "
        "raise(abort, 'locked'); end");
    Run({"update day_menu set status=-1 where id=1"});
    EXPECT_FALSE(DraftDayMenu(db(), 1));
    EXPECT_EQ(Number("select * from day_menu where id=1", "status"), -1);
}

}  // namespace
