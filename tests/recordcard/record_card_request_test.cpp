/*
 * Checks opening a card through a RecordCardRequest and through the menu command, up to the saved
 * row and the values handed back. Both calls block in a modal loop until the card closes, so a
 * test first schedules the user's actions with ActWhenShown and then opens the card. Those actions
 * must end by closing it. SetUp fills the global hand-over values with misleading data, which
 * shows that a request relies on its own fields; the menu command does read those globals, and its
 * test sets them again.
 */
#include "recordcard/record_card_request.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "common/menu_commands.h"
#include "recordcard/record_card.h"
#include "recordcard/record_card_dialog.h"
#include "tests/recordcard/card_fixture.h"

namespace {

class RecordCardRequestTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        SetRecordCardSaver({});
        // Stale hand-overs of an earlier card: the request alone must decide.
        RefKind = ref_mode::Products;
        // With the copy flag on, this id would make a request to add open as a copy if it leaked
        // through.
        CurrentRecordId = 4242;
        CopyRowFlag = true;
        // Differs from the owner id 11 used below, so a mix-up of the two would show.
        CardOwnerId = CardMasterRowId = CardFilterValue = 99;
    }

    // Opens the card of `request` modally; `user` acts on it once it is shown (its last step
    // closes it).
    RecordCardResult OpenAndAct(const RecordCardRequest& request,
                                const std::function<void(frmSD1&)>& user) {
        // Stays false when the call returns without showing a card, which the check after it
        // reports.
        bool acted = false;
        ActWhenShown(user, acted);
        const RecordCardResult result = OpenRecordCard(db(), request);
        EXPECT_TRUE(acted);
        return result;
    }

    // `user` acts on the card shown modally next; `acted` tells whether it was shown.
    void ActWhenShown(const std::function<void(frmSD1&)>& user, bool& acted) {
        // A zero timer fires once the modal loop runs, when the card is already up. The action is
        // copied into it but acted is held by reference, so that variable has to live until the
        // timer has fired.
        QTimer::singleShot(0, [this, &acted, user] {
            auto* card = qobject_cast<frmSD1*>(QApplication::activeModalWidget());
            if (card == nullptr) {
                ADD_FAILURE() << "no card shown";
                return;
            }
            acted = true;
            user(*card);
            // A card left open would keep the modal loop, and with it the whole test, from ending.
            // It is closed here after the failure is noted, along with the messages shown, which
            // usually tell what stopped the save.
            if (card->isVisible()) {
                ADD_FAILURE() << "the card stayed open: "
                              << presenter().texts().join('\n').toStdString();
                card->done(QDialog::Rejected);
            }
        });
    }

    // A fatal assertion leaves only this helper; the steps of the caller after it still run.
    static void TypeInto(frmSD1& card, int i, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(card.FieldControl(i));
        ASSERT_NE(edit, nullptr) << "row " << i;
        edit->setText(text);
    }
    // Chooses the item of `id` in the drop-down list of row `i`, as a choice from the list leaves
    // the box.
    static void ChooseIn(frmSD1& card, int i, int id) {
        auto* box = qobject_cast<QComboBox*>(card.FieldControl(i));
        ASSERT_NE(box, nullptr) << "row " << i;
        // Gives -1 when the list has no item with this id, which the next check turns into a
        // failure.
        const int index = box->findData(id);
        ASSERT_GE(index, 0) << "row " << i << " id " << id;
        box->setCurrentIndex(index);
        // Changing the index in code does not raise activated, so the choice is announced by hand.
        emit box->activated(index);
    }
};

// One unit goes through all three steps: it is added, renamed by its returned id, then changed
// again and abandoned.
TEST_F(RecordCardRequestTest, AddEditAndCancelReturnTheSavedRowAndTheConfirmation) {
    const RecordCardResult added =
        OpenAndAct({.mode = ref_mode::Units, .action = RecordCardAction::Add}, [](frmSD1& card) {
            TypeInto(card, 0, QStringLiteral("ящик"));
            TypeInto(card, 1, QStringLiteral("12"));
            card.okButton()->click();
        });
    EXPECT_TRUE(added.confirmed);
    // Read back from the table, so the returned id is compared with what was really stored.
    const std::int32_t id = Value("select id from ed_izmer where ename='ящик'", "id").toInt();
    ASSERT_NE(id, 0);
    EXPECT_EQ(added.savedId, id);
    EXPECT_EQ(Count("select * from ed_izmer"), 1) << "the stale row id 4242 was not copied";

    const RecordCardResult edited =
        OpenAndAct({.mode = ref_mode::Units, .action = RecordCardAction::Edit, .recordId = id},
                   [](frmSD1& card) {
                       EXPECT_EQ(qobject_cast<QLineEdit*>(card.FieldControl(0))->text(), "ящик");
                       TypeInto(card, 0, QStringLiteral("коробка"));
                       card.okButton()->click();
                   });
    EXPECT_TRUE(edited.confirmed);
    EXPECT_EQ(edited.savedId, id);
    EXPECT_EQ(
        Value(QStringLiteral("select ename from ed_izmer where id=%1").arg(id), "ename").toString(),
        "коробка");

    // Closing a changed card asks whether to save; No discards the change.
    presenter().QueueAnswer(ui::Answer::No);
    const RecordCardResult cancelled =
        OpenAndAct({.mode = ref_mode::Units, .action = RecordCardAction::Edit, .recordId = id},
                   [](frmSD1& card) {
                       TypeInto(card, 0, QStringLiteral("мешок"));
                       card.close();
                   });
    EXPECT_FALSE(cancelled.confirmed);
    // The id of the edited row is not echoed back: without a save there is no saved row, and the
    // stored name is still the one from the previous step.
    EXPECT_EQ(cancelled.savedId, 0);
    EXPECT_EQ(Count("select * from ed_izmer where ename='коробка'"), 1);
}

TEST_F(RecordCardRequestTest, OwnerComesFromTheRequestAndTheHandBackFromTheSave) {
    AddRecipes();
    Run({"update type_eating set shname='Я' where id=1"});
    // The owner id 11 appears in four places: as the choice in row 0, in the stored row, and in
    // both values handed back. None of them may show the stale 99.
    const RecordCardResult result = OpenAndAct(
        {.mode = ref_mode::Outputs, .action = RecordCardAction::Add, .ownerId = 11},
        [](frmSD1& card) {
            EXPECT_EQ(card.state().fields[0].selectedId(), 11) << "the request's owner is chosen";
            ChooseIn(card, 1, 1);  // the nursery
            TypeInto(card, 2, QStringLiteral("180"));
            card.okButton()->click();
        });
    EXPECT_TRUE(result.confirmed);
    EXPECT_EQ(result.masterRowId, 11);
    EXPECT_EQ(result.filterValue, 11);
    EXPECT_EQ(Count("select * from output where id_card_recipe=11 and output1=180"), 1);
    // Windows that still read the hand-over values see the card's mode.
    EXPECT_EQ(RefKind, ref_mode::Outputs);
}

TEST_F(RecordCardRequestTest, MissingRowIsReportedAndGivesNoCard) {
    // Opened directly without a scheduled action, because no card appears and the call returns at
    // once.
    const RecordCardResult result = OpenRecordCard(db(), {.mode = ref_mode::Units,
                                                          .action = RecordCardAction::Edit,
                                                          .recordId = 777,
                                                          .masterRowId = 5});
    EXPECT_FALSE(result.confirmed);
    EXPECT_EQ(result.savedId, 0);
    EXPECT_EQ(result.masterRowId, 5) << "an unconfirmed card hands back what it was given";
    EXPECT_EQ(messages().last(),
              "Не найдена редактируемая запись. Обновите окно (F5), выделите другую строку.");
}

// The menu command hands the card's result to the window that ran it; a save stopped after a
// confirmed choice, then cancelled, reports nothing saved.
TEST_F(RecordCardRequestTest, MenuCommandPublishesOnlyWhatWasSaved) {
    AddRecipes();
    RegisterRecordCard();
    // Answers as a user who confirms the choice without having picked a type: confirmed is true
    // and the id is -1. That stops the save halfway.
    SetEaterTypeSourceChooser(
        [](const std::vector<ChoiceListItem>&) { return MenuTypeChoice{true, -1}; });
    RefKind = ref_mode::EaterTypes;
    CurrentRecordId = 0;
    CopyRowFlag = false;
    // The fixture may already hold types of eaters, so the count is compared with its earlier
    // value instead of a fixed number.
    const int typesBefore = Count("select * from type_eating");
    bool acted = false;
    // The first answer is used up by the save, which then stops and leaves the card open. The
    // second one has to be queued only afterwards, for the question that closing raises.
    ActWhenShown(
        [this](frmSD1& card) {
            TypeInto(card, 0, QStringLiteral("Школа"));
            TypeInto(card, 1, QStringLiteral("Ш"));
            ChooseIn(card, 3, 1);  // the first type of menu
            presenter().QueueAnswer(ui::Answer::Yes);  // copy the outputs
            card.okButton()->click();
            EXPECT_TRUE(card.isVisible()) << "no type of eaters was chosen";
            presenter().QueueAnswer(ui::Answer::No);  // close without saving
            card.close();
        },
        acted);
    EXPECT_TRUE(RunMenuCommand(QStringLiteral("frmSD1")));
    // The chooser is shared by the whole program, so it is put back before the checks.
    SetEaterTypeSourceChooser({});
    EXPECT_TRUE(acted);
    EXPECT_TRUE(presenter().texts().contains(
        "Не был выбран тип довольствующихся. Добаление(копирование) невозможно."))
        << presenter().texts().join('\n').toStdString();
    EXPECT_EQ(Count("select * from type_eating"), typesBefore);
    // Both values must look as if nothing had happened, although the user had pressed OK and
    // confirmed a choice on the way.
    EXPECT_EQ(DialogConfirmed, 0);
    EXPECT_EQ(CurrentRecordId, 0);

    // The counterpart with a completed save: the same command now publishes -1 as the confirmation
    // and the id of the new row, where the first run left 0.
    RefKind = ref_mode::Units;
    ActWhenShown(
        [](frmSD1& card) {
            TypeInto(card, 0, QStringLiteral("ящик"));
            TypeInto(card, 1, QStringLiteral("12"));
            card.okButton()->click();
        },
        acted);
    EXPECT_TRUE(RunMenuCommand(QStringLiteral("frmSD1")));
    EXPECT_EQ(DialogConfirmed, -1);
    EXPECT_EQ(CurrentRecordId, Value("select id from ed_izmer where ename='ящик'", "id").toInt());
}

}  // namespace
