#pragma once

#include <QTreeWidget>
#include <vector>

#include "common/main_window_port.h"
#include "common/reference_state.h"
#include "platform/settings/settings.h"
#include "reference/list_layout.h"
#include "reference/master_rows.h"
#include "reference/reference_seams.h"
#include "tests/calc/calc_fixture.h"

// A working database as the program makes one, without vitamins shown on cards and without a
// main currency unless a test adds them; the reference window's hand-overs start empty.
class ReferenceTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        Run({"update vitamin set ispCard=false", "delete from valuta", "delete from receptur",
             "delete from type_culinary", "delete from type_meal", "delete from storages"});
        ReferenceWindowSeams() = {};
        CommandListView = nullptr;
        RefreshOnReopen = false;
        LocateProductId = 0;
        LocateProductGroupId = 0;
        CardFilterId = 0;
    }
    void TearDown() override {
        ReferenceWindowSeams() = {};
        CalcTest::TearDown();
    }

    // The cell texts of the rows of `source` in `mode`.
    static std::vector<QStringList> Rows(int mode, const QString& source) {
        const ModeLayouts layouts = BuildModeLayouts(db(), mode);
        std::vector<QStringList> rows;
        for (const ListRowCells& row : ReadMasterRows(db(), mode, source, layouts.master)) {
            rows.push_back(row.cells.mid(1));
        }
        return rows;
    }
};

// Records what the reference windows ask of the main window.
class RecordingMainWindowPort : public MainWindowPort {
public:
    void SetStatusText(const QString& text) override { status = text; }
    void SetProgress(int, int, int) override {}
    void SetProgressValue(int) override {}
    void SetMenuItemVisible(const QString& name, bool visible) override {
        calls.append(name + (visible ? QStringLiteral(" shown") : QStringLiteral(" hidden")));
    }
    void SetMenuItemEnabled(const QString& name, bool enabled) override {
        calls.append(name + (enabled ? QStringLiteral(" on") : QStringLiteral(" off")));
    }
    void PopupMenu(const QString& name, const QPoint&) override {
        calls.append(name + QStringLiteral(" popup"));
    }

    QString status;
    QStringList calls;
};
