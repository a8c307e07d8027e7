/*
 * Runs the import dialog: it loads a spreadsheet into a list, lets the user check and sort the
 * rows, and appends them to the table of the current reference mode. ShowImportWindow makes sure a
 * store or menu type is chosen where the mode needs one, then calls Form_Load, which must succeed
 * before the dialog is run. Form_Load fills target_, the description of the destination that the
 * later steps share. From then on the list widget itself holds the rows: ImportRows reads them
 * back through ListRows, and a check puts the surviving rows back with FillList.
 */
#include "refedit/frm_import.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "common/action_log.h"
#include "common/app_database.h"
#include "common/engine_error_text.h"
#include "common/guarded_connect.h"
#include "common/help_openers.h"
#include "common/list_view_helpers.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/table_registry.h"
#include "platform/jet/error.h"
#include "platform/jet/types.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "refedit/import_sheet.h"
#include "reference/frm_sprav.h"

namespace {

constexpr int kListWidth = 900;
const QString kFilter = QStringLiteral("Таблица Microsoft Excel (*.xlsx *.xls)");

// Picks how a column is compared when sorted. The order of the tests matters: the column's numeric
// flag wins over everything, and a column with a lookup field sorts as text even if the database
// field behind it has a number type. Only then does the field type decide, with text for types not
// listed.
int SortKind(const refedit::ImportColumn& column, const refedit::ImportField& field) {
    if (column.numeric) {
        return kSortNumber;
    }
    if (!column.lookupField.isEmpty()) {
        return kSortText;
    }
    switch (field.type) {
        case jet::dbByte:
        case jet::dbInteger:
        case jet::dbLong:
        case jet::dbCurrency:
        case jet::dbSingle:
        case jet::dbDouble:
            return kSortNumber;
        case jet::dbDate:
            return kSortDate;
        default:
            return kSortText;
    }
}

void Status(const QString& text) {
    CurrentMainWindowPort().SetStatusText(text);
}

}  // namespace

// One instance is shared by the whole program and created on first use. ChooseFile has to be set
// before Form_Load, which otherwise gives up; RunModal may stay empty.
ImportWindowSeams& ImportSeams() {
    static ImportWindowSeams seams;
    return seams;
}

// Only builds the widgets and keeps the two ids; the list has no columns or rows until Form_Load
// has run.
frmImport::frmImport(std::int32_t storeId, std::int32_t menuTypeId, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Импорт данных"));
    target_.storeId = storeId;
    target_.menuTypeId = menuTypeId;

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("Спр"));
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setAllColumnsShowFocus(true);
    list_->setMinimumWidth(kListWidth);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->setWordWrap(true);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKButton"));
    ok_->setDefault(true);
    check_ = new QPushButton(QStringLiteral("Проверка"), this);
    check_->setObjectName(QStringLiteral("CheckIt"));
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto* help = new QPushButton(QStringLiteral("Помощь"), this);
    help->setObjectName(QStringLiteral("Комманда2"));
    help->setAutoDefault(false);
    check_->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {ok_, check_, cancel, help}) {
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addWidget(label_);

    // The two log entries bracket the attempt, so the closing one is written also when ImportRows
    // returns early because values were refused.
    ConnectGuarded(ok_, &QPushButton::clicked, this, [this] {
        LogAction(QStringLiteral("Импорт данных"));
        ImportRows(false);
        LogAction(QStringLiteral("Окончание Импорт данных"));
    });
    ConnectGuarded(check_, &QPushButton::clicked, this, [this] { ImportRows(true); });
    ConnectGuarded(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ConnectGuarded(help, &QPushButton::clicked, this, [] { OpenUserManual(); });
    // Qt numbers header sections from 0 while SortByColumn counts from 1, so a click on section 1,
    // the first visible column, arrives as column 2.
    ConnectGuarded(list_->header(), &QHeaderView::sectionClicked, this,
                   [this](int section) { SortByColumn(section + 1); });
}

// Returns false when there is nothing to show: no layout for the mode, no file chosen, or a sheet
// that could not be used. The caller must then drop the dialog without running it.
bool frmImport::Form_Load() {
    jet::Database& database = AppDatabase();
    target_.mode = RefKind;
    // The bounds are tested before indexing the table names; kLastMode itself is a valid index. A
    // mode outside the range gets an empty table name.
    target_.table = target_.mode >= 0 && target_.mode <= kLastMode
                        ? ProgramTables().tableName[target_.mode]
                        : QString();
    target_.layout = refedit::ImportLayoutOf(database, target_.mode);
    if (target_.layout.empty()) {
        return false;
    }

    const ImportWindowSeams& seams = ImportSeams();
    if (!seams.ChooseFile) {
        return false;
    }
    const QString folder = settings::ReadSettingText(
        settings::kUserSection, QStringLiteral("frmImpFile"), settings::ProgramFolder());
    int filterIndex = settings::ReadSettingText(settings::kUserSection,
                                                QStringLiteral("frmImpFltr"), QStringLiteral("1"))
                          .toInt();
    const std::optional<QString> path = seams.ChooseFile(this, folder, kFilter, filterIndex);
    // No value ends the load silently, whereas a blank path below is answered with a warning.
    if (!path) {
        return false;
    }
    if (path->trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Не было выбрано имя файла."), ui::Icon::Warning);
        return false;
    }
    // The folder and filter are stored before the file is read, so they are remembered for the
    // next time even if this sheet turns out to be unusable.
    settings::WriteSetting(settings::kUserSection, QStringLiteral("frmImpFile"),
                           QFileInfo(*path).absolutePath());
    settings::WriteSetting(settings::kUserSection, QStringLiteral("frmImpFltr"),
                           QString::number(filterIndex));

    // The fields depend on the table and layout set above, and both the sheet reader and
    // SortByColumn use them.
    target_.fields = refedit::ImportFields(database, target_.table, target_.layout);
    BuildColumns();
    const refedit::ImportSheet sheet =
        refedit::ReadImportSheet(*path, target_.mode, target_.layout, target_.fields);
    switch (sheet.status) {
        case refedit::ImportSheet::Status::NoStockSheet:
            ui::MsgBox(QStringLiteral("Импорт возможен только со вкладки \"По приходам\"."),
                       ui::Icon::Warning);
            return false;
        case refedit::ImportSheet::Status::Unreadable:
            ui::MsgBox(QStringLiteral("Произошла непредвиденная ошибка: ") + sheet.error,
                       ui::Icon::Warning);
            return false;
        case refedit::ImportSheet::Status::Read:
            break;
    }
    sheetName_ = sheet.sheetName;
    std::vector<refedit::ImportListRow> rows(sheet.rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r].cells = sheet.rows[r];
        // The list of sheet row numbers may be shorter than the list of rows; a row without a
        // number gets 0.
        rows[r].sheetRow = r < sheet.sheetRows.size() ? sheet.sheetRows[r] : 0;
    }
    FillList(rows);
    // Missing columns do not stop the load: the user is told their captions and still gets the
    // rows.
    if (!sheet.missingCaptions.isEmpty()) {
        ui::MsgBox(QStringLiteral("В таблице не найдены столбцы: ") +
                       sheet.missingCaptions.join(QStringLiteral(", ")) + QStringLiteral("."),
                   ui::Icon::Warning);
    }
    label_->setText(QStringLiteral("Строк: ") + QString::number(list_->topLevelItemCount()) +
                    QStringLiteral(". Требуется проверка качества данных. Нажмите кнопку "
                                   "\"Проверка\"."));
    Status(QStringLiteral("Данные загружены в окно диалога."));
    return true;
}

// Sets up a hidden column 0 followed by one column for each layout entry, so layout entry k is
// always list column k + 1. FillList, ListRows and SortByColumn rely on this shift.
void frmImport::BuildColumns() {
    QStringList captions{QStringLiteral("Сортировка")};
    for (const refedit::ImportColumn& column : target_.layout) {
        captions << column.caption;
    }
    list_->setColumnCount(static_cast<int>(captions.size()));
    list_->setHeaderLabels(captions);
    list_->setColumnWidth(0, 0);
    list_->setColumnHidden(0, true);
    for (std::size_t k = 0; k < target_.layout.size(); ++k) {
        const refedit::ImportColumn& column = target_.layout[k];
        const int index = static_cast<int>(k) + 1;
        // The divisor gives the share of the list width: 4 makes a column of 900 / 4 = 225 pixels.
        // A divisor of 0 or less gives width 0, which also avoids dividing by it.
        list_->setColumnWidth(
            index,
            column.divisor > 0 ? static_cast<int>(std::lround(kListWidth / column.divisor)) : 0);
        const Qt::Alignment alignment = column.alignment == kAlignRight    ? Qt::AlignRight
                                        : column.alignment == kAlignCenter ? Qt::AlignHCenter
                                                                           : Qt::AlignLeft;
        list_->headerItem()->setTextAlignment(index, alignment | Qt::AlignVCenter);
    }
}

// Replaces the whole content of the list. Clearing deletes the old items, so the selection is
// lost, and the selected flag of the given rows is not applied to the new ones.
void frmImport::FillList(const std::vector<refedit::ImportListRow>& rows) {
    list_->clear();
    QList<QTreeWidgetItem*> items;
    for (const refedit::ImportListRow& row : rows) {
        auto* item = new QTreeWidgetItem(QStringList{QString()} + row.cells);
        // The sheet row number travels with the item in hidden column 0, so it stays with its row
        // when the list is reordered; ListRows reads it back from there.
        item->setData(0, Qt::UserRole, row.sheetRow);
        for (std::size_t k = 0; k < target_.layout.size(); ++k) {
            const int alignment = target_.layout[k].alignment;
            item->setTextAlignment(static_cast<int>(k) + 1,
                                   (alignment == kAlignRight    ? Qt::AlignRight
                                    : alignment == kAlignCenter ? Qt::AlignHCenter
                                                                : Qt::AlignLeft) |
                                       Qt::AlignVCenter);
        }
        items << item;
    }
    // The list takes ownership of the items here; adding them in one call spares a view update for
    // every row.
    list_->addTopLevelItems(items);
}

// Rebuilds the rows from the list in its present order, the reverse of FillList. Cells start at
// column 1, so the empty text of the hidden column is left out.
std::vector<refedit::ImportListRow> frmImport::ListRows() const {
    std::vector<refedit::ImportListRow> rows;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        refedit::ImportListRow row;
        for (std::size_t k = 0; k < target_.layout.size(); ++k) {
            row.cells << item->text(static_cast<int>(k) + 1);
        }
        row.selected = item->isSelected();
        row.sheetRow = item->data(0, Qt::UserRole).toInt();
        rows.push_back(row);
    }
    return rows;
}

// Serves both buttons: with checkOnly the rows are tested and the list is refilled, otherwise they
// are appended to the table. Either way it works on what the list holds now, so rows dropped by an
// earlier check are not imported.
void frmImport::ImportRows(bool checkOnly) {
    Status(checkOnly ? QStringLiteral("Идет проверка данных.")
                     : QStringLiteral("Идет импорт данных."));
    jet::Database& database = AppDatabase();
    std::vector<refedit::ImportListRow> rows = ListRows();
    if (checkOnly) {
        std::vector<refedit::ImportRefusal> refusals;
        const int left = refedit::CheckImportRows(database, target_, rows, &refusals);
        // The list is refilled from the rows as the check left them, and before the message, so
        // the user already sees the result while reading which values were refused.
        FillList(rows);
        label_->setText(QStringLiteral("Строк к добавлению: ") + QString::number(left));
        Status(QStringLiteral("Проверка завершена."));
        list_->setFocus();
        if (!refusals.empty()) {
            ui::MsgBox(refedit::ImportRefusalsMessage(sheetName_, refusals) +
                           QStringLiteral("\nСтроки с ними удалены из списка."),
                       ui::Icon::Warning);
        }
        return;
    }
    refedit::ImportOutcome outcome;
    QString failure;
    // Only database errors are turned into a message here; any other exception leaves this method
    // for the guarded connection that called it.
    try {
        outcome = refedit::AppendImportRows(database, target_, rows);
    } catch (const jet::Error& error) {
        failure = UnexpectedErrorMessage(error);
    }
    // A database error takes precedence, since the outcome is then still the default one.
    if (failure.isEmpty() && !outcome.refusedValues.empty()) {
        // Nothing was stored: the dialog stays open for the check pass to drop those rows.
        ui::MsgBox(refedit::ImportRefusalsMessage(sheetName_, outcome.refusedValues) +
                       QStringLiteral("\nНичего не импортировано."),
                   ui::Icon::Warning);
        Status(QStringLiteral("Импорт не выполнен."));
        return;
    }
    // From here on the dialog closes, whether the import succeeded or failed with a database
    // error. Only refused values, handled above, leave it open.
    accept();
    if (!failure.isEmpty()) {
        ui::MsgBox(failure, ui::Icon::Critical);
        return;
    }
    ui::MsgBox(QStringLiteral("Импортировано строк: ") + QString::number(outcome.stored) +
                   QStringLiteral(".") +
                   (outcome.refused > 0 ? QStringLiteral(" Не удалось записать строк: ") +
                                              QString::number(outcome.refused) + QStringLiteral(".")
                                        : QString()),
               ui::Icon::Information);
    Status(QStringLiteral("Импорт завершен."));
}

// Takes a column counted from 1, where 1 is the hidden one. With three layout entries the accepted
// values are 2 to 4; anything else is ignored.
void frmImport::SortByColumn(int column) {
    if (column < 2 || column - 2 >= static_cast<int>(target_.layout.size())) {
        return;
    }
    // A repeated click on the same column turns the direction round; moving to another column
    // keeps the direction in force.
    if (column == sortColumn_) {
        sortDescending_ = !sortDescending_;
    }
    sortColumn_ = column;
    const std::size_t k = static_cast<std::size_t>(column - 2);
    // Column 2 belongs to layout entry 0, hence the shift by 2 above. If there are fewer fields
    // than layout entries, a default field stands in so that the index stays in range.
    SortListViewByColumn(
        list_, sortColumn_, sortDescending_,
        SortKind(target_.layout[k],
                 k < target_.fields.size() ? target_.fields[k] : refedit::ImportField{}),
        0);
}

// Opens the import for the mode that is current at the call. The filter value of the reference
// window supplies the store or the menu type, and for those two modes the import does not start
// without it.
void ShowImportWindow(frmSprav& window) {
    const int mode = RefKind;
    const std::optional<std::int32_t> chosen = window.FilterValue();
    if (mode == ref_mode::Stock && !chosen) {
        ui::MsgBox(QStringLiteral("Выберите склад."), ui::Icon::Warning);
        return;
    }
    if (mode == ref_mode::PlanDays && !chosen) {
        ui::MsgBox(QStringLiteral("Выберите тип меню."), ui::Icon::Warning);
        return;
    }
    // Reading the optional is sound because both modes that do so have already returned when it is
    // empty. Other modes pass 0 for both ids.
    frmImport dialog(mode == ref_mode::Stock ? *chosen : 0,
                     mode == ref_mode::PlanDays ? *chosen : 0, &window);
    if (!dialog.Form_Load()) {
        return;
    }
    // A RunModal that has been set takes the place of exec. The dialog lives on the stack, so it
    // must not be used after that call returns.
    if (const auto& run = ImportSeams().RunModal) {
        run(dialog);
    } else {
        dialog.exec();
    }
}
