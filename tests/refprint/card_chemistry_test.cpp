/*
 * Tests three things the reference window's toolbar does: handing card ids to the printouts,
 * recalculating the chemical composition of recipe cards, and choosing which vitamins enter the
 * calculation. The button keyper serves the last two, depending on the window's mode, and sper is
 * also called directly. Answers are queued before each command, which then asks its question and
 * writes to the database. The tests compare the messages, the status text and the rows that were
 * changed, including the cases where a card or the disk refuses the write.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QComboBox>
#include <QTreeWidget>
#include <memory>
#include <utility>

#include "common/menu_commands.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "reference/frm_sprav.h"
#include "refprint/card_chemistry.h"
#include "refprint/card_chemistry_command.h"
#include "refprint/register_reference_printouts.h"
#include "tests/reference/reference_fixture.h"
#include "tests/support/disk_fault_sweep.h"

namespace {

// The recipe cards of the shared fixture, cards 10 and 11 listed in category 1 of the technology
// cards window, the others in no category; every card's figures cleared.
class CardChemistryTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        SetMainWindowPort(&port_);
        RegisterReferencePrintouts();
        AddRecipes();
        // Runs after AddRecipes because it updates the cards made there. With fat set to null on
        // every card, a value in fat later shows that the card was recalculated.
        Run({"insert into type_meal (id, tname) values (1, 'Напитки')",
             "insert into type_culinary (id, cname) values (1, 'Варка')",
             "insert into receptur (id, namev, namesh) values (1, 'Сборник', 'Сб')",
             "update card_recipes set id_type_culinary=1, id_receptur=1, fat=null",
             "update card_recipes set id_type_meal=1 where id in (10, 11)"});
    }
    void TearDown() override {
        // The window is destroyed before the base class takes down what it was built on.
        window_.reset();
        ReferenceTest::TearDown();
    }

    frmSprav& Open(int mode) {
        RefKind = mode;
        window_ = std::make_unique<frmSprav>();
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        window_->show();
        window_->Form_Activate();
        return *window_;
    }
    // Ids come in ascending order, so a test can compare the whole list and catch a card
    // recalculated by mistake as well as one left out.
    static QStringList CardsWithFigures() {
        QStringList ids;
        for (jet::Recordset r = db().OpenRecordset(
                 QStringLiteral("select id from card_recipes where fat is not null order by id"));
             !r.EOF_(); r.MoveNext()) {
            ids.append(r.value(0).toString());
        }
        return ids;
    }
    // An id that is not in the list leaves the selection as it was.
    static void SelectCard(frmSprav& window, int id) {
        QTreeWidget* list = window.MasterList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (frmSprav::RowId(list->topLevelItem(i)) == id) {
                frmSprav::SelectOnly(list, list->topLevelItem(i));
            }
        }
    }

    RecordingMainWindowPort port_;
    std::unique_ptr<frmSprav> window_;
};

TEST_F(CardChemistryTest, CardPrintoutsTakeTheSelectedOrTheListedCards) {
    QStringList ran;
    for (const QString& caption : {QStringLiteral("Технологические карты"),
                                  QStringLiteral("Химический состав блюд")}) {
        // Takes the place of the real printout and notes which cards it was given. The exchange
        // empties PrintRowIds, so ids from one click cannot turn up in the next.
        RegisterMenuCommand(caption, [&ran, caption](int) {
            QStringList cards;
            for (std::int32_t card : std::exchange(PrintRowIds, {})) {
                cards << QString::number(card);
            }
            ran << caption + u' ' + cards.join(u',');
        });
    }
    frmSprav& window = Open(ref_mode::Dishes);
    ASSERT_EQ(window.MasterList()->topLevelItemCount(), 2);
    SelectCard(window, 11);
    window.Toolbar1_ButtonClick(QStringLiteral("PrintV"));
    // Card 11 is still selected, but this printout takes both listed cards, hence "10,11", while
    // PrintV above took 11 alone.
    window.Toolbar1_ButtonMenuClick(QStringLiteral("HimSostav"),
                                    QStringLiteral("Химический состав блюд"));
    // The menu's item reads the selection afresh: none left, no card.
    window.MasterList()->clearSelection();
    window.Toolbar1_ButtonMenuClick(QStringLiteral("keyCard"),
                                    QStringLiteral("Технологические карты"));
    EXPECT_EQ(ran, QStringList({"Технологические карты 11", "Химический состав блюд 10,11",
                                "Технологические карты "}));
    // The commands hold a reference to the local `ran`, so they must be replaced before the test
    // returns.
    for (const QString& caption : {QStringLiteral("Технологические карты"),
                                  QStringLiteral("Химический состав блюд")}) {
        RegisterMenuCommand(caption, {});
    }
}

TEST_F(CardChemistryTest, YesRecalculatesEveryCardOfTheTableAlsoThoseTheWindowHides) {
    frmSprav& window = Open(ref_mode::TechCards);
    ASSERT_EQ(window.MasterList()->topLevelItemCount(), 2);
    presenter().QueueAnswer(ui::Answer::Yes);
    window.Toolbar1_ButtonClick(QStringLiteral("keyper"));

    // The window lists just cards 10 and 11; the cards 12, 20 and 21, which have no category, are
    // recalculated too, which makes 5 in the status text.
    EXPECT_EQ(CardsWithFigures(), QStringList({"10", "11", "12", "20", "21"}));
    EXPECT_EQ(port_.status, QStringLiteral("Пересчитано 5 технологических карт"));
    EXPECT_EQ(messages(),
              QStringList({"Рассчитывать химический состав всех блюд? \"Да\" - все блюда, "
                           "\"Нет\" - выделенное блюдо, \"Отмена\" - не рассчитывать.",
                           "Расчет химического состава завершен."}));
}

TEST_F(CardChemistryTest, NoRecalculatesTheSelectedCardOnlyAndRefusesWithoutOne) {
    frmSprav& window = Open(ref_mode::TechCards);
    window.MasterList()->clearSelection();
    // No means the selected card only, and with none selected the command refuses and writes
    // nothing.
    presenter().QueueAnswer(ui::Answer::No);
    sper(window);
    EXPECT_EQ(messages().last(), QStringLiteral("Не выделена технологическая карта."));
    EXPECT_EQ(CardsWithFigures(), QStringList());

    SelectCard(window, 11);
    // The recipes window points to the technology cards for the figures.
    window.SetWindowMode(ref_mode::Recipes);
    presenter().QueueAnswer(ui::Answer::No);
    sper(window);
    EXPECT_EQ(CardsWithFigures(), QStringList({"11"}));
    EXPECT_EQ(messages().last(),
              QStringLiteral("Расчет химического состава завершен. Данные можно посмотреть в "
                             "справочнике \"Технологические карты\"."));
}

TEST_F(CardChemistryTest, ACardThatFailsIsNotCountedAndIsNamedInTheCompletion) {
    // The trigger aborts any update of card 12 and lets the others pass. Being temporary, it
    // belongs to this connection and is not stored in the database file. Of the 5 cards 4 succeed,
    // so one failure must not stop or undo the rest.
    ASSERT_EQ(sqlite3_exec(db().handle(),
                           "create temp trigger refuse before update on card_recipes when "
                           "new.id=12 begin select raise(abort, 'refused'); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    frmSprav& window = Open(ref_mode::TechCards);
    presenter().QueueAnswer(ui::Answer::Yes);
    sper(window);
    EXPECT_EQ(CardsWithFigures(), QStringList({"10", "11", "20", "21"}));
    EXPECT_EQ(port_.status, QStringLiteral("Пересчитано 4 технологических карт"));
    EXPECT_EQ(messages().last(),
              QStringLiteral("Расчет химического состава завершен. Не пересчитано карт: 1."));
}

TEST_F(CardChemistryTest, CancelAndOtherWindowsChangeNothing) {
    frmSprav& window = Open(ref_mode::TechCards);
    presenter().QueueAnswer(ui::Answer::Cancel);
    sper(window);
    window.SetWindowMode(ref_mode::Dishes);
    sper(window);
    // The single message is the question answered with Cancel; in the Dishes mode sper returns
    // without asking, which is why no answer is queued for it.
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(CardsWithFigures(), QStringList());
}

// Reuses the card fixture for its window and port, but looks at the ispCard marks of the vitamin
// table instead of the cards.
class VitaminSwitchTest : public CardChemistryTest {
protected:
    static QStringList Included() {
        QStringList codes;
        for (jet::Recordset r = db().OpenRecordset(
                 QStringLiteral("select shname from vitamin where ispCard order by shname"));
             !r.EOF_(); r.MoveNext()) {
            codes.append(r.value(0).toString());
        }
        return codes;
    }
};

TEST_F(VitaminSwitchTest, YesIncludesEveryVitaminNoThoseOfTheEditionCancelNothing) {
    Run({"delete from vitamin",
         "insert into vitamin (vname, shname, ispCard) values ('Витамин C', 'C', 0)",
         "insert into vitamin (vname, shname, ispCard) values ('Цинк', 'Zn', 0)"});
    frmSprav& window = Open(ref_mode::Vitamins);

    presenter().QueueAnswer(ui::Answer::Yes);
    window.Toolbar1_ButtonClick(QStringLiteral("keyper"));
    EXPECT_EQ(Included(), QStringList({"C", "Zn"}));
    // Yes marks the vitamins that are there and adds none, so the table still has its 2 rows.
    EXPECT_EQ(Count("select * from vitamin"), 2);

    presenter().QueueAnswer(ui::Answer::Cancel);
    window.Toolbar1_ButtonClick(QStringLiteral("keyper"));
    EXPECT_EQ(Included(), QStringList({"C", "Zn"}));

    struct Case {
        int edition;
        QStringList included;
    };
    // No sets the list by INF.NewSanpin. For 1, B1, B2, Ca and Fe appear although the table held
    // only C and Zn, so absent vitamins are added, and Zn loses its mark. For 0 only C remains
    // marked, and for 7 nothing does. The cases run on one database, so each must also clear the
    // marks of the one before.
    for (const Case& c : {Case{1, {"B1", "B2", "C", "Ca", "Fe"}}, Case{0, {"C"}}, Case{7, {}}}) {
        SCOPED_TRACE(c.edition);
        Run({QString("update INF set NewSanpin=%1").arg(c.edition)});
        presenter().QueueAnswer(ui::Answer::No);
        window.Toolbar1_ButtonClick(QStringLiteral("keyper"));
        EXPECT_EQ(Included(), c.included);
    }
    EXPECT_EQ(messages().first(),
              QStringLiteral("Включить в расчет все витамины? \"Да\" - все сразу витамины, "
                             "\"Нет\" - витамины только по выбранному СанПиН, \"Отмена\" - "
                             "отменить."));
}

// Either answer on a failing disk leaves the list as it was and says so in the disk's words.
TEST_F(VitaminSwitchTest, AFailingDiskIsToldAndTheListStaysAsItWas) {
    Run({"delete from vitamin",
         "insert into vitamin (vname, shname, ispCard) values ('Цинк', 'Zn', 0)",
         "update INF set NewSanpin=3"});
    // The path is copied before closing, as db() is no longer open afterwards. The database is
    // opened again only once FailingDisk exists, so that its file operations go through it.
    const QString path = db().path();
    CloseAppDatabase();
    FailingDisk disk;
    SetAppDatabase(jet::Database::Open(path));
    frmSprav& window = Open(ref_mode::Vitamins);
    struct Case {
        ui::Answer answer;
        FailingDisk::Operation kind;
        FailingDisk::Failure failure;
    };
    const Case cases[] = {
        {ui::Answer::Yes, FailingDisk::Operation::Write, FailingDisk::Failure::DiskFull},
        {ui::Answer::Yes, FailingDisk::Operation::Sync, FailingDisk::Failure::WriteError},
        {ui::Answer::No, FailingDisk::Operation::Write, FailingDisk::Failure::WriteError},
        {ui::Answer::No, FailingDisk::Operation::Sync, FailingDisk::Failure::WriteError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const qsizetype told = messages().size();
        // Fails from the next operation of this kind onwards: if 12 writes were counted so far,
        // the 13th is the first to fail. Counting afresh for each case is needed because the
        // earlier cases have used the disk too.
        disk.Fail(c.kind, disk.count(c.kind) + 1, INT_MAX, c.failure);
        presenter().QueueAnswer(c.answer);
        window.Toolbar1_ButtonClick(QStringLiteral("keyper"));
        // Healed before the list is read back, so the check sees what is stored and not another
        // failure.
        disk.Heal();
        EXPECT_EQ(Included(), QStringList());
        // Two messages are added per case, the question and the failure text.
        ASSERT_EQ(messages().size(), told + 2);
        EXPECT_EQ(messages().back(),
                  "Список витаминов для расчета не изменен. " + DiskFailureText(c.failure));
    }
}

}  // namespace
