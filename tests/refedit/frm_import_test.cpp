/*
 * Drives the import command of a reference window from its toolbar down to the stored rows, with
 * hooks in place of the file dialog and the modal loop. A test opens a window, lets Choose answer
 * for the file dialog, puts the user's clicks into the RunModal hook and then sends the key
 * keyImp. The hook runs while the command is still in progress, so what it sees is copied into
 * locals and compared afterwards. The hooks and the main window port are shared state, so both are
 * set up and reset around each test.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

#include "common/ref_mode.h"
#include "platform/jet/recordset.h"
#include "platform/settings/settings.h"
#include "platform/sheet/workbook.h"
#include "refedit/frm_import.h"
#include "refedit/register_reference_editing.h"
#include "reference/frm_sprav.h"
#include "tests/reference/reference_fixture.h"
#include "tests/support/failing_disk.h"

namespace {

class FrmImportTest : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        SetMainWindowPort(&port_);
        RegisterReferenceEditing();
        ImportSeams() = {};
    }
    // The hooks go first, since they hold `this` and references to locals of a test body that has
    // already returned. The windows are destroyed before the port is detached and the base fixture
    // taken down, so their destructors still find both.
    void TearDown() override {
        ImportSeams() = {};
        windows_.clear();
        SetMainWindowPort(nullptr);
        ReferenceTest::TearDown();
    }

    // RefKind is set before the window is built. The returned reference survives further calls,
    // because windows_ holds pointers and its growth does not move the windows.
    frmSprav& Open(int mode) {
        RefKind = mode;
        windows_.push_back(std::make_unique<frmSprav>());
        frmSprav& window = *windows_.back();
        // windows_ owns the window; if Qt deleted it on close, it would be freed a second time.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.resize(900, 600);
        window.show();
        window.Form_Activate();
        return window;
    }

    // The file dialog answers `path` (none: cancelled).
    void Choose(std::optional<QString> path) {
        ImportSeams().ChooseFile = [this, path](QWidget*, const QString& folder,
                                                const QString& filter, int&) {
            offeredFolder_ = folder;
            offeredFilter_ = filter;
            return path;
        };
    }

    QString GroupsWorkbook() {
        sheet::Workbook book;
        sheet::Worksheet ws = book.ActiveSheet();
        const QStringList cells{"Наименование", "Овощи", "Крупы", "овощи", "", "Фрукты"};
        for (int r = 0; r < cells.size(); ++r) {
            ws.Cells(r + 1, 1).setCellValue(sheet::CellValue::Text(cells[r]));
        }
        const QString path = scratchPath(QStringLiteral("groups.xlsx"));
        EXPECT_TRUE(book.SaveAs(path));
        return path;
    }

    // Reads column 1, as column 0 is the hidden sort column.
    static QStringList Names(QTreeWidget* list) {
        QStringList names;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            names << list->topLevelItem(i)->text(1);
        }
        return names;
    }

    RecordingMainWindowPort port_;
    std::vector<std::unique_ptr<frmSprav>> windows_;
    QString offeredFolder_;
    QString offeredFilter_;
};

// Of the five rows the check drops Крупы (stored beforehand), the second овощи and the empty one,
// which leaves two.
TEST_F(FrmImportTest, CheckThenImportTheRowsLeft) {
    Run({"insert into product_group (id, pname) values (1, 'Крупы')"});
    frmSprav& window = Open(ref_mode::ProductGroups);
    const QString path = GroupsWorkbook();
    Choose(path);
    QStringList loaded, checked, afterSort;
    QString importedStatus;
    ImportSeams().RunModal = [&](QDialog& dialog) {
        auto& import = static_cast<frmImport&>(dialog);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Импорт данных"));
        EXPECT_TRUE(import.List()->isColumnHidden(0));
        EXPECT_EQ(import.List()->headerItem()->text(0), QStringLiteral("Сортировка"));
        EXPECT_EQ(port_.status, QStringLiteral("Данные загружены в окно диалога."));
        loaded << import.Label()->text() << Names(import.List());
        import.CheckButton()->click();
        checked << import.Label()->text() << Names(import.List());
        emit import.List()->header()->sectionClicked(1);
        emit import.List()->header()->sectionClicked(1);
        afterSort = Names(import.List());
        import.OkButton()->click();
        // Read inside the hook, so the click itself must have set the status.
        importedStatus = port_.status;
    };
    window.Toolbar1_ButtonClick(QStringLiteral("keyImp"));

    EXPECT_EQ(loaded, (QStringList{"Строк: 5. Требуется проверка качества данных. Нажмите кнопку "
                                   "\"Проверка\".",
                                   "Овощи", "Крупы", "овощи", "", "Фрукты"}));
    EXPECT_EQ(checked, (QStringList{"Строк к добавлению: 2", "Овощи", "Фрукты"}));
    EXPECT_EQ(afterSort, (QStringList{"Фрукты", "Овощи"}));  // the second click sorts descending
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Импортировано строк: 2.")});
    EXPECT_EQ(importedStatus, QStringLiteral("Импорт завершен."));
    EXPECT_EQ(offeredFilter_, QStringLiteral("Таблица Microsoft Excel (*.xlsx *.xls)"));
    // The setting keeps the folder of the chosen file, not its full path.
    EXPECT_EQ(settings::ReadSettingText(settings::kUserSection, QStringLiteral("frmImpFile"), {}),
              QFileInfo(path).absolutePath());
    EXPECT_EQ(window.MasterList()->topLevelItemCount(), 3);  // the window shows them
}

// An import the disk fills up under keeps none of its rows and tells the full disk by its own
// sentence alone.
TEST_F(FrmImportTest, AFullDiskKeepsNoRowAndIsToldByItsOwnSentence) {
    frmSprav& window = Open(ref_mode::ProductGroups);
    Choose(GroupsWorkbook());
    // The path is taken before the database is closed, and the reopening comes after `disk` is
    // built, so that the file is opened with the failing disk in place.
    const QString path = db().path();
    FailingDisk disk;
    CloseAppDatabase();
    SetAppDatabase(jet::Database::Open(path));
    const int before = Count("select * from product_group");
    ImportSeams().RunModal = [&](QDialog& dialog) {
        auto& import = static_cast<frmImport&>(dialog);
        import.CheckButton()->click();
        // Writes fail from the next one on, once the check has run; the limit is lifted after the
        // click so that the final count has a working disk.
        disk.FailWrites(disk.writes() + 1, INT_MAX, FailingDisk::Failure::DiskFull);
        import.OkButton()->click();
        disk.FailWrites(INT_MAX);
    };
    window.Toolbar1_ButtonClick(QStringLiteral("keyImp"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("На диске нет места для записи. Освободите "
                                                     "место на диске и повторите действие.")});
    EXPECT_EQ(Count("select * from product_group"), before);
}

TEST_F(FrmImportTest, NothingOpensWithoutAFileOrAStore) {
    bool shown = false;
    ImportSeams().RunModal = [&](QDialog&) { shown = true; };
    frmSprav& groups = Open(ref_mode::ProductGroups);
    Choose(std::nullopt);
    groups.Toolbar1_ButtonClick(QStringLiteral("keyImp"));
    EXPECT_TRUE(messages().isEmpty());
    // Spaces alone are no file name and are reported, while the cancelled dialog above stays
    // silent.
    Choose(QStringLiteral("  "));
    groups.Toolbar1_ButtonClick(QStringLiteral("keyImp"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Не было выбрано имя файла.")});
    Choose(scratchPath(QStringLiteral("missing.xlsx")));
    groups.Toolbar1_ButtonClick(QStringLiteral("keyImp"));
    EXPECT_TRUE(messages().back().startsWith(QStringLiteral("Произошла непредвиденная ошибка: ")));

    frmSprav& stock = Open(ref_mode::Stock);
    // The dialog would still answer with the path that failed above, so this message shows that
    // the store is checked before the file is read.
    stock.FilterCombo()->setCurrentIndex(-1);
    stock.Toolbar1_ButtonClick(QStringLiteral("keyImp"));
    EXPECT_EQ(messages().back(), QStringLiteral("Выберите склад."));
    EXPECT_FALSE(shown);
}

}  // namespace
