/*
 * Drives row deletion in the reference window and the bulk deletion of norms against the test
 * database. Most cases open a real window, queue the answer to the question, then call the
 * deletion through ReferenceWindowSeams(), which needs RegisterReferenceEditing() to have run in
 * SetUp. Results are read from three places: the list in the window, the status text held by
 * port_, and row counts fetched with SQL. The last case skips the window and calls the norms
 * deletion directly to check that a failure leaves the tables as they were.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTreeWidget>
#include <memory>
#include <sqlite3.h>

#include "common/ref_mode.h"
#include "platform/jet/recordset.h"
#include "reference/frm_sprav.h"
#include "refedit/norms_bulk_deletion.h"
#include "refedit/register_reference_editing.h"
#include "tests/reference/reference_fixture.h"

namespace {

class RowDeletionWindowTest : public ReferenceTest {
protected:
    // The base fixture comes first; the port and the editing registration are in place before a
    // test opens its first window.
    void SetUp() override {
        ReferenceTest::SetUp();
        SetMainWindowPort(&port_);
        RegisterReferenceEditing();
    }
    // Windows are destroyed while the port and the base fixture still exist, so a closing window
    // can still use them. The port pointer is then cleared before port_ itself goes out of scope.
    void TearDown() override {
        windows_.clear();
        SetMainWindowPort(nullptr);
        ReferenceTest::TearDown();
    }

    // RefKind is set before the window is constructed and activated, so both run under the
    // requested mode. The vector owns the window, hence WA_DeleteOnClose is off: otherwise closing
    // it would free it a second time. The returned reference survives later calls, because a
    // growing vector moves the pointers and not the windows.
    frmSprav& Open(int mode) {
        RefKind = mode;
        windows_.push_back(std::make_unique<frmSprav>());
        frmSprav& window = *windows_.back();
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(900, 600);
        window.show();
        window.Form_Activate();
        return window;
    }

    // Positions count from 1, as in SelectedPositions, and must exist: topLevelItem returns null
    // outside the list and the result is dereferenced.
    static void Select(QTreeWidget* list, std::initializer_list<int> positions) {
        list->clearSelection();
        for (int position : positions) {
            list->topLevelItem(position - 1)->setSelected(true);
        }
    }

    static std::vector<int> SelectedPositions(QTreeWidget* list) {
        std::vector<int> positions;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->isSelected()) {
                positions.push_back(i + 1);
            }
        }
        return positions;
    }

    // Reads the first column of the first row, so the query has to return a row; the count queries
    // used here do.
    static int Scalar(const QString& sql) {
        return db().OpenRecordset(sql, jet::RecordsetType::Snapshot).value(0).toInt();
    }

    RecordingMainWindowPort port_;
    std::vector<std::unique_ptr<frmSprav>> windows_;
};

TEST_F(RowDeletionWindowTest, OneRowIsSelectedWhereTheFirstDeletedRowStood) {
    for (int i = 1; i <= 10; ++i) {
        // Padding to two digits keeps text order equal to numeric order, with 08 before 10.
        db().Execute(QStringLiteral("insert into product_group (id, pname) values (?, ?)"),
                     {i, QStringLiteral("Группа %1").arg(i, 2, 10, QLatin1Char('0'))});
    }
    frmSprav& window = Open(ref_mode::ProductGroups);
    QTreeWidget* list = window.MasterList();
    ASSERT_EQ(list->topLevelItemCount(), 10);

    Select(list, {5, 6, 7});
    // The answer is queued ahead of the call because the question is asked and answered inside
    // DeleteRows.
    presenter().QueueAnswer(ui::Answer::Yes);
    ReferenceWindowSeams().DeleteRows(window, list);
    EXPECT_EQ(presenter().messages().front().text, QStringLiteral("Удалить выделенные строки?"));
    EXPECT_EQ(presenter().messages().front().defaultButton, ui::DefaultButton::Second);
    EXPECT_EQ(port_.status, QStringLiteral("Удалено строк: 3"));
    ASSERT_EQ(list->topLevelItemCount(), 7);
    // Rows 5, 6 and 7 of 10 are gone, so the former row 8 moves up to position 5 and takes the
    // selection.
    EXPECT_EQ(SelectedPositions(list), std::vector<int>{5});
    EXPECT_EQ(list->topLevelItem(4)->text(1), QStringLiteral("Группа 08"));

    // This time the last three of seven rows go. Position 5 no longer exists among the remaining
    // four, so the selection falls back to 4.
    Select(list, {5, 6, 7});
    presenter().QueueAnswer(ui::Answer::Yes);
    ReferenceWindowSeams().DeleteRows(window, list);
    EXPECT_EQ(SelectedPositions(list), std::vector<int>{4});  // the new last row

    // No row selected: the singular question, nothing deleted, the count 0.
    list->clearSelection();
    presenter().QueueAnswer(ui::Answer::Yes);
    ReferenceWindowSeams().DeleteRows(window, list);
    EXPECT_EQ(presenter().messages().back().text, QStringLiteral("Удалить выделенную строку?"));
    EXPECT_EQ(port_.status, QStringLiteral("Удалено строк: 0"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from product_group")), 4);
}

TEST_F(RowDeletionWindowTest, DetailModesWithoutRealRowsOrAnEmptyListAskNothing) {
    frmSprav& window = Open(ref_mode::Recipes);
    port_.status = QStringLiteral("before");
    ReferenceWindowSeams().DeleteRows(window, window.MasterList());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(port_.status, QStringLiteral("before"));

    // A selected row is put into the detail list by hand, with no record behind it. The call below
    // still passes the master list, yet now it reports that there is nothing to delete. Comparing
    // the whole message list also confirms that the first call added none.
    auto* row = new QTreeWidgetItem(window.DetailList());
    row->setText(1, QStringLiteral("Морковь"));
    row->setSelected(true);
    ReferenceWindowSeams().DeleteRows(window, window.MasterList());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Нет строк для удаления.")});
}

TEST_F(RowDeletionWindowTest, AllNormsOfTheChosenTypeGoWithTheirPoints) {
    // Norms 5 and 6 belong to type 2 and norm 7 to type 3. Norm 5 has two points, norm 6 none and
    // norm 7 one, so deleting type 2 must leave one norm and one point.
    Run({"insert into type_menu (id, tname, status) values (1, 'Основное', 1)",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values (2, 'Сад', 'Сад', -1, 1)",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values (3, 'Ясли', 'Ясли', -1, 1)",
         "insert into products (id, pname) values (1, 'Рис')",
         "insert into norms (id, id_type_eating, gname, id_product) values (5, 2, 'Крупы', 1)",
         "insert into norms (id, id_type_eating, gname, id_product) values (6, 2, 'Овощи', 1)",
         "insert into norms (id, id_type_eating, gname, id_product) values (7, 3, 'Крупы', 1)",
         "insert into NORMS_POINT (id_norms) values (5)",
         "insert into NORMS_POINT (id_norms) values (5)",
         "insert into NORMS_POINT (id_norms) values (7)"});
    frmSprav& window = Open(ref_mode::Norms);
    QComboBox* filter = window.FilterCombo();
    // The combo entry is found by its stored id, not by its position or caption.
    filter->setCurrentIndex(filter->findData(2));
    ASSERT_EQ(window.FilterValue(), 2);

    presenter().QueueAnswer(ui::Answer::Cancel);
    ReferenceWindowSeams().DeleteAllNormsOfEaterType(window);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from norms")), 3);

    // No answer is queued for this call, and the deletion goes ahead.
    ReferenceWindowSeams().DeleteAllNormsOfEaterType(window);
    EXPECT_EQ(messages().back(),
              QStringLiteral("Удалить нормы для типа довольствующего  \"Сад\" полностью? "
                             "Внимание: отменить удаление будет невозможно, все данные придется "
                             "вводить заново. Продолжить?"));
    EXPECT_EQ(port_.status, QStringLiteral("Идет удаление норм питания..."));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from norms")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from NORMS_POINT")), 1);
    // The list is still filtered to type 2, so it is empty although norm 7 remains in the table.
    EXPECT_EQ(window.MasterList()->topLevelItemCount(), 0);

    // Index -1 clears the choice, and the call then reports the missing type.
    filter->setCurrentIndex(-1);
    ReferenceWindowSeams().DeleteAllNormsOfEaterType(window);
    EXPECT_EQ(messages().back(), QStringLiteral("Не выбран тип довольствующихся."));
}

TEST_F(RowDeletionWindowTest, AFailedBulkDeletionChangesNothing) {
    Run({"insert into norms (id, id_type_eating, gname) values (5, 2, 'Крупы')",
         "insert into NORMS_POINT (id_norms) values (5)"});
    // The norms refuse to go after their points went.
    ASSERT_EQ(sqlite3_exec(db().handle(),
                           "create temp trigger keep_norms before delete on norms begin "
                           "select raise(abort, 'kept'); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The trigger aborts the delete on norms, which surfaces as jet::Error. The point count of 1
    // below is the real check: the points deleted earlier must come back with the rollback.
    EXPECT_THROW(DeleteNormsOfEaterType(db(), 2), jet::Error);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from norms")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from NORMS_POINT")), 1);
}

}  // namespace
