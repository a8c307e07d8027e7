#include <gtest/gtest.h>

#include <QTreeWidget>
#include <memory>

#include "common/ref_mode.h"
#include "platform/jet/recordset.h"
#include "reference/frm_sprav.h"
#include "refedit/register_reference_editing.h"
#include "tests/reference/reference_fixture.h"

namespace {

class RowDeletionWindowTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        SetMainWindowPort(&port_);
        RegisterReferenceEditing();
    }
    void TearDown() override {
        windows_.clear();
        SetMainWindowPort(nullptr);
        ReferenceTest::TearDown();
    }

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

    static int Scalar(const QString& sql) {
        return db().OpenRecordset(sql, jet::RecordsetType::Snapshot).value(0).toInt();
    }

    RecordingMainWindowPort port_;
    std::vector<std::unique_ptr<frmSprav>> windows_;
};

TEST_F(RowDeletionWindowTest, OneRowIsSelectedWhereTheFirstDeletedRowStood) {
    for (int i = 1; i <= 10; ++i) {
        db().Execute(QStringLiteral("insert into product_group (id, pname) values (?, ?)"),
                     {i, QStringLiteral("Группа %1").arg(i, 2, 10, QLatin1Char('0'))});
    }
    frmSprav& window = Open(ref_mode::ProductGroups);
    QTreeWidget* list = window.MasterList();
    ASSERT_EQ(list->topLevelItemCount(), 10);

    Select(list, {5, 6, 7});
    presenter().QueueAnswer(ui::Answer::Yes);
    ReferenceWindowSeams().DeleteRows(window, list);
    EXPECT_EQ(presenter().messages().front().text, QStringLiteral("Удалить выделенные строки?"));
    EXPECT_EQ(presenter().messages().front().defaultButton, ui::DefaultButton::Second);
    EXPECT_EQ(port_.status, QStringLiteral("Удалено строк: 3"));
    ASSERT_EQ(list->topLevelItemCount(), 7);
    EXPECT_EQ(SelectedPositions(list), std::vector<int>{5});
    EXPECT_EQ(list->topLevelItem(4)->text(1), QStringLiteral("Группа 08"));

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

    auto* row = new QTreeWidgetItem(window.DetailList());
    row->setText(1, QStringLiteral("Морковь"));
    row->setSelected(true);
    ReferenceWindowSeams().DeleteRows(window, window.MasterList());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Нет строк для удаления.")});
}

}  // namespace
