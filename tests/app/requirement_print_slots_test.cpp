#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "app/requirement_print_slots.h"
#include "requirement_printouts/frm_param_mt.h"
#include "tests/requirement/print/print_fixture.h"

namespace {

// The window's products and cook's commands: the print parameters first, then the printout.
class RequirementPrintSlotsTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        RequirementPrintSlots() = {};
        InstallRequirementPrintSlots();
        InstallTemplate(QStringLiteral("Меню-требованиеПродукты"));
        InstallTemplate(QStringLiteral("Меню-требование"));
    }
    void TearDown() override {
        RequirementPrintSlots() = {};
        PrintTest::TearDown();
    }

    // Answers the parameters dialog with its button `button` once it shows.
    static void AnswerParameters(const char* button) {
        QTimer::singleShot(0, [button] {
            auto* dialog = qobject_cast<FrmParamMT*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QPushButton*>(QString::fromUtf8(button))->click();
        });
    }

    QStringList Documents() const {
        return QDir(programFolder() + QStringLiteral("/Документы")).entryList(QDir::Files);
    }
};

TEST_F(RequirementPrintSlotsTest, CancelledParametersPrintNothing) {
    AnswerParameters("Cancel");
    RequirementPrintSlots().PrintMenuReqProducts(db(), nullptr, Target(), false);
    AnswerParameters("Cancel");
    RequirementPrintSlots().PrintMenuReqCook(db(), nullptr, Target(), false, false);
    EXPECT_EQ(Documents(), QStringList());
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(RequirementPrintSlotsTest, ConfirmedParametersPrintEachLayout) {
    AnswerParameters("Ok");
    RequirementPrintSlots().PrintMenuReqProducts(db(), nullptr, Target(), true);
    AnswerParameters("Ok");
    RequirementPrintSlots().PrintMenuReqCook(db(), nullptr, Target(), true, false);
    EXPECT_EQ(Documents(), QStringList({"Меню-требование для повара на 01.09.2015.xlsx",
                                        "Меню-требование на 01.09.2015.xlsx"}));
    // The cook's command without its message.
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(
        settings::ReadSettingText(QLatin1String(settings::kUserSection), QStringLiteral("Schrif")),
        QStringLiteral("8"));
}

}  // namespace
