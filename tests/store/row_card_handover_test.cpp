/*
 * Calls HandOverRowCard with a document kind, an action, a document id, a date and the cells of
 * the selected list row, and checks the request it builds for the row's card, or that it builds
 * none. The cells are texts found by their place in the row, so the sample rows must keep the
 * column order of their list. Part of a day-menu request comes from the database, where the row's
 * type of eaters leads to a type of menu.
 */
#include <gtest/gtest.h>

#include "store/row_card_handover.h"
#include "tests/store/day_menu_fixture.h"

namespace {

// An expense row as its list shows it: product, quantity, unit, price, sum, type of eaters,
// delivery, store, lot 70, document 9, key 900.
const QStringList kExpenseRow = {"",     "Сыр", "2",     "кг", "10", "20",
                                 "Ясли", "",    "Склад", "70", "9",  "900"};

class RowCardHandOverTest : public DayMenuTest {
protected:
    void SetUp() override {
        DayMenuTest::SetUp();
        // Type of eaters 4 belongs to menu type 2 with status 1, while day menu 1 is expected to
        // give type 1 with status 2. The pairs differ, so the last test can tell a type taken from
        // the row from one taken from the day menu.
        Run({"insert into type_menu (id, tname, status) values (2, 'Диета', 1)",
             "insert into type_eating (id, ename, shname, status, id_type_menu) values (4, "
             "'Диета', 'Д', -1, 2)",
             "update day_menu set idd_tm='1*3/2*1' where id=1"});
        // Starts each test without a card owner, since several checks below expect an ownerId of
        // 0.
        CardOwnerId = 0;
    }
};

TEST_F(RowCardHandOverTest, ExpenseRowHandsItsLotDocumentUnitAndDate) {
    const QDate date(2026, 3, 4);
    // Edit and Copy take the key 900 from the last cell and the document as owner. Add gets no
    // record, owner or unit although the same row is selected, yet the lot 70 and the document are
    // handed over for all three.
    const struct {
        RecordCardAction action;
        std::int32_t recordId;
        std::int32_t ownerId;
        QString rowText;
    } cases[] = {
        {RecordCardAction::Edit, 900, 9, "кг"},
        {RecordCardAction::Copy, 900, 9, "кг"},
        {RecordCardAction::Add, 0, 0, ""},
    };
    for (const auto& c : cases) {
        const auto request = HandOverRowCard(db(), {22, c.action, 9, date, kExpenseRow});
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->mode, ref_mode::Expenses);
        EXPECT_EQ(request->action, c.action);
        EXPECT_EQ(request->recordId, c.recordId);
        EXPECT_EQ(request->copies(), c.action == RecordCardAction::Copy);
        EXPECT_EQ(request->ownerId, c.ownerId);
        EXPECT_EQ(request->context.rowText, c.rowText);
        EXPECT_EQ(request->context.rowRefId, 70);
        EXPECT_EQ(request->documentId, 9);
        EXPECT_EQ(request->mode, 22);
        EXPECT_EQ(request->context.documentDate, date);
        EXPECT_FALSE(request->context.stockWindowLot);
    }
    // Without a selected row the lot reads 0, while the date still arrives, as it is passed apart
    // from the cells.
    const auto writeOff =
        HandOverRowCard(db(), {25, RecordCardAction::Add, 4, date.addDays(1), {}});
    ASSERT_TRUE(writeOff.has_value());
    EXPECT_EQ(writeOff->context.documentDate, date.addDays(1));
    EXPECT_EQ(writeOff->context.rowRefId, 0);
}

// Edit and copy open nothing, and hand nothing over, without a row to open.
TEST_F(RowCardHandOverTest, RowsThatCannotBeOpened) {
    // Each variant lacks one cell, the unit, the key or the name, so a refusal can be put down to
    // that cell.
    QStringList noUnit = kExpenseRow;
    noUnit[3].clear();
    QStringList noKey = kExpenseRow;
    noKey.last().clear();
    QStringList noName = kExpenseRow;
    noName[1].clear();
    const struct {
        RecordCardAction action;
        QStringList row;
    } cases[] = {
        {RecordCardAction::Edit, {}},     {RecordCardAction::Copy, {}},
        {RecordCardAction::Edit, noUnit}, {RecordCardAction::Edit, noName},
        {RecordCardAction::Edit, noKey},  {RecordCardAction::Copy, noKey},
    };
    // A mark that must still be there after the refused calls: they may not leave a half-made
    // hand-over in this variable.
    CurrentRecordId = 5;
    for (const auto& c : cases) {
        EXPECT_FALSE(HandOverRowCard(db(), {22, c.action, 9, {}, c.row}).has_value())
            << c.row.join('|').toStdString();
    }
    EXPECT_EQ(CurrentRecordId, 5);
    // A copy needs only its key.
    EXPECT_TRUE(HandOverRowCard(db(), {22, RecordCardAction::Copy, 9, {}, noUnit}).has_value());
}

TEST_F(RowCardHandOverTest, NormRowsOpenInTheirOwnMode) {
    // A norm row without a key has nothing to edit, so the request turns into an Add with record
    // 0. With 31 in the last cell, as below, that record is opened.
    const auto emptyRow =
        HandOverRowCard(db(), {8, RecordCardAction::Edit, 3, {}, {"", "", "", ""}});
    ASSERT_TRUE(emptyRow.has_value());
    EXPECT_EQ(emptyRow->action, RecordCardAction::Add);
    EXPECT_EQ(emptyRow->mode, ref_mode::NormLines);
    EXPECT_EQ(emptyRow->recordId, 0);
    EXPECT_EQ(emptyRow->documentId, 3);

    const auto stored =
        HandOverRowCard(db(), {8, RecordCardAction::Edit, 3, {}, {"", "Завтрак", "12", "31"}});
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->recordId, 31);
    EXPECT_EQ(stored->ownerId, 0);
}

// A day-menu row's type of eaters gives the type of menu of the card's lists; a new row without
// a selected one takes the day menu's own.
TEST_F(RowCardHandOverTest, DayMenuRowHandsItsTypesOfMenu) {
    // The last two cells are the type of eaters, 4, and the key, 3. Type 4 leads to menu type 2
    // with status 1 through the rows added in SetUp.
    const QStringList dietRow = {"", "Диета", "5", "Вторые", "Омлет", "100", "4", "3"};
    const auto edited = HandOverRowCard(db(), {11, RecordCardAction::Edit, 1, {}, dietRow});
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->recordId, 3);
    EXPECT_EQ(edited->ownerId, 4);
    EXPECT_EQ(edited->context.rowRefId, 4);
    EXPECT_EQ(edited->context.rowText, "Вторые");
    EXPECT_EQ(edited->documentId, 1);
    EXPECT_EQ(edited->context.dayMenuTypes, "1*3/2*1");
    EXPECT_EQ(edited->rowMenuTypeId, 2);
    EXPECT_EQ(edited->menuTypeStatus, 1);

    const auto added = HandOverRowCard(db(), {11, RecordCardAction::Add, 1, {}, {}});
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(added->ownerId, 0);
    EXPECT_EQ(added->context.rowRefId, 0);
    EXPECT_EQ(added->rowMenuTypeId, 1);
    EXPECT_EQ(added->menuTypeStatus, 2);
}

}  // namespace
