#include "cards/frm_sprav2.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "cards/frm_edit_tech.h"
#include "cards/tech_card_layout.h"
#include "cards/tech_card_lists.h"
#include "cards/tech_card_rows.h"
#include "common/action_log.h"
#include "common/figure_text.h"
#include "common/guarded_connect.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/reference_search.h"
#include "common/reference_state.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "platform/jet/value.h"
#include "recordcard/record_card.h"

// The technology card editor's two lists and the row actions on them.

using namespace cards;

namespace {

}  // namespace

// --- Lists ---

void FrmSprav2::FillIngredientList() {
    ingredients_->clear();
    outputs_->clear();
    if (state_.cardId == 0) {
        return;
    }
    CurrentDocumentId = state_.cardId;
    std::vector<TechListRow> rows;
    SkipAndLogErrors([&] { rows = IngredientRows(database_, state_.cardId); });
    for (const TechListRow& row : rows) {
        auto* item = new QTreeWidgetItem(ingredients_, row.cells);
        for (int cell : row.boldCells) {
            QFont font = item->font(cell);
            font.setBold(true);
            item->setFont(cell, font);
        }
        for (int i = 0; i < ingredients_->columnCount(); ++i) {
            const int alignment = ingredientLayout_[static_cast<std::size_t>(i)].alignment;
            item->setTextAlignment(i, (alignment == kAlignRight    ? Qt::AlignRight
                                       : alignment == kAlignCenter ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft) |
                                          Qt::AlignVCenter);
        }
    }
    SizeColumns(ingredients_);
    FillOutputList();
}

void FrmSprav2::FillOutputList() {
    outputs_->clear();
    if (state_.cardId == 0) {
        return;
    }
    std::vector<TechListRow> rows;
    SkipAndLogErrors([&] { rows = OutputRows(database_, state_.cardId); });
    for (const TechListRow& row : rows) {
        auto* item = new QTreeWidgetItem(outputs_, row.cells);
        for (int cell : row.boldCells) {
            QFont font = item->font(cell);
            font.setBold(true);
            item->setFont(cell, font);
        }
        if (row.groupHeader) {
            item->setForeground(1, palette().brush(QPalette::Active, QPalette::Highlight));
        }
        item->setTextAlignment(2, Qt::AlignHCenter | Qt::AlignVCenter);
    }
    SizeColumns(outputs_);
}

void FrmSprav2::SizeColumns(QTreeWidget* list) {
    const ListColumnLayout& layout = list == ingredients_ ? ingredientLayout_ : outputLayout_;
    ApplyListColumnWidths(list, layout,
                          PixelsToTwips(list->viewport()->width(), list->logicalDpiX()));
}

std::int32_t FrmSprav2::SelectedKey(QTreeWidget* list) const {
    QTreeWidgetItem* item = list->currentItem();
    if (item == nullptr || !item->isSelected()) {
        const QList<QTreeWidgetItem*> selected = list->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.first();
    }
    if (item == nullptr) {
        return 0;
    }
    return static_cast<std::int32_t>(
        jet::Val(QStringLiteral("0") + item->text(list->columnCount() - 1)));
}

void FrmSprav2::SelectRowByKey(QTreeWidget* list, std::int32_t key) {
    const int last = list->columnCount() - 1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (static_cast<std::int32_t>(jet::Val(QStringLiteral("0") + item->text(last))) == key) {
            SelectRowAt(list, i + 1);
            return;
        }
    }
}

void FrmSprav2::SelectRowAt(QTreeWidget* list, int position) {
    list->clearSelection();
    if (position < 1 || position > list->topLevelItemCount()) {
        return;
    }
    QTreeWidgetItem* item = list->topLevelItem(position - 1);
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item);
}

void FrmSprav2::ShowRowStatus(QTreeWidget* list) {
    const int rows = list->topLevelItemCount();
    if (rows == 0) {
        return;
    }
    QTreeWidgetItem* current = list->currentItem();
    if (current == nullptr) {
        return;
    }
    CurrentMainWindowPort().SetStatusText(
        QStringLiteral("Строка: ") + QString::number(list->indexOfTopLevelItem(current) + 1) +
        QStringLiteral(". Всего строк: ") + QString::number(rows) +
        QStringLiteral(". Выделено строк: ") + QString::number(list->selectedItems().size()) +
        QStringLiteral("."));
}

void FrmSprav2::ListKeyDown(QTreeWidget* list, QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Insert:
            AddRow();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EditSelectedRow(list);
            break;
        case Qt::Key_F9:
            CopyRows(list);
            break;
        case Qt::Key_Delete:
            DeleteSelectedRows(list);
            break;
        case Qt::Key_Escape:
            (list == ingredients_ ? outputs_ : ingredients_)->setFocus();
            break;
        default:
            break;
    }
}

void FrmSprav2::ListDoubleClick(QTreeWidget* list) {
    if (!RequireCardSaved(false, false)) {
        return;
    }
    if (list->topLevelItemCount() > 0) {
        EditSelectedRow(list);
    } else {
        list->setFocus();
        AddRow();
    }
}

void FrmSprav2::ShowListPopup(QTreeWidget* list, const QPoint& position) {
    QMenu menu(this);
    const struct {
        const char* name;
        const char* caption;
        const char* key;
    } items[] = {{"mnuDSS1", "Новая строка", "keyAdd"},
                 {"mnuDSS2", "Изменить (открыть)", "keyEdit"},
                 {"mnuDSS3", "Копировать строку", "keyCopy"},
                 {"mnuDSS4", "Удалить строку", "keyDel"}};
    for (const auto& item : items) {
        QAction* action = menu.addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        const QString key = QString::fromLatin1(item.key);
        ConnectGuarded(action, &QAction::triggered, this,
                       [this, key] { Toolbar1_ButtonClick(key); });
    }
    list->setFocus();
    menu.exec(list->viewport()->mapToGlobal(position));
}

void FrmSprav2::Toolbar1_ButtonClick(const QString& key) {
    // The caption without the placeholder of the unsaved mark it ends with.
    LogAction(QStringLiteral("Кнопка тулбара  (") + windowTitle().chopped(3) + QStringLiteral(")"));
    CopyRowFlag = false;
    QTreeWidget* list = QApplication::focusWidget() == ingredients_ ? ingredients_ : outputs_;
    CommandListView = list;
    if (key == QStringLiteral("keyMemo")) {
        const int field = form_->fieldOf(QApplication::focusWidget());
        if (field >= 0 && form_->longTextBox(field) != nullptr) {
            EditLongText(field);
        }
    } else if (key == QStringLiteral("keyAdd")) {
        AddRow();
    } else if (key == QStringLiteral("keyEdit")) {
        EditSelectedRow(list);
    } else if (key == QStringLiteral("keyCopy")) {
        CopyRows(list);
    } else if (key == QStringLiteral("keyDel")) {
        if (SelectedKey(list) > 0) {
            DeleteSelectedRows(list);
        }
    }
}

// --- Row actions ---

bool FrmSprav2::RequireCardSaved(bool forDeletion, bool acceptUnsaved) {
    return cards::RequireCardSaved(
        forDeletion, acceptUnsaved, isWindowModified(), state_,
        [this] {
            rowStored_ = false;
            Ok_Click();
            return rowStored_;
        },
        [this] { form_->focusField(kTechNumber); });
}

void FrmSprav2::AddRow() {
    if (!RequireCardSaved(false, false)) {
        return;
    }
    CurrentRecordId = 0;
    CopyRowFlag = false;
    QWidget* focused = QApplication::focusWidget();
    if (focused == ingredients_ || focused == outputs_) {
        EditCompositionRow(static_cast<QTreeWidget*>(focused));
    }
}

void FrmSprav2::EditSelectedRow(QTreeWidget* list) {
    CurrentRecordId = 0;
    if (!RequireCardSaved(false, false) || list->topLevelItemCount() == 0) {
        return;
    }
    CurrentRecordId = SelectedKey(list);
    if (CurrentRecordId > 0) {
        CopyRowFlag = false;
        EditCompositionRow(list);
    }
}

void FrmSprav2::CopyRows(QTreeWidget* list) {
    if (!RequireCardSaved(false, false)) {
        return;
    }
    if (list == ingredients_ && state_.cardId == 0) {
        ui::MsgBox(QStringLiteral("Сначала заполните данные о технологической карте, после чего "
                                  "можно будет вводить ингредиенты."),
                   ui::Icon::Warning);
        return;
    }
    // A copy names only its own card.
    CardFilterValue = 0;
    CardFilterId = 0;
    CurrentRecordId = 0;
    CardMasterRowId = 0;
    if (list->topLevelItemCount() == 0) {
        ui::MsgBox(QStringLiteral("Нет строк для копирования!"), ui::Icon::Warning);
        return;
    }
    CurrentRecordId = SelectedKey(list);
    if (CurrentRecordId > 0) {
        CopyRowFlag = true;
        EditCompositionRow(list);
    }
}

void FrmSprav2::EditCompositionRow(QTreeWidget* list) {
    const bool ingredient = list == ingredients_;
    if (ingredient) {
        RefKind = ref_mode::Recipes;
        CardMasterRowId = state_.cardId;
    } else {
        RefKind = ref_mode::Outputs;
        CardOwnerId = state_.cardId;
        CardFilterId = state_.cardId;
    }
    CloseSearchCard();
    CardContext = RecordCardContext{};
    CardContext.fromTechEditor = true;
    ShowRecordCard();
    BuildPanels();
    const jet::Value cost =
        LookupValue(database_, QStringLiteral("select cost from card_recipes where id=?;"),
                    {jet::Value(state_.cardId)}, QStringLiteral("cost"));
    form_->setText(kTechCost, cost.isNull() ? QString() : FigureText(cost.toDouble()));
    RefKind = ref_mode::CardEditor;
    if (ingredient) {
        FillIngredientList();
    } else {
        FillOutputList();
    }
    SelectRowByKey(list, CurrentRecordId);
    ingredientListEdited_ = ingredient;
    Form_Activate();
}

void FrmSprav2::DeleteSelectedRows(QTreeWidget* list) {
    if (!RequireCardSaved(true, false) || list->topLevelItemCount() == 0) {
        return;
    }
    const bool ingredient = list == ingredients_;
    std::vector<TechSelectedRow> rows;
    const int last = list->columnCount() - 1;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->isSelected()) {
            rows.push_back({static_cast<std::int32_t>(jet::Val(QStringLiteral("0") + item->text(last))),
                            item->text(ingredient ? 2 : 1), i + 1});
        }
    }
    const TechDeletionResult result =
        DeleteTechCardRows(database_, ingredient, state_.cardId, rows, [this] {
            CurrentMainWindowPort().SetStatusText(QStringLiteral("Идет удаление строк..."));
            MarkModified();
        });
    if (result.stoppedAtOutputQuestion) {
        return;
    }
    if (!result.recalculatedComposition.empty()) {
        RecalculatedComposition = result.recalculatedComposition;
    }
    list->setFocus();
    if (!result.confirmed) {
        return;
    }
    if (ingredient && result.deleted > 0) {
        BuildPanels();
    }
    if (result.deleted > 0) {
        if (ingredient) {
            FillIngredientList();
        } else {
            FillOutputList();
        }
        SelectRowAt(list, std::min(result.firstPosition, list->topLevelItemCount()));
    }
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Удалено строк: ") +
                                          QString::number(result.deleted));
}

void FrmSprav2::EditLongText(int field) {
    QPlainTextEdit* edit = form_->longTextBox(field);
    DialogConfirmed = 0;
    QString text;
    {
        frmEditTech editor(edit->toPlainText());
        editor.exec();
        text = editor.text();
    }
    if (DialogConfirmed == 0) {
        edit->setPlainText(text);
    }
    edit->setFocus();
    Form_Activate();
}

