/*
 * Checks how the print options under the user settings section are read, stepped and edited. The
 * first tests write raw setting text and compare what the layout readers and StoredPrintParams
 * make of it, since the two treat missing, empty and malformed text differently. Two table-driven
 * tests cover the arithmetic on font sizes given as text. The last group opens the real modal
 * dialog, drives its controls from a queued callback, and then reads the settings back to see what
 * was or was not stored.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "platform/settings/settings.h"
#include "requirement_printouts/frm_param_mt.h"
#include "requirement_printouts/print_settings.h"
#include "tests/support/test_environment.h"

namespace {

void Store(const char* key, const QString& text) {
    settings::WriteSetting(QLatin1String(settings::kUserSection), QLatin1String(key), text);
}
// The fallback text lets a test tell a key that was never written from one stored as an empty
// string, which a plain empty default would hide.
QString Stored(const char* key) {
    return settings::ReadSetting(QLatin1String(settings::kUserSection), QLatin1String(key),
                                 QStringLiteral("<missing>"))
        .toString();
}

class PrintSettingsTest : public ProgramFolderTest {};

TEST_F(PrintSettingsTest, TheLayoutsReadEachKeyByItsOwnRule) {
    // Nothing has been stored yet, so these are the values for absent keys. The totals size takes
    // the caller's fallback, here 11.
    EXPECT_EQ(GeneralFontSize(), QStringLiteral("8"));
    EXPECT_EQ(AllPortionsFontSize(), QString());
    EXPECT_EQ(TotalsFontSize(QStringLiteral("11")), QStringLiteral("11"));
    EXPECT_TRUE(PortionQuantityPrinted());
    EXPECT_EQ(DishGroupingSetting(), 0);
    EXPECT_FALSE(ProductsSortedByCode());
    EXPECT_TRUE(HeadingRepeatedOnEachPage());

    // A key that exists but is empty wins over the fallback: the result is empty, not 11.
    Store("Schrif2", QString());
    EXPECT_EQ(TotalsFontSize(QStringLiteral("11")), QString());
    Store("SortShif", QStringLiteral("1"));
    EXPECT_TRUE(ProductsSortedByCode());
    // Sorting by code needs exactly 1, whereas GroupMT below keeps a 2 as it is and reads text
    // that is no number as 0.
    Store("SortShif", QStringLiteral("2"));
    EXPECT_FALSE(ProductsSortedByCode());
    Store("GroupMT", QStringLiteral("2"));
    EXPECT_EQ(DishGroupingSetting(), 2);
    Store("GroupMT", QStringLiteral("да"));
    EXPECT_EQ(DishGroupingSetting(), 0);
    // Here a number other than 0 counts as yes, so 2 prints the quantity, while a word counts as
    // no.
    for (const auto& [text, printed] : {std::pair{"0", false}, std::pair{"1", true},
                                        std::pair{"2", true}, std::pair{"нет", false}}) {
        Store("ChOdin", QString::fromUtf8(text));
        EXPECT_EQ(PortionQuantityPrinted(), printed) << text;
    }
}

// The size the user's table text prints at least at: the smallest of the stored sizes, a size
// left empty (or no number) counting as none.
TEST(ChosenTablePointsTest, TheSmallestOfTheSizesGiven) {
    struct Case {
        const char* general;
        const char* quantities;
        double points;
        const char* totals = "";
    };
    // For example, 8, 10 and a totals size of 6 give 6, but a totals size of 20 leaves 8. A comma
    // is read as the decimal sign, and with no usable size at all the result is 0.
    const Case cases[] = {{"8", "10", 8},   {"8", "7,5", 7.5},     {"8", "", 8},
                          {"", "6,5", 6.5}, {"", "", 0},           {"7", "мелко", 7},
                          {"14", "14", 14}, {"8", "10", 6, "6"},   {"8", "10", 8, "20"},
                          {"", "", 6, "6"}, {"25", "", 5.5, "5,5"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ChosenTablePoints(FontSizePoints(QString::fromUtf8(c.general)),
                                    FontSizePoints(QString::fromUtf8(c.quantities)),
                                    FontSizePoints(QString::fromUtf8(c.totals))),
                  c.points)
            << c.general << " / " << c.quantities << " / " << c.totals;
    }
}

TEST_F(PrintSettingsTest, TheDialogToldMissingFromEmptyKeys) {
    PrintParams fresh = StoredPrintParams(false);
    EXPECT_EQ(
        (std::vector<int>{fresh.dub, fresh.prodMT, fresh.groupMT, fresh.minGr, fresh.sortShif}),
        (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ((QStringList{fresh.schrif, fresh.schrif1, fresh.schrif2}),
              (QStringList{"8", "10", "8"}));

    // Schrif2 is the size where absent and empty part ways: 8 when the key is missing, 12 when it
    // is stored empty.
    for (const char* key : {"Dub", "Schrif", "Schrif1", "Schrif2", "GroupMT"}) {
        Store(key, QString());
    }
    const PrintParams empty = StoredPrintParams(false);
    EXPECT_EQ(empty.dub, 1);
    EXPECT_EQ((QStringList{empty.schrif, empty.schrif1, empty.schrif2}),
              (QStringList{"8", "10", "12"}));

    // Not a whole number 0 or 1: the box keeps its initial state.
    Store("Dub", QStringLiteral("x"));
    Store("SortShif", QStringLiteral("7"));
    // A size above 25 is handed on unchanged; reading does not clamp it.
    Store("Schrif", QStringLiteral("30"));
    const PrintParams odd = StoredPrintParams(false);
    EXPECT_EQ(odd.dub, 1);
    EXPECT_EQ(odd.sortShif, 0);
    EXPECT_EQ(odd.schrif, QStringLiteral("30"));

    // The names in the heading clear Dub and take MinGr unless MinGr is stored.
    Store("ProdMT", QStringLiteral("1"));
    Store("Dub", QStringLiteral("1"));
    PrintParams names = StoredPrintParams(false);
    EXPECT_EQ(names.dub, 0);
    EXPECT_EQ(names.minGr, 0);
    Store("MinGr", QStringLiteral("1"));
    names = StoredPrintParams(false);
    EXPECT_EQ(names.minGr, 1);
    // The compact form reads none of the four options it hides.
    EXPECT_EQ(StoredPrintParams(true).prodMT, 0);
    // ProdMT is still stored as 1, but since the compact form ignores it, the stored Dub of 1 is
    // no longer cleared.
    EXPECT_EQ(StoredPrintParams(true).dub, 1);
}

TEST_F(PrintSettingsTest, FontSizesStepByHalfPointsBetweenExactLimits) {
    struct Case {
        const char* text;
        bool up;
        const char* expected;
    };
    // The limits 3 and 25 stop a step only when the size equals them: 24,7 goes up to 25,2 and
    // then on to 25,7, and 30 moves both ways. Empty text steps as if it were 3, other text
    // without a number as 0, and 12pt as 12. A point is accepted on input, but results are written
    // with a comma.
    const Case cases[] = {
        {"8", true, "8,5"},     {"8,5", true, "9"},     {"9", false, "8,5"},
        {"8.5", false, "8"},    {"25", true, "25"},     {"3", false, "3"},
        {"", true, "3,5"},      {"", false, "3"},       {"30", true, "30,5"},
        {"30", false, "29,5"},  {"24,7", true, "25,2"}, {"25,2", true, "25,7"},
        {"abc", false, "-0,5"}, {"3,5", false, "3"},    {"12pt", true, "12,5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepFontSize(QString::fromUtf8(c.text), c.up), QString::fromUtf8(c.expected))
            << c.text << (c.up ? " up" : " down");
    }
}

class FrmParamMTTest : public PrintSettingsTest {
protected:
    // Runs the dialog as its callers do; `act` answers it once it shows.
    bool Run(bool compact, const std::function<void(FrmParamMT&)>& act) {
        // Queued before the dialog opens because ConfirmPrintParams blocks until it is answered;
        // the callback then runs inside the dialog's own event loop. The locals captured by
        // reference are still alive at that point.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FrmParamMT*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            // Ends the modal loop when the action left the dialog open; otherwise the call below
            // would not return. It also stands in for the close box.
            if (dialog->isVisible()) {
                dialog->close();
            }
        });
        return ConfirmPrintParams(nullptr, compact);
    }
    static void Click(FrmParamMT& dialog, const char* name) {
        // The name must be the object name of an existing button, as the search result is used
        // without a null check.
        dialog.findChild<QAbstractButton*>(QString::fromUtf8(name))->click();
    }
};

TEST_F(FrmParamMTTest, OkStoresWhatTheDialogShows) {
    Store("ProdMT", QStringLiteral("1"));
    Store("Dub", QStringLiteral("1"));
    Store("MinGr", QStringLiteral("1"));
    EXPECT_TRUE(Run(false, [](FrmParamMT& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Параметры печати меню-требования"));
        // Boxes 0 to 4 stand for Dub, ProdMT, GroupMT, MinGr and SortShif. The stored ProdMT locks
        // boxes 0 and 3, and box 0 shows clear although Dub is stored as 1.
        EXPECT_FALSE(dialog.Check1(0)->isEnabled());
        EXPECT_FALSE(dialog.Check1(0)->isChecked());
        EXPECT_FALSE(dialog.Check1(3)->isEnabled());
        EXPECT_TRUE(dialog.Check1(3)->isChecked());
        EXPECT_TRUE(dialog.Check1(4)->isVisible());
        EXPECT_TRUE(dialog.Text1(0)->isReadOnly());
        // Clearing the names frees both boxes but keeps their values.
        dialog.Check1(1)->click();
        EXPECT_TRUE(dialog.Check1(0)->isEnabled());
        EXPECT_FALSE(dialog.Check1(0)->isChecked());
        EXPECT_TRUE(dialog.Check1(3)->isChecked());
        dialog.Check1(2)->click();
        // Sizes 0 to 2 are Schrif, Schrif1 and Schrif2. One step up takes 8 to 8,5, two steps down
        // take 8 to 7, and the middle one stays at 10.
        dialog.Up(0)->click();
        dialog.Down(2)->click();
        dialog.Down(2)->click();
        Click(dialog, "Ok");
    }));
    EXPECT_EQ(
        (QStringList{Stored("Dub"), Stored("ProdMT"), Stored("GroupMT"), Stored("MinGr"),
                     Stored("SortShif"), Stored("Schrif"), Stored("Schrif1"), Stored("Schrif2")}),
        (QStringList{"0", "0", "1", "1", "0", "8,5", "10", "7"}));
}

TEST_F(FrmParamMTTest, CancelTheCloseBoxEnterAndEscapeStoreNothing) {
    EXPECT_FALSE(Run(false, [](FrmParamMT& dialog) {
        dialog.Up(1)->click();
        Click(dialog, "Cancel");
    }));
    EXPECT_FALSE(Run(false, [](FrmParamMT& dialog) {
        // Neither key may close the dialog, so it is still visible afterwards and Run closes it,
        // which must also count as a refusal.
        for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &press);
        }
        EXPECT_TRUE(dialog.isVisible());
    }));
    EXPECT_EQ(Stored("Schrif1"), QStringLiteral("<missing>"));
    // Dub was not touched, but OK would have written it too, so its absence shows that nothing at
    // all was saved.
    EXPECT_EQ(Stored("Dub"), QStringLiteral("<missing>"));
}

TEST_F(FrmParamMTTest, TheCompactFormLeavesTheOptionsItHidesAsStored) {
    Store("GroupMT", QStringLiteral("1"));
    Store("SortShif", QStringLiteral("1"));
    EXPECT_TRUE(Run(true, [](FrmParamMT& dialog) {
        for (int i = 1; i < 5; ++i) {
            EXPECT_FALSE(dialog.Check1(i)->isVisible()) << i;
        }
        EXPECT_TRUE(dialog.Check1(0)->isChecked());
        dialog.Check1(0)->click();
        Click(dialog, "Ok");
    }));
    EXPECT_EQ(Stored("Dub"), QStringLiteral("0"));
    EXPECT_EQ(Stored("GroupMT"), QStringLiteral("1"));
    EXPECT_EQ(Stored("SortShif"), QStringLiteral("1"));
    // OK writes sizes the user did not change: the default 8 is now stored, while the hidden
    // options keep their earlier values.
    EXPECT_EQ(Stored("Schrif2"), QStringLiteral("8"));
}

}  // namespace
