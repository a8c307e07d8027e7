#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/child_window.h"
#include "common/list_column_layout.h"
#include "platform/jet/database.h"
#include "recordcard/record_card_request.h"
#include "store/document_layouts.h"
#include "store/document_rows.h"
#include "store/header_save.h"
#include "store/store_document_editor.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The store document editor: the header of one document as a column of labelled fields built
// from its kind's layout, the rows list under it with the total, and the comment. One window
// per document; the kind never changes while it is open.
class frmPFSch : public QDialog, public ChildWindow {
    Q_OBJECT

public:
    frmPFSch(jet::Database& database, const StoreDocumentRequest& request,
             QWidget* parent = nullptr);
    ~frmPFSch() override;

    // The document was found and the window is ready (else the user was told and it is empty).
    bool loaded() const { return loaded_; }
    StoreDocumentResult result() const;
    int kind() const { return layout_.kind; }
    // The stored header's id; 0 while the document is new or an unstored copy.
    std::int32_t documentId() const { return documentId_; }
    bool hasUnsavedChanges() const { return hasUnsavedChanges_; }
    // A nutrition norm this editor stored by copying, with its rows, awaits OK.
    bool normCopyPending() const { return normCopyPending_; }

    // The control of header field `i`, and its caption.
    QWidget* FieldControl(int i) const;
    QLabel* FieldLabel(int i) const;
    QTreeWidget* RowsList() const { return list_; }
    QLabel* TotalLabelControl() const { return summa_; }
    QLabel* UnpricedNoteControl() const { return unpricedNote_; }
    QLineEdit* CommentBox() const { return comment_; }
    QComboBox* CostBasisCombo() const { return cms_; }
    QToolBar* ToolBar() const { return toolbar_; }
    QAction* ToolAction(const QString& key) const;
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Lists the rows again and shows and keeps the total, after a change made here.
    void ref() override;
    void Form_Activate() override;
    // Stores the header from the controls; true when it is stored (or was unchanged).
    bool SaveHeaderNow();
    // Esc: the save question when something is unsaved, else closing.
    void AskSaveChanges();
    // The rows list's double click: the header saved first when it is not, then the row card.
    void RowsDoubleClicked();

    // OK (and Ctrl+Enter): the header saved, then per kind the question, the write, the closing
    // and the recalculation.
    void OkClicked();
    // A toolbar button by its key: logged, the header saved first for a new document, then run.
    void Toolbar1_ButtonClick(const QString& key) override;
    void AddRow();
    void EditRow();
    void CopyRow();
    void DeleteSelectedRows();
    void DeleteAllRows();
    void bPrint_Click() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class KeepTotal { No, Yes };
    // Lists the rows and shows their total; with KeepTotal::Yes also keeps it (KeepListedTotal).
    void ListRows(KeepTotal keep);
    // Stores the total last listed in the header (a day menu's with its price basis, which its
    // expense prices by), unless the document is a day menu already executed, whose figures
    // stay those its requirement and expense were made with.
    void KeepListedTotal();
    std::optional<double> listedTotal_;  // none when the rows could not be priced
    // Loading, in the order the window opens.
    bool LoadDocument(const StoreDocumentRequest& request);
    void BuildWindow();
    void BuildToolbar();
    void BuildHeader();
    QWidget* BuildControl(const HeaderField& field);
    void ShowHeader(const std::vector<HeaderFieldValue>& values, bool stored);
    void FillNextNumber();
    void OfferExpiredWriteOff();
    void CompleteCopy();
    void StoreNormCopyAtOnce();
    void ShowTitle();
    void ApplyToolbarOfKind();
    void LayOutColumns();
    // The size windows of this kind were last left at, else one that shows the rows' columns
    // whole, within the screen.
    void SizeToColumns();
    ListColumnLayout ColumnLayout() const;

    // Header state.
    // Each required list whose text is not its chosen item selects the item of that text or
    // is emptied, as on leaving it.
    void SelectTypedItems();
    HeaderSaveRequest CollectHeader() const;
    std::optional<std::int32_t> StoreHeaderInOpenTransaction();
    // The number the save replaced a taken one with.
    void ShowProposedNumber(const HeaderSaveRequest& request);
    // A norm's group list, selection and norm as its save left them; closes when it asked to.
    void ShowNormSteps(const HeaderSaveResult& saved);
    void ShowSavedHeader(const HeaderSaveRequest& request, std::int32_t id);
    void MarkModified();
    void FieldChanged(int i);
    void FocusNextField(int i);
    void CostBasisChosen();
    CostBasis ChosenCostBasis() const;
    int ChosenCostBasisPosition() const;
    QDate DocumentDate() const;

    // OK per kind; each closes the window through CloseAfterOk when it went through.
    void DocumentOk();
    void DayMenuOk();
    void CloseAfterOk();
    // Closing without saving: a norm copied and not confirmed goes again.
    void DropPendingNormCopy();
    // Closing without OK: a document stored here only for its rows, and left without any, goes
    // again rather than stay an empty draft the user never kept.
    void DropEmptyNewDocument();

    // Rows.
    // A new or copied document is stored before its rows change; false when it was not.
    bool SaveBeforeContinue();
    void OpenRowEditor(RecordCardAction action);
    QStringList SelectedRowTexts() const;
    void ShowNormSum(bool rounded);
    void MoveRow(bool down);
    void PrintParentsMenu();
    // Selects the first row of record `id`, or the row `place` rows below it in the block of
    // rows of that record.
    void SelectRowWithId(std::int32_t id, int place = 0);
    bool RowsMayChange() const;

    jet::Database& database_;
    StoreDocumentLayout layout_;
    QString currency_;
    QString kindCaption_;
    std::int32_t documentId_ = 0;
    std::int32_t copySourceId_ = 0;
    std::int32_t dayMenuTypeId_ = 0;
    bool autoExpense_ = false;
    std::optional<HeaderSaveRequest> pendingSave_;  // written inside an open transaction
    bool copy_ = false;
    // The header was stored only so that rows could be added, and not kept by OK since.
    bool storedForRows_ = false;
    bool normCopyPending_ = false;
    bool loaded_ = false;
    bool hasUnsavedChanges_ = false;
    bool starred_ = false;  // the title shows the unsaved mark
    bool headerSaved_ = false;
    bool formLoading_ = true;
    bool hintShown_ = false;
    bool activated_ = false;
    bool closingAllowed_ = false;
    bool confirmed_ = false;     // OK went through
    bool inCloseEvent_ = false;  // OK runs for the close box's Yes
    bool okClosed_ = false;
    bool expenseOfRequirement_ = false;
    bool executionChosen_ = false;  // OK executes without its question
    int menuTypeStatus_ = 0;

    std::vector<QWidget*> controls_;
    std::vector<QLabel*> labels_;
    std::vector<std::optional<QString>> tags_;
    QString planDayList_;  // a day menu's plan days, as stored

    QToolBar* toolbar_ = nullptr;
    QComboBox* cms_ = nullptr;
    QAction* updateSumma_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* summa_ = nullptr;
    // Names the products the day menu's total leaves out for want of a price.
    QLabel* unpricedNote_ = nullptr;
    QLineEdit* comment_ = nullptr;
    QString commentTag_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* print_ = nullptr;
};
