#include "reference/composition_rows.h"

#include <QTreeWidgetItem>

CompositionRowKind ClassifyCompositionRow(const QTreeWidgetItem* row) {
    if (row == nullptr) {
        return CompositionRowKind::Nothing;
    }
    switch (static_cast<CompositionLine>(row->data(1, kCompositionLineRole).toInt())) {
        case CompositionLine::NestedDish:
            return CompositionRowKind::NestedDish;
        case CompositionLine::Product:
        case CompositionLine::Variant:
            return CompositionRowKind::Product;
        default:
            return CompositionRowKind::Nothing;
    }
}
