#include "refedit/row_deletion.h"

#include <QTreeWidget>

#include "calc/card_recalc_offer.h"
#include "common/app_database.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/ref_mode.h"
#include "platform/settings/settings.h"
#include "refedit/deletion_engine.h"
#include "reference/frm_sprav.h"

namespace {

using namespace ref_mode;

const QString kGroupTotal = QStringLiteral("Норма по группе продуктов, г");

bool DetailRowsMode(int mode) {
    return mode == Recipes || mode == Outputs || mode == VitaminContents ||
           mode == Replacements || mode == Stock;
}

// The list column of `caption` in `layout`; `fallback` when the layout has none.
int ColumnOf(const ListColumnLayout& layout, const QString& caption, int fallback) {
    for (std::size_t i = 0; i < layout.size(); ++i) {
        if (layout[i].caption == caption) {
            return static_cast<int>(i);
        }
    }
    return fallback;
}

int NameColumn(int mode, const ListColumnLayout& layout) {
    if (const int subItem = refedit::NameSubItem(mode); subItem > 0) {
        return subItem;
    }
    return ColumnOf(layout, refedit::NameCaption(mode), 1);
}

QString QuestionEnding(int mode, bool detailList, bool several) {
    if (mode == Dishes) {
        return several ? QStringLiteral("ые блюда?") : QStringLiteral("ое блюдо?");
    }
    if (mode == DayMenus && !detailList) {
        return several ? QStringLiteral("ые меню?") : QStringLiteral("ое меню?");
    }
    if (mode == DayMenus) {
        return several ? QStringLiteral("ые строки меню?") : QStringLiteral("ую строку меню?");
    }
    return several ? QStringLiteral("ые строки?") : QStringLiteral("ую строку?");
}

QString ProgressText(int mode, bool detailList) {
    if (mode == DayMenus) {
        return detailList ? QStringLiteral("Идет удаление строк меню...")
                          : QStringLiteral("Идет удаление меню...");
    }
    return mode == Dishes ? QStringLiteral("Идет удаление блюд...")
                          : QStringLiteral("Идет удаление строк...");
}

QString ResultText(int mode, bool detailList, int deleted) {
    QString head = QStringLiteral("Удалено строк: ");
    if (mode == DayMenus) {
        head = detailList ? QStringLiteral("Удалено строк меню: ") : QStringLiteral("Удалено меню: ");
    }
    return head + QString::number(deleted);
}

// The selected rows with what their rules read.
std::vector<refedit::SelectedRow> SelectedRows(int mode, QTreeWidget* list,
                                               const ListColumnLayout& layout) {
    const int nameColumn = NameColumn(mode, layout);
    const int idColumn = list->columnCount() - 1;
    std::vector<refedit::SelectedRow> rows;
    QString group;  // the norms window: the group of the rows seen so far
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        const QString name = item->text(nameColumn);
        const bool total = mode == Norms && name == kGroupTotal;
        if (mode == Norms && !name.isEmpty() && !total) {
            group = name;
        }
        if (!item->isSelected()) {
            continue;
        }
        refedit::SelectedRow row;
        row.position = i + 1;
        row.facts.id = frmSprav::RowId(item);
        row.facts.idCellEmpty = item->text(idColumn).trimmed().isEmpty();
        row.facts.name = name;
        row.facts.group = group;
        row.facts.totalRow = total;
        rows.push_back(row);
    }
    return rows;
}

// Exactly one row selected: the one now at `position`, or the last when the list got shorter.
void SelectAtPosition(QTreeWidget* list, int& position) {
    position = std::min(position, list->topLevelItemCount());
    if (position > 0) {
        frmSprav::SelectOnly(list, list->topLevelItem(position - 1));
        list->viewport()->update();
    }
}

}  // namespace

void DeleteRows(frmSprav& window, QTreeWidget* list) {
    const int mode = window.WindowMode();
    if (DetailRowsMode(mode) || list == nullptr) {
        list = window.DetailList();
    }
    const bool detailList = list == window.DetailList();
    if (list->topLevelItemCount() == 0) {
        return;
    }
    const ListColumnLayout& layout =
        detailList ? window.Layouts().detail : window.Layouts().master;
    const std::vector<refedit::SelectedRow> rows = SelectedRows(mode, list, layout);
    refedit::DeletionRunState state;
    state.selected = static_cast<int>(rows.size());
    if (mode == Recipes || mode == Outputs) {
        const bool realRow = std::any_of(rows.begin(), rows.end(),
                                         [](const auto& row) { return row.facts.id != 0; });
        if (!realRow) {
            ui::MsgBox(QStringLiteral("Нет строк для удаления."), ui::Icon::Information);
            return;
        }
    }
    if (mode != Norms &&
        ui::MsgBox(QStringLiteral("Удалить выделенн") +
                       QuestionEnding(mode, detailList, state.selected >= 2),
                   ui::Icon::Warning, ui::Buttons::YesNo, {},
                   ui::DefaultButton::Second) != ui::Answer::Yes) {
        list->setFocus();
        return;
    }
    MainWindowPort& port = CurrentMainWindowPort();
    port.SetStatusText(ProgressText(mode, detailList));

    refedit::DeletionInput input;
    input.mode = mode;
    // The day-menu journal's second list is never filled: its rows are no day-menu documents.
    input.rule = mode == DayMenus && detailList ? nullptr : refedit::RuleFor(mode);
    input.eaterType = window.FilterValue().value_or(0);
    input.login = settings::ReadSettingText(settings::kUserSection, QStringLiteral("Login"), {});
    jet::Database& database = AppDatabase();
    if (refedit::RunDeletionLoop(database, input, rows, state) == refedit::RunEnd::Abandoned) {
        return;
    }

    list->setFocus();
    if (state.somethingDeleted) {
        if (mode == Recipes) {
            std::vector<double> composition =
                OfferCardRecalc(database, state.cardName, state.cardId);
            if (!composition.empty()) {
                RecalculatedComposition = std::move(composition);
            }
        }
        if (mode == Recipes || mode == Outputs || mode == VitaminContents ||
            mode == Replacements) {
            window.FillDetailList();
            if (mode != Outputs) {
                if (mode != Recipes) {
                    window.SortAgain(list);
                }
                SelectAtPosition(list, state.firstPosition);
            }
        } else {
            window.ref();
            if (mode != Norms) {
                window.SortAgain(list);
            }
            SelectAtPosition(list, state.firstPosition);
            if (mode == Norms) {
                window.FillDetailList();
            }
        }
    }
    port.SetStatusText(ResultText(mode, detailList, state.deleted));
}
