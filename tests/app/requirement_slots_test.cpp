#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <memory>
#include <vector>

#include "app/requirement_slots.h"
#include "common/program_variables.h"
#include "common/ref_mode.h"
#include "common/window_opener.h"
#include "reference/frm_sprav.h"
#include "reference/record_commands.h"
#include "reference/record_seams.h"
#include "store/day_menu_ok.h"
#include "tests/requirement/requirement_fixture.h"

namespace {

// The parameter dialog's list, answered with its first entry.
class FirstChoiceDialog : public QDialog {
public:
    explicit FirstChoiceDialog(QWidget* parent) : QDialog(parent) {
        list_ = new QComboBox(this);
        list_->setObjectName(QStringLiteral("Cm1"));
        (new QGroupBox(this))->setObjectName(QStringLiteral("Frame2"));
        (new QPushButton(this))->setObjectName(QStringLiteral("bPrint"));
    }
    int exec() override {
        InputChoiceId = list_->itemData(0).toInt();
        DialogConfirmed = -1;
        return Accepted;
    }

private:
    QComboBox* list_;
};

// The journals and the day menu's editor opening requirements through the routines installed
// at start-up; the requirement window records the working copy it was opened on.
class RequirementSlotsTest : public RequirementTest {
protected:
    void SetUp() override {
        RequirementTest::SetUp();
        RegisterRecordCommands();
        ReferenceRecordSeams() = {};
        InstallRequirementSlots();
        ReferenceRecordSeams().MakeInputDialog = [](QWidget* parent) -> QDialog* {
            return new FirstChoiceDialog(parent);
        };
        RegisterWindowClass(50, [this]() -> QWidget* {
            opened_.push_back(WorkingCopyId);
            return new QWidget;
        });
        Run({"update inf set AvtSpis=-1"});
    }
    void TearDown() override {
        for (QWidget* window : LoadedWindows()) {
            if (TableWindowMode(window) == 50) {
                delete window;
            }
        }
        windows_.clear();
        ReferenceRecordSeams() = {};
        RequirementTest::TearDown();
    }

    frmSprav& Open(int mode) {
        RefKind = mode;
        windows_.push_back(std::make_unique<frmSprav>());
        frmSprav& window = *windows_.back();
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        window.Form_Activate();
        return window;
    }
    static void Click(frmSprav& window, int id, const char* key) {
        ASSERT_NE(record_rows::SelectRowWithId(window.MasterList(), id), nullptr) << id;
        window.Toolbar1_ButtonClick(QString::fromLatin1(key));
    }

    std::vector<std::int32_t> opened_;
    std::vector<std::unique_ptr<frmSprav>> windows_;
};

TEST_F(RequirementSlotsTest, DayMenuJournalOpensAComputedRequirement) {
    Run({"update day_menu set status=-1"});
    frmSprav& journal = Open(ref_mode::DayMenus);
    Click(journal, 1, "keyVvesti");
    ASSERT_EQ(opened_, std::vector<std::int32_t>{WorkingCopyId});
    EXPECT_TRUE(RequirementIsNew);
    EXPECT_EQ(Lines(WorkingCopyId).size(), 12);
    EXPECT_EQ(Number("select * from day_menu where id=1", "status"), 0);
    EXPECT_EQ(messages(), QStringList());

    // A unit without grams: said, nothing opens, nothing is written, the day menu is as it was.
    Run({"update ed_izmer set koef=0 where id=2", "update day_menu set status=-1"});
    Click(journal, 1, "keyVvesti");
    EXPECT_EQ(messages(), QStringList{"Меню-требование не рассчитано: у единицы измерения "
                                      "\"шт\" продукта \"Яйцо\" не задан вес в граммах."});
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_EQ(Rows("menutr1"), 1);
    EXPECT_EQ(Number("select * from day_menu where id=1", "status"), -1);
}

TEST_F(RequirementSlotsTest, RequirementsJournalLoadsOrComputes) {
    Run({"insert into menutr (idm, [date], status, id_ex, nom_m) values (3, " + Day(0) +
             ", 0, 0, '7')",
         "insert into menutm (idm, id_day_menu, idskl) values (3, 1, 0)",
         "insert into menutr_point (idm, id_product, id_type_eating, id_card, kol, kolv, output) "
         "values (3, 1, 1, 10, 60, 1.2, 150)"});
    frmSprav& journal = Open(ref_mode::Requirements);
    Click(journal, 3, "keyEdit");
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_FALSE(RequirementIsNew);
    EXPECT_EQ(CurrentRecordId, 3);
    EXPECT_EQ(Lines(opened_[0]), QStringList{"10/1//1: 60 0 1.2 0 150 0"});

    // A new one for the day menu of a stored one, when the user asks for it.
    presenter().QueueAnswer(ui::Answer::Yes);
    journal.Toolbar1_ButtonClick(QStringLiteral("keyAdd"));
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_TRUE(RequirementIsNew);
    EXPECT_EQ(Lines(opened_[1]).size(), 12);

    EXPECT_FALSE(OpenDayMenuRequirement(nullptr, 1, 4));
    EXPECT_EQ(messages().back(), "Меню-требование не загружено: Меню-требование не найдено.");
    EXPECT_EQ(opened_.size(), 2u);
}

TEST_F(RequirementSlotsTest, DayMenuEditorOpensItsRequirement) {
    DayMenuOpenCalls calls;
    calls.openRequirement = [](std::int32_t dayMenuId) {
        return OpenDayMenuRequirement(nullptr, dayMenuId, 0);
    };
    EXPECT_EQ(OpenDayMenuFromEditor(db(), 1, QDate::currentDate(), calls),
              DayMenuOpenResult::Opened);
    ASSERT_EQ(opened_, std::vector<std::int32_t>{WorkingCopyId});
    EXPECT_EQ(Lines(WorkingCopyId).size(), 12);
    EXPECT_EQ(RequirementCallerKind, 50);
}

}  // namespace
