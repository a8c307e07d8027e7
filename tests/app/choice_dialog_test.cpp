/*
 * Drives the column choice dialog through its handlers and checks the captions it offers, the
 * ticks it restores, the digits it stores and its paging. Each test hands a list layout to
 * univers; Form_Load then ticks the boxes from the stored setting, and OKButton_Click or reject
 * ends the choice, leaving -1 or 0 in DialogConfirmed. The last test reaches the same dialog
 * through ChoosePrintColumns.
 */
#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include "app/frm_ur_dial.h"
#include "app/reference_printouts_install.h"
#include "common/program_variables.h"
#include "platform/settings/settings.h"
#include "refprint/shell_hand_overs.h"
#include "tests/support/test_environment.h"

class ChoiceDialogTest : public ProgramFolderTest {
protected:
    // A list layout: the empty first caption, `count` columns, the hidden id column.
    static QVariantList Layout(int count) {
        // Layout(3) gives five entries: empty, "Графа 1" to "Графа 3", "id". An index into the
        // layout therefore equals the column's number.
        QVariantList captions{QString()};
        for (int i = 1; i <= count; ++i) {
            captions.append(QStringLiteral("Графа %1").arg(i));
        }
        captions.append(QStringLiteral("id"));
        return captions;
    }
    static QStringList Visible(const frmUrDial& dialog) {
        QStringList texts;
        for (QCheckBox* box : dialog.boxes()) {
            // isVisibleTo asks whether the box would show if the dialog did, so paging can be
            // checked without showing the dialog.
            if (box->isVisibleTo(&dialog)) {
                texts.append(box->text());
            }
        }
        return texts;
    }
};

TEST_F(ChoiceDialogTest, StoredDigitsTickTheBoxesAndOkStoresOnePerItem) {
    frmUrDial dialog;
    dialog.univers({QString(), "Наименование", "id"}, QString(), "Spr12", 0, QString(), 0, false);
    ASSERT_EQ(dialog.captions(), QVariantList{"Наименование"});

    dialog.univers(Layout(3), QString(), "Spr12", 0, QString(), 0, false);
    const struct {
        const char* stored;
        // One digit per item, in order. Too short a value, "10" for three items, ticks everything
        // as if nothing were stored; a surplus digit, as in "0101", is ignored. The case with
        // nothing stored must come first, since later ones leave their value behind.
        const char* ticks;
    } cases[] = {{nullptr, "111"}, {"10", "111"}, {"010", "010"}, {"0101", "010"}};
    for (const auto& c : cases) {
        if (c.stored) {
            settings::WriteSetting("User", "Spr12", c.stored);
        }
        dialog.Form_Load();
        QString ticks;
        for (QCheckBox* box : dialog.boxes()) {
            ticks.append(box->isChecked() ? '1' : '0');
        }
        EXPECT_EQ(ticks, c.ticks) << (c.stored ? c.stored : "none");
    }
    // The last case left 010, so ticking the first box makes it 110.
    dialog.boxes()[0]->setChecked(true);
    dialog.OKButton_Click();
    EXPECT_EQ(DialogConfirmed, -1);
    EXPECT_EQ(settings::ReadSettingText("User", "Spr12"), "110");

    // Cancel stores nothing.
    frmUrDial cancelled;
    cancelled.univers(Layout(3), QString(), "Spr12", 0, QString(), 0, false);
    cancelled.Form_Load();
    cancelled.boxes()[2]->setChecked(true);
    cancelled.reject();
    EXPECT_EQ(DialogConfirmed, 0);
    EXPECT_EQ(settings::ReadSettingText("User", "Spr12"), "110");
}

TEST_F(ChoiceDialogTest, ItemsAreReplacedByOneOrByAList) {
    frmUrDial dialog;
    QVariantList sc = Layout(3);
    // Position 2 takes the new caption for this call; the next call shows sc itself still holds
    // "Графа 2".
    dialog.univers(sc, QString(), "k", 2, "Новая", 0, false);
    EXPECT_EQ(dialog.captions(), (QVariantList{"Графа 1", "Новая", "Графа 3"}));
    // The 1 drops one column from the end, so "Графа 3" goes.
    dialog.univers(sc, QString(), "k", 0, QString(), 1, false);
    EXPECT_EQ(dialog.captions(), (QVariantList{"Графа 1", "Графа 2"}));
    // With the last argument true, a list standing in an item's place is spread out into captions
    // of its own.
    sc[2] = QVariantList{"Белки", "Жиры", "Углеводы"};
    dialog.univers(sc, QString(), "k", 2, QString(), 0, true);
    EXPECT_EQ(dialog.captions(), (QVariantList{"Графа 1", "Белки", "Жиры", "Углеводы", "Графа 3"}));
}

TEST_F(ChoiceDialogTest, PagesMoveByOneColumn) {
    frmUrDial dialog;
    dialog.univers(Layout(20), QString(), "k", 0, QString(), 0, false);
    dialog.Form_Load();
    EXPECT_EQ(Visible(dialog).size(), 20);
    // Twenty items fit on the first page, so moving forward does nothing.
    dialog.Cmd1_Click(1);
    EXPECT_EQ(dialog.page(), 0);

    dialog.univers(Layout(47), QString(), "k", 0, QString(), 0, false);
    dialog.Form_Load();
    EXPECT_EQ(Visible(dialog).size(), 30);
    dialog.Cmd1_Click(1);
    // A page shows up to 30 items but advances by 15, so neighbouring pages overlap. For 47 items
    // the pages start at 1, 16 and 31, and the last holds 31 to 47, which is 17.
    EXPECT_EQ(Visible(dialog).first(), "Графа 16");
    dialog.Cmd1_Click(1);
    EXPECT_EQ(Visible(dialog).first(), "Графа 31");
    EXPECT_EQ(Visible(dialog).size(), 17);
    dialog.Cmd1_Click(1);
    EXPECT_EQ(dialog.page(), 2);
    dialog.Cmd1_Click(0);
    dialog.Cmd1_Click(0);
    // The third step back has no page left to go to and stays at 0.
    dialog.Cmd1_Click(0);
    EXPECT_EQ(dialog.page(), 0);
    EXPECT_EQ(Visible(dialog).first(), "Графа 1");
}

// The printouts' column choice is this dialog, as the program installs it at start-up: the
// list's own columns offered, the choice stored under the printout's key, Cancel confirming
// nothing.
TEST_F(ChoiceDialogTest, PrintoutsChooseTheirColumnsInThisDialog) {
    InstallReferencePrintouts();
    const QStringList captions{QString(), "Наименование", "Цена", "id"};
    const auto answer = [](bool confirm) {
        // Queued before the dialog opens, this runs inside the modal dialog's own event loop; the
        // call under test would otherwise wait for a user. The flag is captured by value because
        // answer has returned by then.
        QTimer::singleShot(0, [confirm] {
            auto* dialog = qobject_cast<frmUrDial*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->captions(), QVariantList({"Наименование", "Цена"}));
            if (confirm) {
                dialog->boxes()[1]->setChecked(false);
                dialog->OKButton_Click();
            } else {
                dialog->reject();
            }
        });
    };
    answer(true);
    EXPECT_TRUE(ChoosePrintColumns(captions, "12Spr"));
    EXPECT_EQ(settings::ReadSettingText("User", "12Spr"), "10");
    answer(false);
    EXPECT_FALSE(ChoosePrintColumns(captions, "12Spr"));
    EXPECT_EQ(settings::ReadSettingText("User", "12Spr"), "10");
}
