#include "common/reference_search.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QComboBox>
#include <QFont>
#include <QItemSelectionModel>
#include <QTreeView>
#include <map>
#include <vector>

#include "common/table_registry.h"
#include "platform/jet/like_pattern.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/shared_state.h"
#include "common/sql_identifier.h"
#include "common/window_opener.h"

namespace {

std::function<void()>& SearchCardOpener() {
    static std::function<void()> open;
    return open;
}

}  // namespace

// The searched list: rows are numbered from 1, the searched column is the field's sub-item.
class ListSearch::Scan {
public:
    Scan(QTreeView* list, int column, const QString& pattern, bool backward)
        : list_(list), column_(column), pattern_(pattern), backward_(backward) {}

    int count() const { return model() ? model()->rowCount() : 0; }
    int step() const { return backward_ ? -1 : 1; }
    // The last row in the direction of travel.
    int endRow() const { return backward_ ? 1 : count(); }
    bool backward() const { return backward_; }

    bool matches(int row) const {
        if (row < 1 || row > count()) {
            return false;
        }
        const QString value =
            model()->index(row - 1, column_).data(Qt::DisplayRole).toString().toLower();
        return jet::MatchesLikePattern(value, pattern_);
    }

    // Deselects every row and paints rows left red by an earlier search black again.
    void clear() const {
        if (list_->selectionModel()) {
            list_->selectionModel()->clearSelection();
        }
        QAbstractItemModel* rows = model();
        if (!rows) {
            return;
        }
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QVariant colour = rows->index(row, 1).data(Qt::ForegroundRole);
            if (!colour.isValid() || colour.value<QBrush>().color() != QColor(Qt::red)) {
                continue;
            }
            for (int column = 0; column < rows->columnCount(); ++column) {
                const QModelIndex cell = rows->index(row, column);
                QFont font = cell.data(Qt::FontRole).isValid()
                                 ? cell.data(Qt::FontRole).value<QFont>()
                                 : list_->font();
                font.setBold(false);
                rows->setData(cell, QBrush(Qt::black), Qt::ForegroundRole);
                rows->setData(cell, font, Qt::FontRole);
            }
        }
    }

    void select(int row) const {
        const QModelIndex index = model()->index(row - 1, 0);
        if (list_->selectionModel()) {
            list_->selectionModel()->setCurrentIndex(
                index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        list_->scrollTo(index);
        list_->viewport()->update();
        list_->setFocus();
    }

    bool pastEnd(int row) const { return backward_ ? row < 1 : row > count(); }

private:
    QAbstractItemModel* model() const { return list_->model(); }

    QTreeView* list_;
    int column_;
    QString pattern_;
    bool backward_;
};

void ListSearch::startAt(int row) {
    cycle_.startPosition = row;
    cycle_.position = row;
    cycle_.foundCount = 0;
    cycle_.wrapped = false;
    cycle_.sectionsVisited = -1;
}

void ListSearch::restartHere() {
    cycle_.startPosition = cycle_.position;
    cycle_.foundCount = 0;
    cycle_.wrapped = false;
    cycle_.sectionsVisited = -1;
    cycle_.rememberSection = true;
}

// Ends a search cycle: says so, resets the cycle and brings the search card back.
void ListSearch::finishCycle(const QString& message) {
    ui::MsgBox(message, ui::Icon::Information);
    cycle_.position = cycle_.startPosition;
    cycle_.sectionsVisited = -1;
    cycle_.wrapped = false;
    cycle_.foundCount = 0;
    if (SearchCardOpener()) {
        SearchCardOpener()();
    }
}

// Scans from the cycle's position to its last row; returns the matching row, or the row after
// the last one looked at. A match moves the position past it.
int ListSearch::scan(const Scan& list, bool* found) {
    const int last = cycle_.wrapped ? cycle_.startPosition - list.step() : list.endRow();
    int row = cycle_.position;
    *found = false;
    for (; list.backward() ? row >= last : row <= last; row += list.step()) {
        if (list.matches(row)) {
            list.select(row);
            cycle_.position = row + list.step();
            ++cycle_.foundCount;
            *found = true;
            break;
        }
    }
    return row;
}

void ListSearch::singleList(const Scan& list) {
    for (;;) {
        if (list.count() == 0) {
            ui::MsgBox(QStringLiteral("Справочник пуст! Поиск невозможен."), ui::Icon::Warning);
            return;
        }
        if (cycle_.position == cycle_.startPosition && cycle_.wrapped && cycle_.foundCount > 0) {
            finishCycle(QStringLiteral("Поиск завершен."));
            return;
        }
        list.clear();
        bool found = false;
        const int row = scan(list, &found);
        if (found && row == list.endRow() && !cycle_.wrapped) {
            cycle_.wrapped = true;
            cycle_.position = list.backward() ? list.count() : 1;
        }
        if (!found && list.pastEnd(row) && !cycle_.wrapped) {
            cycle_.wrapped = true;
            cycle_.position = list.backward() ? list.count() : 1;
            continue;
        }
        if (row == cycle_.startPosition && cycle_.wrapped) {
            finishCycle(cycle_.foundCount > 0
                            ? QStringLiteral("Поиск завершен.")
                            : QStringLiteral("Поиск завершен. Образец не найден"));
        }
        return;
    }
}

// Moves the section combo on, cyclically, past empty sections (at most once round), and
// marks the cycle wrapped when it is back at the section where it started.
void ListSearch::changeSection(const Scan& list, QComboBox* sections) {
    const int sectionCount = sections->count();
    do {
        changingSection_ = true;
        int index = sections->currentIndex() + list.step();
        if (index >= sectionCount) {
            index = 0;
        } else if (index < 0) {
            index = sectionCount - 1;
        }
        sections->setCurrentIndex(index);
        ++cycle_.sectionsVisited;
    } while (list.count() == 0 && cycle_.sectionsVisited < sectionCount);
    // Once all sections have been visited the cycle ends even if the start section is gone.
    if (sections->currentIndex() == cycle_.startSection || cycle_.sectionsVisited >= sectionCount) {
        cycle_.wrapped = true;
    }
    cycle_.position = list.backward() ? list.count() : 1;
}

void ListSearch::allSections(const Scan& list, QComboBox* sections) {
    if (cycle_.rememberSection) {
        cycle_.startSection = sections->currentIndex();
        cycle_.rememberSection = false;
    }
    if (cycle_.position == cycle_.startPosition && cycle_.wrapped && cycle_.foundCount > 0) {
        finishCycle(QStringLiteral("Поиск завершен."));
        return;
    }
    int row = 0;
    for (;;) {
        list.clear();
        if (!cycle_.wrapped && (list.count() == 0 || list.pastEnd(cycle_.position))) {
            changeSection(list, sections);
        }
        changingSection_ = false;
        bool found = false;
        row = scan(list, &found);
        if (!found && list.pastEnd(row) && !cycle_.wrapped) {
            changeSection(list, sections);
            continue;
        }
        break;
    }
    if (row == cycle_.startPosition && cycle_.wrapped && cycle_.foundCount > 0) {
        finishCycle(QStringLiteral("Поиск завершен."));
    } else if ((row == 0 || row == 1) && list.count() == 0 && cycle_.foundCount == 0 &&
               cycle_.wrapped) {
        finishCycle(QStringLiteral("Поиск завершен. Справочник пуст."));
    } else if (row == cycle_.startPosition && cycle_.wrapped && cycle_.foundCount == 0) {
        finishCycle(QStringLiteral("Поиск завершен. Образец не найден"));
    }
}

namespace {

// The references a new record of each mode needs, in the order they are checked.
const std::map<int, std::vector<int>>& RequiredReferences() {
    static const std::map<int, std::vector<int>> required = {
        {2, {0, 1, 43}},      {32, {0, 1, 43}}, {3, {35}},      {4, {12}},      {5, {3}},
        {6, {35, 31, 7, 32}}, {8, {3, 12}},     {12, {30, 10}}, {14, {12, 13}}, {15, {12}},
        {19, {37, 12}},       {31, {7}},        {38, {3}},      {52, {3}},      {55, {3, 7}},
    };
    return required;
}

}  // namespace

bool IsSectionedMode(int mode) {
    switch (mode) {
        case 2:
        case 4:
        case 6:
        case 8:
        case 12:
        case 14:
        case 15:
        case 19:
        case 32:
            return true;
        default:
            return false;
    }
}

void SetSearchCardOpener(std::function<void()> open) {
    SearchCardOpener() = std::move(open);
}

void ListSearch::find(QTreeView* list, QComboBox* sectionCombo,
                      const SearchParameters& parameters) {
    parameters_ = parameters;
    const bool sectioned = IsSectionedMode(SavedRefKind);
    if (sectioned && (!sectionCombo || sectionCombo->count() == 0)) {
        ui::MsgBox(QStringLiteral("Справочник пуст! Поиск невозможен."), ui::Icon::Warning);
        return;
    }
    const int column = LookupValue(QStringLiteral("select * from nametable where idnt=") +
                                       QString::number(parameters.fieldId) + QStringLiteral(";"),
                                   QStringLiteral("xpole"))
                           .toInt();
    const QString text = parameters.text.toLower();
    const QString pattern =
        parameters.wholeValue == 1 ? text : QStringLiteral("*") + text + QStringLiteral("*");
    const Scan scan(list, column, pattern, parameters.direction == 1);
    if (parameters.allSections == 1 && sectioned) {
        allSections(scan, sectionCombo);
    } else {
        singleList(scan);
    }
}

void ListSearch::findNext(QWidget* window) {
    if (!window_ || window == nullptr || window_->windowTitle() != window->windowTitle()) {
        return;
    }
    auto* list = window_->findChild<QTreeView*>(QStringLiteral("Спр"));
    auto* sections = window_->findChild<QComboBox*>(QStringLiteral("Cm1"));
    if (list != nullptr) {
        find(list, sections, parameters_);
    }
}

ListSearch& ListSearching() {
    static ListSearch search;
    return search;
}

bool RequireReferenceFilled(int mode) {
    const auto required = RequiredReferences().find(mode);
    if (required == RequiredReferences().end()) {
        return true;
    }
    for (int reference : required->second) {
        if (CountRecords(QStringLiteral("select * from ") +
                         SqlIdentifier(ProgramTables().tableName[reference])) > 0) {
            continue;
        }
        const ui::Answer answer =
            ui::MsgBox(QStringLiteral("Сначала необходимо заполнить данные в справочнике \"") +
                           ProgramTables().windowCaption[reference] +
                           QStringLiteral("\". Открыть справочник?"),
                       ui::Icon::Question, ui::Buttons::YesNo);
        if (answer == ui::Answer::Yes) {
            RefKind = reference;
            OpenTableWindow(false);
        }
        return false;
    }
    return true;
}

void CloseSearchCard() {
    for (QWidget* window : LoadedWindows()) {
        if (window->windowTitle().startsWith(QStringLiteral("Найти: "))) {
            window->close();
        }
    }
}
