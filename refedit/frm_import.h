#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

#include "refedit/import_layouts.h"
#include "refedit/import_rows.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class frmSprav;

// What the import window asks of the program around it; tests fill both.
struct ImportWindowSeams {
    // The workbook to read, chosen in `folder` under `filter`; none when the user cancelled.
    // `filterIndex` (from 1) comes in as stored and goes out as chosen.
    std::function<std::optional<QString>(QWidget* owner, const QString& folder,
                                         const QString& filter, int& filterIndex)>
        ChooseFile;
    // Shows the loaded dialog modally; unset: exec().
    std::function<void(QDialog& dialog)> RunModal;
};

ImportWindowSeams& ImportSeams();

// The import dialog: the rows of a workbook's sheet in the list "Спр", checked ("Проверка")
// and appended ("OK") to the table of the mode in RefKind.
class frmImport : public QDialog {
    Q_OBJECT

public:
    // `storeId` receives the stock's lots; `menuTypeId` the planned days.
    frmImport(std::int32_t storeId, std::int32_t menuTypeId, QWidget* parent = nullptr);

    // Chooses the workbook and reads it into the list; false when there is nothing to show
    // (cancelled, refused or unreadable; the user has been told where that needs saying).
    bool Form_Load();
    // The check pass (checkOnly) or the import pass, which closes the dialog.
    void ImportRows(bool checkOnly);

    QTreeWidget* List() const { return list_; }
    QLabel* Label() const { return label_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CheckButton() const { return check_; }

private:
    void BuildColumns();
    void FillList(const std::vector<refedit::ImportListRow>& rows);
    std::vector<refedit::ImportListRow> ListRows() const;
    void SortByColumn(int column);

    refedit::ImportTarget target_;
    QString sheetName_;
    QTreeWidget* list_ = nullptr;  // "Спр"
    QLabel* label_ = nullptr;      // "Label1"
    QPushButton* ok_ = nullptr;
    QPushButton* check_ = nullptr;
    int sortColumn_ = 0;
    bool sortDescending_ = false;
};

// The reference window's import command: the dialog for the window's mode, shown modally when
// the workbook could be read.
void ShowImportWindow(frmSprav& window);
