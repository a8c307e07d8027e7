/*
 * Fills the detail list of the reference window for a row of its master list. RegisterDetailLists
 * hands FillDetailList to the window's seams, and that function chooses by window mode between the
 * dish composition and the path shared by the other modes. Both paths clear the detail list first,
 * read the master id from the hidden last column, get their rows from a builder or by running
 * DetailQuery through ReadDetailRows, and show them with PutDetailRows. MarkShownRows repaints the
 * master list on the way, and the query text stays behind in window.DetailSource.
 */
#include "reference/detail_lists.h"

#include "common/figure_text.h"

#include <QApplication>
#include <QDate>
#include <QMdiSubWindow>
#include <QPalette>
#include <QTreeWidget>
#include <optional>

#include "calc/sql_values.h"
#include "common/app_database.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "reference/detail_dish_composition.h"
#include "reference/detail_lots.h"
#include "reference/detail_tech_card.h"
#include "reference/frm_sprav.h"
#include "reference/master_rows.h"
#include "reference/reference_modes.h"
#include "reference/reference_seams.h"

namespace {

// Reads the Active palette group whatever state the widget is in, so rows painted while the window
// has no focus get the same colours as the others.
QBrush Brush(const QWidget* list, DetailColour colour) {
    const QPalette palette = list->palette();
    switch (colour) {
        case DetailColour::Red:
            return QBrush(QColor(255, 0, 0));
        case DetailColour::Caption:
            return palette.brush(QPalette::Active, QPalette::Highlight);
        case DetailColour::WindowText:
            return palette.brush(QPalette::Active, QPalette::WindowText);
        case DetailColour::DarkShadow:
            return palette.brush(QPalette::Active, QPalette::Shadow);
        case DetailColour::Default:
            break;
    }
    // An empty brush for Default; PutDetailRows does not ask for it, as it leaves such cells
    // unpainted.
    return {};
}

// The visible master columns: those whose least width is above 0, up to the hidden id.
std::vector<int> VisibleMasterPositions(const ListColumnLayout& layout) {
    std::vector<int> positions;
    // Entry j of the layout describes tree column j, so the index serves as a column number
    // unchanged. Least widths of 0, 900, 600, 0 give positions 1 and 2.
    for (std::size_t j = 1; j < layout.size(); ++j) {
        if (layout[j].minTwips > 0) {
            positions.push_back(static_cast<int>(j));
        }
    }
    return positions;
}

// Text of a row's column, "" when the row has no such column.
QString ColumnText(const QTreeWidgetItem* row, int column) {
    // The row may be null when nothing is current, and a caller's `idColumn - 1` may be negative
    // for a very short layout.
    return row != nullptr && column >= 0 ? row->text(column) : QString();
}

// The lines come from the master list's current row, while the marking goes by the id of
// `clicked`; the two agree once the click has made its row current.
void FillDishComposition(frmSprav& window, QTreeWidgetItem* clicked) {
    QTreeWidget* detail = window.DetailList();
    QTreeWidget* master = window.MasterList();
    // Cleared ahead of the early returns, so a master list without rows or a row without an id
    // does not leave another dish's lines on show.
    detail->clear();
    if (master->topLevelItemCount() == 0) {
        return;
    }
    // Taken from the layout here but from the column count in MarkShownRows, so the tree must have
    // exactly as many columns as the layout has entries.
    const int idColumn = static_cast<int>(window.Layouts().master.size()) - 1;
    const std::int32_t dishId = HiddenId(ColumnText(master->currentItem(), idColumn));
    if (dishId == 0) {
        return;
    }
    DetailFill fill = DishCompositionRows(AppDatabase(), dishId, window.Layouts().detail,
                                          QDate::currentDate());
    window.DetailSource = fill.query;
    PutDetailRows(detail, fill.rows);
    // Every column of the rows of the shown dish.
    std::vector<int> all;
    for (int j = 1; j < master->columnCount(); ++j) {
        all.push_back(j);
    }
    MarkShownRows(master, HiddenId(ColumnText(clicked, idColumn)), all);
}

void FillOtherModes(frmSprav& window, QTreeWidgetItem* row) {
    const int mode = window.WindowMode();
    QTreeWidget* detail = window.DetailList();
    QTreeWidget* master = window.MasterList();
    const ListColumnLayout& masterLayout = window.Layouts().master;
    const ListColumnLayout& detailLayout = window.Layouts().detail;
    detail->clear();
    if (master->topLevelItemCount() == 0) {
        return;
    }
    const int idColumn = static_cast<int>(masterLayout.size()) - 1;
    const std::int32_t masterId = HiddenId(ColumnText(row, idColumn));
    // Norms goes on without an id because its master list also holds group rows: choosing one
    // still has to take the marking off the norm shown before, which MarkShownRows does for id 0.
    if (mode != ref_mode::Norms && masterId == 0) {
        return;
    }
    // Stock is absent here, so its master rows keep their look.
    if (mode == ref_mode::Recipes || mode == ref_mode::Outputs || mode == ref_mode::Norms ||
        mode == ref_mode::VitaminContents || mode == ref_mode::Replacements) {
        MarkShownRows(master, masterId, VisibleMasterPositions(masterLayout),
                      mode == ref_mode::Norms ? kNormGroupRowCaption : QString());
    }
    if (masterId == 0) {
        return;
    }
    jet::Database& database = AppDatabase();
    DetailRows rows;
    switch (mode) {
        case ref_mode::Norms:
            // The per-meal points of a norm have no columns to show.
            window.DetailSource = DetailQuery(mode, masterId, window.FilterValue().has_value());
            return;
        case ref_mode::Recipes: {
            if (CountRecords(database, QStringLiteral("select * from products")) == 0) {
                ui::MsgBox(QStringLiteral("Сначала заполните справочник продуктов."),
                           ui::Icon::Information);
                // Closed once the caller is done with the window.
                QWidget* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget());
                // Closes the MDI frame when the window sits in one, otherwise the window itself.
                // The queued call runs only after control is back in the event loop.
                QMetaObject::invokeMethod(frame != nullptr ? frame : &window, "close",
                                          Qt::QueuedConnection);
                return;
            }
            DetailFill fill = TechCardRows(database, masterId, detailLayout);
            CurrentDocumentId = masterId;
            window.DetailSource = fill.query;
            rows = std::move(fill.rows);
            break;
        }
        case ref_mode::Stock: {
            // A stock row carries a second id in the column just before the last, and the lots are
            // looked up by both ids together.
            const std::int32_t unitId = HiddenId(ColumnText(row, idColumn - 1));
            DetailFill fill = StockLotRows(database, masterId, unitId, window.FilterValue(),
                                           window.PeriodStart(), detailLayout);
            window.DetailSource = fill.query;
            rows = std::move(fill.rows);
            break;
        }
        default:
            // The `true` has no effect here: only the norms query looks at that argument, and
            // norms have returned above.
            window.DetailSource = DetailQuery(mode, masterId, true);
            rows = ReadDetailRows(database, mode, window.DetailSource, detailLayout);
            break;
    }
    PutDetailRows(detail, rows);
    // Outputs must keep the query's order, since sorting would tear the group rows away from the
    // outputs below them. These two modes also leave the focus where it is.
    if (mode != ref_mode::Recipes && mode != ref_mode::Outputs) {
        // The user's sort of the detail list holds for the new rows too.
        const int column = window.Layouts().detailSortColumn;
        const std::size_t kindIndex = column > 0 ? static_cast<std::size_t>(column - 1) : 0;
        if (kindIndex < detailLayout.size()) {
            // A column without a sort kind leaves the rows in the order they were read.
            if (const auto kind = detailLayout[kindIndex].sort) {
                SortListViewByColumn(detail, column, window.DetailSortDescending(), *kind, 0);
            }
        }
        master->setFocus();
    }
}

// Tech cards and unlisted modes return with the detail list untouched, not even cleared.
void FillDetailList(frmSprav& window, QTreeWidgetItem* row) {
    switch (window.WindowMode()) {
        case ref_mode::TechCards:
            return;
        case ref_mode::Dishes:
            FillDishComposition(window, row);
            return;
        case ref_mode::Recipes:
        case ref_mode::Outputs:
        case ref_mode::Norms:
        case ref_mode::VitaminContents:
        case ref_mode::Replacements:
        case ref_mode::Stock:
            FillOtherModes(window, row);
            return;
        default:
            return;
    }
}

}  // namespace

QString DetailQuery(int mode, std::int32_t masterId, bool filterChosen) {
    const QString id = SqlId(masterId);
    switch (mode) {
        case ref_mode::VitaminContents:
            // Jet does not accept a select alias in ORDER BY, so the expression behind `vna` is
            // written out again there.
            return QStringLiteral(
                       "SELECT *, vname & \" (\" & shname & \")\" as vna from vitamin_quantity as "
                       "vq,products as p,vitamin as v WHERE p.id=vq.id_product and "
                       "v.id=vq.id_vitamin and vq.id_product=") +
                   id + QStringLiteral(" ORDER BY vname & \" (\" & shname & \")\";");
        // Products are joined through id_product_replace, so the product fields describe the
        // replacement, not the master product.
        case ref_mode::Replacements:
            return QStringLiteral("SELECT * from replace as r,products as p WHERE "
                                  "p.id=r.id_product_replace and r.id_product=") +
                   id + QStringLiteral(" ORDER BY p.pname;");
        case ref_mode::Outputs: {
            // Joins the output parts with slashes up to the last one above 0: 200, 50, 0 gives
            // "200/50" and 200, 0, 0 gives "200". With none above 0 the innermost iif has no else
            // part and yields Null, which the isnull test around it turns into 0.
            const QString out = QStringLiteral(
                "iif(o.output3>0,\"\" & o.output1 & \"/\" & o.output2 & \"/\" & "
                "o.output3,iif(o.output2>0, \"\" & o.output1 & \"/\" & o.output2,iif(output1>0, "
                "\"\" & output1)))");
            // Card values are scaled by output1 / 100 alone: a value of 12 with an output1 of 250
            // shows 30, whatever output2 holds. The status test also drops outputs whose type of
            // eaters is missing, as a Null status fails it despite the left join. Sorting by tname
            // first is required by ReadDetailRows, which opens a group at each change of name.
            return QStringLiteral("SELECT  o.id,shname as s,iif(isnull(") + out +
                   QStringLiteral("),0,") + out +
                   QStringLiteral(
                       ") as output,round((b1*output1/100),3) as b11,round((b2*output1/100),3) as "
                       "b22,round((c*output1/100),3) as cc,round((ca*output1/100),3) as "
                       "caa,round((fe*output1/100),3) as fee, round((fat*output1/100),3) as fatt, "
                       "round((protein*output1/100),3) as proteinn, round((carbohyd*output1/100),3) "
                       "as carbohydd, round((calories*output1/100),3) as caloriess, "
                       "(c.cost*o.output1/100) as price, tp.tname  From ((output as o left join "
                       "type_eating as t on o.id_type_eating=t.id) left join  card_recipes as c on "
                       "o.id_card_recipe=c.id) left join type_menu as tp on tp.id=t.id_type_menu "
                       "WHERE  not   t.status=0 and  c.id=") +
                   id +
                   QStringLiteral(
                       "   ORDER BY tp.tname,t.ename,iif(o.output3>0,o.output1 & \" / \" & "
                       "o.output2 & \" / \" & o.output3,iif(o.output2>0, o.output1 & \" / \" & "
                       "o.output2,iif(output1>0, output1)));");
        }
        case ref_mode::Norms:
            return QStringLiteral("select *  from norms_point, eating where  eating.id = "
                                  "norms_point.id_eating and norms_point.id_norms=") +
                   (filterChosen ? id : QStringLiteral("0")) +
                   QStringLiteral(" order by eating.id;");
        default:
            return {};
    }
}

DetailRows ReadDetailRows(jet::Database& database, int mode, const QString& query,
                          const ListColumnLayout& layout) {
    // Kept outside the guarded block, so rows read before an error partway through are still
    // returned.
    DetailRows result;
    const bool outputs = mode == ref_mode::Outputs;
    SkipAndLogErrors([&] {
        jet::Recordset rows = database.OpenRecordset(query, jet::RecordsetType::Snapshot);
        QString menuType;
        for (; !rows.EOF_(); rows.MoveNext()) {
            if (outputs) {
                const std::optional<jet::Value> name = OptionalField(rows, QStringLiteral("tname"));
                // Compares with the last name only, so records of one type must be adjacent: A, A,
                // B gives header A, two rows, header B, one row. A Null or empty name opens no
                // group.
                if (name && !name->isNull() && name->toString() != menuType) {
                    DetailRow group(layout.size());
                    if (group.cells.size() > 1) {
                        group.cells[1] = {DetailText(name->toString()), true, DetailColour::Caption};
                    }
                    result.push_back(std::move(group));
                    menuType = name->toString();
                }
            }
            DetailRow row(layout.size());
            for (std::size_t j = 1; j < layout.size(); ++j) {
                if (const std::optional<jet::Value> value = OptionalField(rows, layout[j].field)) {
                    // Text in a money column is shown as it stands, since MoneyText needs a
                    // number.
                    const bool money =
                        layout[j].money && value->type() != jet::ValueType::Text;
                    row.cells[j].text = !value->isNull() ? (money ? MoneyText(value->toDouble())
                                                                  : CellText(*value))
                                        : outputs        ? QString()
                                                         : QStringLiteral(" ");
                }
            }
            result.push_back(std::move(row));
        }
    });
    return result;
}

void MarkShownRows(QTreeWidget* master, std::int32_t shownId, const std::vector<int>& positions,
                   const QString& skippedCaption) {
    const int idColumn = master->columnCount() - 1;
    const QBrush black = Brush(master, DetailColour::WindowText);
    const QBrush red = Brush(master, DetailColour::Red);
    for (int i = 0; i < master->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = master->topLevelItem(i);
        if (!skippedCaption.isEmpty() && row->text(1) == skippedCaption) {
            continue;
        }
        // Without the test for 0, clearing the marking would instead turn every row whose id reads
        // as 0 red.
        const bool shown = shownId != 0 && HiddenId(row->text(idColumn)) == shownId;
        for (int column : positions) {
            if (column >= master->columnCount()) {
                continue;
            }
            // Starts from the cell's own font so that only the weight changes. Weight and colour
            // are set on unmatched rows too, which is what removes the earlier marking.
            QFont font = row->font(column);
            font.setBold(shown);
            row->setFont(column, font);
            row->setForeground(column, shown ? red : black);
        }
    }
}

void PutDetailRows(QTreeWidget* list, const DetailRows& rows) {
    list->clear();
    // The items have no owner until addTopLevelItems passes them to the list, all in one call.
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    QFont bold = list->font();
    bold.setBold(true);
    for (const DetailRow& row : rows) {
        auto* item = new QTreeWidgetItem;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const DetailCell& cell = row.cells[i];
            const int column = static_cast<int>(i);
            item->setText(column, cell.text);
            if (cell.bold) {
                item->setFont(column, bold);
            }
            // Default cells get no brush of their own and so go on following the list's palette.
            if (cell.colour != DetailColour::Default) {
                item->setForeground(column, Brush(list, cell.colour));
            }
        }
        // The kind is kept as item data on column 1, out of the visible text; a reader must ask
        // for that column and role. Rows without a kind carry no such data.
        if (row.kind != CompositionLine::None && row.cells.size() > 1) {
            item->setData(1, kCompositionLineRole, static_cast<int>(row.kind));
        }
        items.append(item);
    }
    list->addTopLevelItems(items);
}

// Must run before a reference window needs its detail list filled; calling it again merely stores
// the same function.
void RegisterDetailLists() {
    ReferenceWindowSeams().FillDetailList = FillDetailList;
}
