// The choice lists put into list controls; the lists themselves are read without windows.
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <type_traits>

#include "common/choice_lists.h"

namespace {

void AddChoice(QComboBox* ctl, const ChoiceListItem& item) {
    ctl->addItem(item.text, item.id);
}

void AddChoice(QListWidget* ctl, const ChoiceListItem& item) {
    auto* row = new QListWidgetItem(item.text, ctl);
    row->setData(Qt::UserRole, item.id);
}

// Filling is not a choice of the user: no change of the selection is signalled, and an
// emptied control is left without a selected item for the caller to choose one.
template <typename Control>
void FillControl(Control* ctl, bool keepItems, const std::vector<ChoiceListItem>& items) {
    const QSignalBlocker quiet(ctl);
    if (!keepItems) {
        ctl->clear();
    }
    for (const ChoiceListItem& item : items) {
        AddChoice(ctl, item);
    }
    if constexpr (std::is_same_v<Control, QComboBox>) {
        if (!keepItems) {
            ctl->setCurrentIndex(-1);
        }
    }
}

}  // namespace

void FillList(QComboBox* ctl, int kind, bool keepItems, std::int32_t filterId, bool useExtra,
              std::int32_t extraId, const QString& extraSql) {
    FillControl(ctl, keepItems, ChoiceListItems(kind, filterId, useExtra, extraId, extraSql));
}

void FillList(QComboBox* ctl, int kind, const ListQueryContext& context) {
    FillControl(ctl, false, ChoiceListItems(kind, context));
}

void FillList(QListWidget* ctl, int kind, bool keepItems, std::int32_t filterId, bool useExtra,
              std::int32_t extraId, const QString& extraSql) {
    FillControl(ctl, keepItems, ChoiceListItems(kind, filterId, useExtra, extraId, extraSql));
}

void FillAllStoresList(QComboBox* ctl) {
    FillControl(ctl, false, AllStoresChoiceItems());
}
