#include "tests/requirement/frm_hpos_fixture.h"

#include <QKeyEvent>

#include "common/figure_text.h"

namespace {

TEST_F(HPosTest, CaptionMarksAComputedRequirementAndNotALoadedOne) {
    const std::int32_t stored = StoreRequirement(false);
    const auto loaded = OpenStored(stored);
    const QString loadedNumber =
        Value("select nk from menutr1 where idm1=" + QString::number(loaded->OwnCopyId()), "nk")
            .toString();
    EXPECT_EQ(loaded->windowTitle(),
              "Меню-требование № 7 от " + Today() + " (" + loadedNumber + ")");
    EXPECT_EQ(loaded->StoredRequirementId(), stored);

    const auto computed = OpenComputed();
    EXPECT_TRUE(computed->windowTitle().endsWith(")*")) << computed->windowTitle().toStdString();
    EXPECT_EQ(computed->StoredRequirementId(), 0);
    EXPECT_NE(computed->OwnCopyId(), loaded->OwnCopyId());
}

TEST_F(HPosTest, OpensWithTheUsersChecksAndQuantities) {
    struct Case {
        const char* allDishes;  // nullptr: no setting
        const char* quantities;
        bool checked;
        int quantityIndex;
    };
    for (const Case& c : {Case{nullptr, nullptr, true, 0}, Case{"1", "2", true, 2},
                          Case{"0", "1", false, 1}, Case{"", "7", true, 0}}) {
        settings::DeleteSetting("User", "bludo_prod");
        settings::DeleteSetting("User", "ParamMT_BN");
        if (c.allDishes) {
            settings::WriteSetting("User", "bludo_prod", c.allDishes);
            settings::WriteSetting("User", "ParamMT_BN", c.quantities);
        }
        const auto window = OpenComputed();
        EXPECT_EQ(window->Check1()->isChecked(), c.checked) << c.allDishes;
        EXPECT_EQ(window->CmPar()->currentIndex(), c.quantityIndex) << c.quantities;
    }
    // Clearing the check box is kept for the next window.
    const auto window = OpenComputed();
    window->Check1()->setChecked(false);
    EXPECT_EQ(settings::ReadSettingText("User", "bludo_prod", {}), "0");
}

TEST_F(HPosTest, StoreChoiceCountsTheBalancesOfThatStore) {
    AddLot(1, 1, 1, 3, 1);
    AddLot(2, 1, 1, 1.25, 2);
    AddLot(3, 1, 3, 300, 2);
    RequirementDayMenuId = 1;
    CurrentRecordId = 0;
    ASSERT_TRUE(ComputeAndPublish(db(), true).done());
    Run({"update menutm1 set idSkl=2 where idm1=" + QString::number(WorkingCopyId)});
    const auto window = Show();
    const QString potatoes =
        "select max(ost) as o, min(ost) as n from menutr_point1 where "
        "id_product=1 and idm1=" +
        QString::number(window->OwnCopyId());
    EXPECT_EQ(window->CmdS()->currentText(), "Склад 2");
    EXPECT_EQ(window->PrintTarget().storeId, 2);
    EXPECT_DOUBLE_EQ(Number(potatoes, "o"), 1.55);
    EXPECT_DOUBLE_EQ(Number(potatoes, "n"), 1.55);

    // Another window's store does not become this one's: its save keeps its own.
    const auto other = OpenComputed();
    EXPECT_EQ(other->PrintTarget().storeId, 0);
    presenter().QueueAnswer(ui::Answer::No);  // "Выполнить расход?"
    window->Toolbar1_ButtonClick("keySav");
    EXPECT_EQ(Value("select idSkl from menutm where idm=" +
                        QString::number(window->StoredRequirementId()),
                    "idSkl")
                  .toInt(),
              2);

    window->CmdS()->setCurrentIndex(0);
    EXPECT_EQ(window->PrintTarget().storeId, 0);
    EXPECT_DOUBLE_EQ(Number(potatoes, "o"), 4.55);

    // Without store accounting the store and the filter are hidden and every store counts.
    StoreAccounting(false);
    const auto plain = OpenComputed();
    EXPECT_TRUE(plain->CmdS()->isHidden());
    EXPECT_TRUE(plain->Cm2()->isHidden());
    EXPECT_DOUBLE_EQ(Number("select max(ost) as o from menutr_point1 where id_product=1 and "
                            "idm1=" +
                                QString::number(plain->OwnCopyId()),
                            "o"),
                     4.55);
}

TEST_F(HPosTest, ShortageListColoursAndFiltersByBalanceAgainstNeed) {
    const auto window = OpenComputed();
    const QString copy = QString::number(window->OwnCopyId());
    const double potatoNeed =
        Number("select sum(kolv) as s from menutr_point1 where id_product=1 and idm1=" + copy, "s");
    AddLot(1, 1, 1, potatoNeed);  // potatoes: exactly the need
    AddLot(2, 3, 1, 100);         // carrots: plenty
    window->Form_Activate();
    window->Cm1()->setCurrentIndex(2);  // a type of eaters: the list is shown
    const QStringList all = ListEntries(*window);
    EXPECT_TRUE(all.contains("Картофель:m")) << all.join(' ').toStdString();
    EXPECT_TRUE(all.contains("Морковь:-"));
    EXPECT_TRUE(all.contains("Масло:r"));  // no lot: short by its whole need

    window->Cm2()->setCurrentIndex(1);
    for (const QString& entry : ListEntries(*window)) {
        EXPECT_TRUE(entry.endsWith(":r")) << entry.toStdString();
    }
    window->Cm2()->setCurrentIndex(2);
    EXPECT_EQ(ListEntries(*window), QStringList({"Картофель:m", "Морковь:-"}));

    // Without store accounting nothing is coloured and every product is listed.
    StoreAccounting(false);
    const auto plain = OpenComputed();
    plain->Cm1()->setCurrentIndex(2);
    const QStringList entries = ListEntries(*plain);
    EXPECT_EQ(entries.size(), all.size());
    for (const QString& entry : entries) {
        EXPECT_TRUE(entry.endsWith(":-")) << entry.toStdString();
    }
}

// A requirement the store cannot cover opens on the view whose list shows the short products
// in red; one the store covers, or one without store accounting, opens on the summary.
TEST_F(HPosTest, OpensOnTheShortProductsWhenTheStoreFallsShort) {
    AddLot(1, 1, 1, 1000);
    AddLot(2, 2, 1, 1000);
    AddLot(3, 3, 1, 1000);
    AddLot(4, 4, 2, 1000);
    AddLot(5, 5, 1, 1000);
    AddLot(6, 6, 1, 1000);
    const auto covered = OpenComputed();
    EXPECT_EQ(covered->Cm1()->currentText(), "Все довольствующиеся");
    EXPECT_TRUE(covered->List1()->isHidden());

    Run({"delete from storage where id=2"});  // Масло: no lot
    const auto shortOne = OpenComputed();
    EXPECT_EQ(shortOne->Cm1()->currentText(), "По типам довольствующихся");
    EXPECT_FALSE(shortOne->List1()->isHidden());
    EXPECT_TRUE(ListEntries(*shortOne).contains("Масло:r"))
        << ListEntries(*shortOne).join(' ').toStdString();
    EXPECT_GT(shortOne->HF1()->Grid().Rows(), 4);

    StoreAccounting(false);
    const auto plain = OpenComputed();
    EXPECT_EQ(plain->Cm1()->currentText(), "Все довольствующиеся");
}

// A lot sold by before the day is not issued by the expense: a product with only such a lot
// stands short in the list, and the window opens on it, while its balance column still shows
// what the store holds.
TEST_F(HPosTest, ALotSoldByBeforeTheDayDoesNotCoverItsNeed) {
    AddLot(1, 1, 1, 1000);
    AddLot(2, 2, 1, 1000);
    AddLot(3, 3, 1, 1000);
    AddLot(4, 4, 2, 1000);
    AddLot(5, 5, 1, 1000);
    AddLot(6, 6, 1, 1000);
    Run(
        {"update storage set date_realization=(select DateAdd('d', -1, ddate) from day_menu "
         "where id=1) where id=2"});
    const auto window = OpenComputed();
    EXPECT_EQ(window->Cm1()->currentText(), "По типам довольствующихся");
    EXPECT_TRUE(ListEntries(*window).contains("Масло:r"))
        << ListEntries(*window).join(' ').toStdString();
    EXPECT_GT(Number("select max(ost) as o from menutr_point1 where id_product=2 and idm1=" +
                         QString::number(window->OwnCopyId()),
                     "o"),
              0);
}

TEST_F(HPosTest, ViewsFollowTheSelectors) {
    const auto window = OpenComputed();
    // The summary view: no list, no panel, no replacement. (With no lots every product is
    // short, so the window opened on the view by types of eaters.)
    window->Cm1()->setCurrentIndex(0);
    EXPECT_EQ(window->Cm1()->currentText(), "Все довольствующиеся");
    EXPECT_TRUE(window->List1()->isHidden());
    EXPECT_TRUE(window->Frame1()->isHidden());
    EXPECT_FALSE(window->Command2()->isEnabled());
    const flexgrid::FlexGrid& grid = window->HF1()->Grid();
    ASSERT_GT(grid.Rows(), 4);
    EXPECT_EQ(grid.Text(grid.Rows() - 1, 0), "Итого");

    // One type of eaters: the chosen product's cells for that type alone, a column per meal.
    window->Cm1()->setCurrentIndex(window->Cm1()->findText("Ясли"));
    EXPECT_FALSE(window->List1()->isHidden());
    EXPECT_FALSE(window->Frame1()->isHidden());
    ChooseListProduct(*window, "Картофель");
    EXPECT_EQ(window->SelectedProductName(), "Картофель");
    const flexgrid::FlexGrid& category = window->HF1()->Grid();
    const int col = DishColumn(*window, 10);
    ASSERT_GT(col, 0);
    const std::int32_t card = 10;
    const double kol = Number(
        "select sum(kol) as k from menutr_point1 where id_product=1 and id_type_eating=1 "
        "and id_card=" +
            QString::number(card) +
            " and id_eating=" + QString::number(window->GridIds().GroupOfColumn(col)) +
            " and idm1=" + QString::number(window->OwnCopyId()),
        "k");
    EXPECT_EQ(category.Text(3, col), FigureText(kol));

    // Both quantities: brutto and netto joined.
    window->CmPar()->setCurrentIndex(2);
    EXPECT_TRUE(window->HF1()->Grid().Text(3, col).contains('/'));

    // A cell of the product: the panel describes it and allows the replacement.
    window->HF1()->SetCurrentCell(3, col);
    window->ShowCellInformation();
    EXPECT_EQ(window->PanelValue(frmHPos::PanelLine::Product)->text(), "Картофель");
    EXPECT_EQ(window->PanelValue(frmHPos::PanelLine::EaterType)->text(), "Ясли");
    EXPECT_TRUE(window->Command2()->isEnabled());
}

TEST_F(HPosTest, SumIsEmptyWhenItCannotBeComputedAndTheStoredSumIsKept) {
    const std::int32_t stored = StoreRequirement(false, 99);
    Run({"update day_menu set filtr=null"});
    const auto window = OpenStored(stored);
    EXPECT_EQ(window->SummText()->text(), "");
    presenter().QueueAnswer(ui::Answer::No);  // "Выполнить расход?"
    window->Toolbar1_ButtonClick("keySav");
    EXPECT_DOUBLE_EQ(
        Number("select stoim from menutr where idm=" + QString::number(stored), "stoim"), 99);

    Run({"update day_menu set filtr=1"});
    window->ref();
    const QString sum = window->SummText()->text();
    EXPECT_FALSE(sum.isEmpty());
    presenter().QueueAnswer(ui::Answer::No);
    window->Toolbar1_ButtonClick("keySav");
    EXPECT_NEAR(Number("select stoim from menutr where idm=" + QString::number(stored), "stoim"),
                jet::ValLocal(sum), 1e-9);
}

// A sum typed into the box is stored only when it is a number in range; anything else is
// refused naming the box, through the button as through the toolbar, and nothing is written.
TEST_F(HPosTest, TheSumBoxTakesOnlyANumberInRange) {
    StoreAccounting(false);
    struct Case {
        const char* text;
        double stored;  // -1: refused
    };
    for (const Case& c : {Case{"abc", -1}, Case{"1e400", -1}, Case{"-5", -1}, Case{"12р", -1},
                          Case{"1,5,0", -1}, Case{"1e20", -1}, Case{"10000000,01", -1},
                          Case{"1234,5", 1234.5}, Case{" 0.25 ", 0.25}, Case{"0", 0}}) {
        SCOPED_TRACE(c.text);
        Run({"delete from menutr", "delete from menutm", "delete from menutr_point"});
        const auto window = OpenComputed();
        window->SummText()->setText(c.text);
        presenter().QueueAnswer(ui::Answer::No);  // "Утвердить меню-требование?"
        window->Command1()->click();
        if (c.stored < 0) {
            EXPECT_EQ(messages().back(), "Значение \"" + QString(c.text).trimmed() +
                                             "\" поля \"Сумма\" не корректно. Измените "
                                             "введенное значение.");
            EXPECT_EQ(Count("select * from menutr"), 0);
            EXPECT_EQ(Count("select * from menutr_point"), 0);
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->HoldsUnsavedChanges());
            EXPECT_TRUE(window->windowTitle().endsWith('*'));
            // The toolbar's save refuses it as well.
            presenter().QueueAnswer(ui::Answer::No);
            window->Toolbar1_ButtonClick("keySav");
            EXPECT_EQ(Count("select * from menutr"), 0);
            EXPECT_TRUE(window->HoldsUnsavedChanges());
            window->close();  // the default answer stores nothing
        } else {
            EXPECT_FALSE(window->isVisible());
            EXPECT_DOUBLE_EQ(Number("select stoim from menutr", "stoim"), c.stored);
        }
    }

    // With store accounting the expense's road would drop the sum: it is refused before the
    // question about the expense, and no expense is made.
    StoreAccounting(true);
    Run({"delete from menutr", "delete from menutm", "delete from menutr_point"});
    const auto window = OpenComputed();
    window->SummText()->setText("1e400");
    for (const QString& command : {QStringLiteral("Command1"), QStringLiteral("keySav")}) {
        const qsizetype before = messages().size();
        if (command == "Command1") {
            window->Command1()->click();
        } else {
            window->Toolbar1_ButtonClick(command);
        }
        ASSERT_EQ(messages().size(), before + 1) << command.toStdString();
        EXPECT_TRUE(messages().back().startsWith("Значение \"1e400\" поля \"Сумма\""));
        EXPECT_EQ(Count("select * from menutr"), 0);
        EXPECT_EQ(Count("select * from expence_docum"), 0);
        EXPECT_TRUE(window->isVisible());
    }
    window->close();
}

TEST_F(HPosTest, WideWindowsWidenTheColumns) {
    struct Case {
        double twips;
        double extra;
    };
    for (const Case& c : {Case{14999, 0}, Case{15000, 400}, Case{15038, 400}, Case{15039, 401}}) {
        EXPECT_EQ(ExtraColumnWidth(c.twips), c.extra) << c.twips;
    }
}

TEST_F(HPosTest, TwoWindowsKeepTheirOwnRequirements) {
    RequirementDayMenuId = 1;
    CurrentRecordId = 0;
    ASSERT_TRUE(ComputeAndPublish(db(), true).done());
    RefKind = 50;
    OpenTableWindow();
    ASSERT_TRUE(ComputeAndPublish(db(), true).done());
    RefKind = 50;
    OpenTableWindow(true);
    frmHPos* hidden = nullptr;
    for (QWidget* window : LoadedWindows()) {
        if (auto* requirement = qobject_cast<frmHPos*>(window); requirement && window->isHidden()) {
            hidden = requirement;
        }
    }
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isHidden());
    QList<frmHPos*> windows;
    for (QWidget* window : LoadedWindows()) {
        if (auto* requirement = qobject_cast<frmHPos*>(window);
            requirement && requirement != hidden) {
            windows << requirement;
        }
    }
    ASSERT_EQ(windows.size(), 1);
    windows << hidden;
    EXPECT_NE(windows[0]->OwnCopyId(), windows[1]->OwnCopyId());

    // Closing one without saving discards its copy alone.
    const std::int32_t kept = windows[1]->OwnCopyId();
    const std::int32_t dropped = windows[0]->OwnCopyId();
    presenter().QueueAnswer(ui::Answer::Cancel);
    EXPECT_TRUE(windows[0]->close());
    EXPECT_EQ(CopyLines(dropped), 0);
    EXPECT_GT(CopyLines(kept), 0);
    presenter().QueueAnswer(ui::Answer::Cancel);
    windows[1]->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The view and the shortage filter take typed text: the first letters choose the item they
// begin, which the window follows at once; Enter in the filter goes on to its products.
TEST_F(HPosTest, TypedLettersChooseTheViewAndTheShortageFilter) {
    const auto window = OpenComputed();
    QApplication::setActiveWindow(window.get());
    const auto type = [](QComboBox* combo, const QString& letters) {
        combo->setFocus();
        combo->lineEdit()->selectAll();
        for (const QChar letter : letters) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
            QApplication::sendEvent(combo, &press);
        }
    };
    window->Cm1()->setCurrentIndex(0);
    ASSERT_TRUE(window->List1()->isHidden());
    type(window->Cm1(), "я");
    EXPECT_EQ(window->Cm1()->currentText(), "Ясли");
    EXPECT_FALSE(window->List1()->isHidden());
    type(window->Cm1(), "по т");
    EXPECT_EQ(window->Cm1()->currentText(), "По типам довольствующихся");

    type(window->Cm2(), "в д");
    EXPECT_EQ(window->Cm2()->currentText(), "В достатке");
    EXPECT_EQ(ListEntries(*window), QStringList());  // no lot: nothing is in plenty
    type(window->Cm2(), "н");
    EXPECT_EQ(window->Cm2()->currentText(), "Недостаток");
    EXPECT_FALSE(ListEntries(*window).isEmpty());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window->Cm2()->lineEdit(), &enter);
    EXPECT_TRUE(window->List1()->hasFocus());
}

}  // namespace
