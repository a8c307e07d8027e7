#include "common/list_view_helpers.h"

#include <QCollator>
#include <QHeaderView>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <algorithm>
#include <optional>

#include "platform/jet/error.h"
#include "platform/jet/value.h"

namespace {

// Cells without an alignment of their own take their column's, as report-style lists align
// whole columns.
class ColumnAlignmentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(Qt::TextAlignmentRole).isValid()) {
            return;
        }
        const QVariant column =
            index.model()->headerData(index.column(), Qt::Horizontal, Qt::TextAlignmentRole);
        if (column.isValid()) {
            option->displayAlignment =
                Qt::Alignment(column.toInt() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
        }
    }
};

Qt::Alignment ToQtAlignment(const QVariant& code) {
    switch (code.toInt()) {
        case kAlignRight:
            return Qt::AlignRight | Qt::AlignVCenter;
        case kAlignCenter:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

bool IsList(const QVariant& element) {
    return element.typeId() == QMetaType::QVariantList ||
           element.typeId() == QMetaType::QStringList;
}

// --- Sort keys ---

const QString& TotalsMark() {
    static const QString mark = QStringLiteral("ИТОГО:");
    return mark;
}

// A text key that sorts after any name.
const QString& TotalTextKey() {
    static const QString key(100, QChar(0xFFFF));
    return key;
}

QString NumberKey(double value) {
    return QString::asprintf("%019.3f", value);
}

QString NumberSortKey(const QString& text, bool total) {
    constexpr double kOffset = 1e11;  // keeps negative numbers above -1e11 in order
    if (total) {
        return NumberKey(1e12 - 1);
    }
    if (text.trimmed().isEmpty()) {
        return NumberKey(kOffset);
    }
    return NumberKey(jet::ValLocal(text) + kOffset);
}

QString DateSortKey(const QString& text, bool total) {
    if (total) {
        return QStringLiteral("99999999");
    }
    // Week labels ("Неделя 2") keep their text.
    if (text.trimmed().startsWith(QStringLiteral("Нед"))) {
        return text;
    }
    try {
        return jet::SerialToDate(jet::Value(text).cdbl()).toString(QStringLiteral("yyyyMMdd"));
    } catch (const jet::Error&) {
        return text;  // not a date: the text stands as it is
    }
}

std::optional<QString> WeekdaySortKey(const QString& text, bool total) {
    if (total) {
        return QStringLiteral("99");
    }
    static const QStringList names = {
        QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
        QStringLiteral("Пт"), QStringLiteral("Сб"), QStringLiteral("Вс")};
    const qsizetype position = names.indexOf(text);
    if (position < 0) {
        return std::nullopt;
    }
    return QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0'));
}

// The key a row gets for `kind`, or nothing when its key stays as it is.
std::optional<QString> SortKey(int kind, const QString& text, bool total) {
    switch (kind) {
        case kSortText:
            return total ? TotalTextKey() : text;
        case kSortNumber:
            return NumberSortKey(text, total);
        case kSortDate:
            return DateSortKey(text, total);
        case kSortWeekday:
            return WeekdaySortKey(text, total);
        default:
            return std::nullopt;
    }
}

// Switches the view's own sorting off. Qt's switch also stops the header taking clicks, which
// would silence the header-click sorting of the windows; the header keeps its clickability.
void StopViewSorting(QTreeWidget* list) {
    const bool clickable = list->header()->sectionsClickable();
    list->setSortingEnabled(false);
    list->header()->setSectionsClickable(clickable);
}

// Orders the rows by the text of their first column: alphabetically for Russian without
// regard to letter case, the totals key after everything.
void SortRowsByKey(QTreeWidget* list, bool descending) {
    QTreeWidgetItem* current = list->currentItem();
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(list->topLevelItemCount());
    while (list->topLevelItemCount() > 0) {
        rows.append(list->takeTopLevelItem(0));
    }

    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto less = [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        const QString keyA = a->text(0);
        const QString keyB = b->text(0);
        const bool totalA = keyA == TotalTextKey();
        const bool totalB = keyB == TotalTextKey();
        if (totalA || totalB) {
            return !totalA && totalB;
        }
        return collator.compare(keyA, keyB) < 0;
    };
    if (descending) {
        std::stable_sort(
            rows.begin(), rows.end(),
            [&](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return less(b, a); });
    } else {
        std::stable_sort(rows.begin(), rows.end(), less);
    }

    list->addTopLevelItems(rows);
    for (QTreeWidgetItem* item : selected) {
        item->setSelected(true);
    }
    if (current != nullptr) {
        list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    }
}

}  // namespace

void SetListViewColumns(QTreeWidget* list, const QVariantList& captions,
                        const QVariantList& alignments) {
    list->setVisible(false);
    list->clear();

    QStringList texts;
    QList<Qt::Alignment> columnAlignments;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        const QVariant alignment = alignments.value(i);
        if (IsList(captions[i])) {
            const QVariantList inner = captions[i].toList();
            const QVariantList innerAlignments = alignment.toList();
            for (qsizetype j = 0; j < inner.size(); ++j) {
                texts << inner[j].toString();
                columnAlignments << ToQtAlignment(innerAlignments.value(j));
            }
        } else {
            texts << captions[i].toString();
            columnAlignments << ToQtAlignment(alignment);
        }
    }

    list->setRootIsDecorated(false);
    StopViewSorting(list);
    list->setColumnCount(static_cast<int>(texts.size()));
    QTreeWidgetItem* header = list->headerItem();
    for (int column = 0; column < texts.size(); ++column) {
        header->setText(column, texts[column]);
        header->setTextAlignment(column, columnAlignments[column]);
    }
    if (dynamic_cast<ColumnAlignmentDelegate*>(list->itemDelegate()) == nullptr) {
        list->setItemDelegate(new ColumnAlignmentDelegate(list));
    }
    // Columns start narrow (ten twips); the caller widens them.
    list->header()->setMinimumSectionSize(1);
    for (int column = 0; column < texts.size(); ++column) {
        list->setColumnWidth(column, 1);
    }
}

void SortListViewByColumn(QTreeWidget* list, int column, bool descending, int kind,
                          int totalsSubItem) {
    if (column < 2) {
        return;
    }
    // The rows are ordered here, not by the view's own header sorting.
    StopViewSorting(list);
    const int subItem = column - 1;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        const bool total = totalsSubItem > 0 && item->text(totalsSubItem).toUpper() == TotalsMark();
        if (const std::optional<QString> key = SortKey(kind, item->text(subItem), total)) {
            item->setText(0, *key);
        }
    }
    SortRowsByKey(list, descending);
}
