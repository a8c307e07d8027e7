/*
 * Gives the requirement window tests a prepared database, ways to open a window and readers for
 * what the window shows or stores. Opening goes through shared globals: the day menu and record
 * ids are set, a computation or a load publishes a working copy, and the window built next takes
 * that copy as its own. No other computation or load may come between publishing and Show, or the
 * window would get the wrong copy. Each window belongs to the test that opened it.
 */
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

#include "common/shared_state.h"
#include "common/window_opener.h"
#include "platform/flexgrid/flex_grid_view.h"
#include "platform/settings/settings.h"
#include "requirement/frm_hpos.h"
#include "requirement/requirement_calc.h"
#include "requirement/requirement_commit.h"
#include "requirement/requirement_load.h"
#include "requirement/requirement_window_values.h"
#include "requirement/working_copy.h"
#include "tests/requirement/requirement_fixture.h"

// The day menu of RequirementTest (number 7, today) in requirement windows, costed by planned
// product prices, dishes grouped by meals; two stores. Store accounting is on unless a test switches it off.
class HPosTest : public RequirementTest {
protected:
    // The base SetUp has to run first, because the updates here change rows it creates. The
    // globals at the end outlive a test, so they are set again each time.
    void SetUp() override {
        RequirementTest::SetUp();
        Run({"update day_menu set filtr=1", "update type_eating set shname=ename",
             "delete from storages", "update type_menu set status=2 where id=1",
             "insert into storages (IDSS, name) values (1, 'Склад 1')",
             "insert into storages (IDSS, name) values (2, 'Склад 2')"});
        RegisterRequirementWindow();
        RequirementCallerKind = 50;
        ProductReplaced = false;
        RequirementExpenseRunning = false;
        ExpenseFromJournalFlag = false;
    }

    static void StoreAccounting(bool on) {
        // Jet keeps a true yes/no value as -1, so "on" is written as -1 and not 1.
        db().Execute(QStringLiteral("update inf set VestSkl=?"), {jet::Value(on ? -1 : 0)});
    }

    // A window on a fresh computation of day menu 1.
    static std::unique_ptr<frmHPos> OpenComputed() {
        RequirementDayMenuId = 1;
        // Record id 0 means there is no stored requirement yet, so the window reports
        // StoredRequirementId 0 until its first save.
        CurrentRecordId = 0;
        EXPECT_TRUE(ComputeAndPublish(db(), true).done());
        return Show();
    }

    // Stores a fresh computation as requirement (status `approved`) and discards its copy.
    static std::int32_t StoreRequirement(bool approved, double sum = 0) {
        RequirementDayMenuId = 1;
        EXPECT_TRUE(ComputeAndPublish(db(), true).done());
        // WorkingCopyId is read after the computation, which has just published it. Taken earlier,
        // it would name some previous copy.
        RequirementCommit commit{.dayMenuId = 1, .workingCopyId = WorkingCopyId};
        commit.sum = sum;
        commit.approve = approved;
        EXPECT_TRUE(CommitMenuRequirement(db(), commit).done());
        // Removes the copy once it is committed, so that later counts of working lines see only
        // the copies held by windows.
        ClearTempRequirement(db(), WorkingCopyId);
        return commit.requirementId;
    }

    // A window on the stored requirement `id`.
    static std::unique_ptr<frmHPos> OpenStored(std::int32_t id) {
        RequirementDayMenuId = 1;
        CurrentRecordId = id;
        EXPECT_TRUE(LoadAndPublish(db()).done());
        return Show();
    }

    static std::unique_ptr<frmHPos> Show() {
        auto window = std::make_unique<frmHPos>();
        // The unique_ptr owns the window. If closing also deleted it, it would be destroyed twice,
        // and tests could not read OwnCopyId after close().
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1200, 700);
        window->show();
        return window;
    }

    static int CopyLines(std::int32_t copy) {
        return Count("select * from menutr_point1 where idm1=" + QString::number(copy));
    }

    // The stored requirements' statuses, "" for none.
    static QString StoredStatuses() {
        QStringList statuses;
        // Ordered by idm, so the text is predictable: a draft followed by an approved requirement
        // reads "0,-1".
        jet::Recordset rows = db().OpenRecordset("select status from menutr order by idm");
        for (; !rows.EOF_(); rows.MoveNext()) {
            statuses << rows.value("status").toString();
        }
        return statuses.join(',');
    }

    // The visible grid column of dish `card`; -1 when none.
    static int DishColumn(const frmHPos& window, std::int32_t card) {
        // Column 0 is skipped, and so are columns of zero width, which are hidden. A dish whose
        // columns are all hidden gives -1, like one that is absent.
        for (int col = 1; col < window.HF1()->Grid().Cols(); ++col) {
            if (window.GridIds().CardOfColumn(col) == card &&
                window.HF1()->Grid().ColWidth(col) != 0) {
                return col;
            }
        }
        return -1;
    }

    static QString Today() { return QDate::currentDate().toString("dd.MM.yyyy"); }

    // The shortage list as "name:colour" entries, colour r (red), m (magenta) or - (plain).
    static QStringList ListEntries(const frmHPos& window) {
        QStringList entries;
        QTreeWidget* list = window.List1();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            const QColor colour = item->foreground(1).color();
            // A brush without a style means that no colour was set, so it is tested before the
            // colour itself. An unexpected colour gives "?", which makes a comparison fail
            // visibly.
            const QString mark = !item->foreground(1).style() ? "-"
                                 : colour == QColor(255, 0, 0) ? "r"
                                 : colour == QColor(255, 0, 255) ? "m"
                                                                 : "?";
            entries << item->text(1) + ':' + mark;
        }
        return entries;
    }

    static void ChooseListProduct(frmHPos& window, const QString& name) {
        QTreeWidget* list = window.List1();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (list->topLevelItem(i)->text(1) == name) {
                list->setCurrentItem(list->topLevelItem(i));
                return;
            }
        }
        // Marks the test as failed but does not stop it, so the caller goes on with the earlier
        // selection.
        ADD_FAILURE() << "no entry " << name.toStdString();
    }
};
