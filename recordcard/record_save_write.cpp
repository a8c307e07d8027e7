/*
 * Turns the card's fields into column values of the row being saved. CreateRow opens a pending new
 * row and links it to its document, WriteFields then sends each field to a writer for its kind of
 * control, and WriteExactOrInterval adds the values of two modes that choose between one number
 * and a range. They share run.row, and rowOpen tells the later steps whether there is a row to
 * fill. Values pass through SaveRun::assignText, which refuses typed text that its column cannot
 * hold, or SaveRun::assign, which takes computed values unchecked. Nothing here stores the row: it
 * stays pending for a later step.
 */
#include <QLocale>
#include <cmath>

#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/table_registry.h"
#include "platform/crypto/password_hash.h"
#include "platform/jet/tabledefs.h"
#include "platform/jet/types.h"
#include "recordcard/record_save_run.h"

// Creating the row and writing the card's fields into it.

namespace {

// Document lines are written into the table of their line mode.
int TableMode(int mode) {
    // Modes not listed use their own number as the index into the program's tables.
    switch (mode) {
        case ref_mode::Receipts:
            return 19;
        case ref_mode::WriteOffs:
            return 21;
        case ref_mode::Orders:
            return 20;
        case ref_mode::DayMenus:
            return 17;
        case ref_mode::TechCards:
            return 2;
        default:
            return mode;
    }
}

}  // namespace

// A mode outside the table list gives an empty name, which CreateRow takes to mean that there is
// no row to write. SaveKey uses the same index, so table and key column belong together.
QString SaveTable(int mode) {
    const int index = TableMode(mode);
    return index >= 0 && index <= kLastMode
               ? ProgramTables().tableName[static_cast<std::size_t>(index)]
               : QString();
}

QString SaveKey(int mode) {
    const int index = TableMode(mode);
    return index >= 0 && index <= kLastMode
               ? ProgramTables().keyField[static_cast<std::size_t>(index)]
               : QString();
}

// Only tests the text and converts nothing; the callers pass the text itself on. A type not listed
// accepts any text.
bool ColumnHoldsExactly(int type, int size, const QString& text) {
    double number = 0;
    switch (type) {
        case jet::dbBoolean:
            return jet::ParseNumber(text, &number) ||
                   text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                   text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
        case jet::dbByte:
        case jet::dbInteger:
        case jet::dbLong: {
            // A fraction is refused rather than rounded: 2.5 fits no whole-number column. The
            // range is tested on the double, before any narrowing, so 300 fails for a byte and
            // 32768 for a dbInteger column.
            if (!jet::ParseNumber(text, &number) || number != std::floor(number)) {
                return false;
            }
            const double low = type == jet::dbByte      ? 0
                               : type == jet::dbInteger ? -32768
                                                        : -2147483648.0;
            const double high = type == jet::dbByte      ? 255
                                : type == jet::dbInteger ? 32767
                                                         : 2147483647.0;
            return number >= low && number <= high;
        }
        case jet::dbCurrency:
        case jet::dbSingle:
        case jet::dbDouble:
            return jet::ParseNumber(text, &number);
        case jet::dbDate: {
            double serial = 0;
            return jet::ParseDateText(text, &serial);
        }
        case jet::dbText:
            // A size of 0 or less sets no limit; otherwise the length is counted in QString's
            // UTF-16 units.
            return size <= 0 || text.size() <= size;
        default:
            return true;
    }
}

jet::Value TypedColumnValue(jet::Database& database, const QString& table, const QString& column,
                            const QString& text, int field) {
    const QString value = text.trimmed();
    if (value.isEmpty()) {
        return jet::Value();
    }
    // The check needs the table's definition. When the table or the column is not found, the text
    // is returned unchecked, and an error can then only come from the statement that uses it.
    const std::optional<jet::TableDef> definition = database.tableDefs().find(table);
    if (definition) {
        for (const jet::FieldDef& def : definition->fields) {
            if (def.name.compare(column, Qt::CaseInsensitive) == 0 &&
                !ColumnHoldsExactly(def.type, def.size, value)) {
                throw FieldRefused{field, value};
            }
        }
    }
    return jet::Value(value);
}

QString SaveRun::text(int i) const {
    return state.has(i) ? state.fields[static_cast<std::size_t>(i)].text.trimmed() : QString();
}

std::int32_t SaveRun::chosenId(int i) const {
    // 0 stands both for a row the card lacks and for a list with nothing chosen, so callers cannot
    // tell these apart.
    return state.has(i) ? state.fields[static_cast<std::size_t>(i)].selectedId().value_or(0) : 0;
}

bool SaveRun::checked(int i) const {
    return state.has(i) && state.fields[static_cast<std::size_t>(i)].checked;
}

void SaveRun::loadColumnTypes() {
    // The definition is read once per table, as this runs for every assigned column. Names are
    // kept in lower case because the layout may spell a column differently from the table; lookups
    // must lower theirs too.
    if (columnTypesTable_ == rowTable) {
        return;
    }
    columnTypes_.clear();
    columnTypesTable_ = rowTable;
    const std::optional<jet::TableDef> table = db.tableDefs().find(rowTable);
    if (!table) {
        throw jet::Error(jet::kTableNotFound, rowTable);
    }
    for (const jet::FieldDef& column : table->fields) {
        columnTypes_[column.name.toLower()] = {column.type, column.size};
    }
}

// A row shown for information (the store of a stock line) may name a column its table lacks:
// there is nothing to write.
void SaveRun::assignText(const QString& column, const QString& typed, int fieldIndex) {
    loadColumnTypes();
    const auto found = columnTypes_.find(column.toLower());
    if (found == columnTypes_.end()) {
        return;
    }
    const QString value = typed.trimmed();
    if (value.isEmpty()) {
        // An emptied box is written as Null, so in edit mode it clears the stored value instead of
        // leaving it.
        row.setValue(column, jet::Value());
        return;
    }
    if (!ColumnHoldsExactly(found->second.first, found->second.second, value)) {
        throw FieldRefused{fieldIndex, value};
    }
    row.setValue(column, jet::Value(value));
}

// For values the program made itself: the column must exist, or nothing is written, but type and
// size are not compared and an empty string is not turned into Null.
void SaveRun::assign(const QString& column, const jet::Value& value) {
    loadColumnTypes();
    if (columnTypes_.contains(column.toLower())) {
        row.setValue(column, value);
    }
}

// Acts only for a new or copied row; in edit mode it returns at once and run.row must be opened
// elsewhere. The document link is set here because it comes from the request and not from a field
// of the card.
void CreateRow(SaveRun& run) {
    // The search card runs a search; it has no row to add.
    if (!run.addsRow() || run.state.mode == ref_mode::Search) {
        return;
    }
    const int mode = run.state.mode;
    run.rowTable = SaveTable(mode);
    run.rowKey = SaveKey(mode);
    if (run.rowTable.isEmpty()) {
        return;
    }
    // The recordset serves only AddNew. Filtering on key 0 keeps the stored rows out of it,
    // provided no row has that key.
    run.row = run.db.OpenRecordset(
        QStringLiteral("select * from %1 where %2=0").arg(run.rowTable, run.rowKey));
    run.row.AddNew();
    // Set only after AddNew succeeded, so a failure there leaves no row marked as open.
    run.rowOpen = true;
    const std::int32_t documentId = run.state.request.documentId;
    const jet::Value document(documentId);
    switch (mode) {
        case ref_mode::Stock:
        case ref_mode::Receipts:
            // Both modes link through id_receipt when the card was opened from a document. Without
            // one, a stock row gets status true instead, while a receipt line gets neither.
            if (documentId != 0) {
                run.assign(QStringLiteral("id_receipt"), document);
            } else if (mode == ref_mode::Stock) {
                run.assign(QStringLiteral("status"), jet::Value(true));
            }
            break;
        case ref_mode::NormLines:
            run.assign(QStringLiteral("id_norms"), document);
            break;
        case ref_mode::Expenses:
            run.assign(QStringLiteral("id_expence_docum"), document);
            break;
        case ref_mode::Orders:
            run.assign(QStringLiteral("id_orders"), document);
            break;
        case ref_mode::WriteOffs:
            run.assign(QStringLiteral("id_spisanie"), document);
            break;
        case ref_mode::MenuTypes:
            run.assign(QStringLiteral("alldays"), jet::Value(true));
            break;
        case ref_mode::DayMenus:
            run.assign(QStringLiteral("id_day_menu"), document);
            break;
        default:
            break;
    }
}

namespace {

// A recipe quantity typed for the line's dish weight, stored per 100 g of output with the
// typed value beside it. A weight that is no positive number keeps the typed value.
void WriteRecipeQuantity(SaveRun& run, int i, const QString& column) {
    const QString weightText = run.state.textWith(FieldRole::DishWeight);
    const QString typed = run.text(i);
    // For a line that is a dish itself, text that is not a number leaves both columns untouched
    // instead of stopping the save.
    if (run.state.recipeLineIsCard && !typed.isEmpty()) {
        double number = 0;
        if (!jet::ParseNumber(typed, &number)) {
            return;  // a nested dish's quantity may hold a text its number column keeps out
        }
    }
    // At a weight of exactly "100" the typed value already is the value per 100 g, so it is stored
    // as typed and the column with suffix 2 is not written. The comparison is by text; another
    // spelling of 100 goes through the calculation below.
    if (weightText == QLatin1String("100")) {
        run.assignText(column, typed, i);
        return;
    }
    const double weight = jet::ValLocal(weightText.trimmed());
    if (weight <= 0) {
        run.assignText(column, typed, i);
        run.assignText(column + QLatin1Char('2'), typed, i);
        return;
    }
    // Parsed here because the calculation needs a number, so assignText's own check would come too
    // late. An empty box passes as 0 and stores 0 per 100 g, with Null beside it.
    double value = 0;
    if (!typed.isEmpty() && !jet::ParseNumber(typed, &value)) {
        throw FieldRefused{i, typed};
    }
    // For 50 typed at a weight of 250, this stores 50 * 100 / 250 = 20. Small amounts would vanish
    // at two decimals: 0.01 at 250 is 0.004, which rounds to 0, so it is rounded again to four and
    // kept as 0.004.
    double perHundred = jet::RoundHalfEven(value * 100 / weight, 2);
    if (perHundred == 0) {
        perHundred = jet::RoundHalfEven(value * 100 / weight, 4);
    }
    run.assign(column, jet::Value(perHundred));
    run.assignText(column + QLatin1Char('2'), typed, i);
}

// Most text rows go straight to assignText. The early returns leave a column as it is in the row,
// which is not the same as an empty box, since that writes Null.
void WriteTextRow(SaveRun& run, int i) {
    const int mode = run.state.mode;
    const FieldRow& layout = run.state.fields[static_cast<std::size_t>(i)].row;
    const QString& column = layout.column;
    const QString& text = run.state.fields[static_cast<std::size_t>(i)].text;
    if (column.isEmpty() || layout.role == FieldRole::VitaminAmount) {
        return;
    }
    if (mode == ref_mode::DayMenus &&
        column.compare(QLatin1String("quantity"), Qt::CaseInsensitive) == 0) {
        return;
    }
    if (mode == ref_mode::Stock && column.compare(QLatin1String("sum"), Qt::CaseInsensitive) == 0) {
        return;
    }
    if (mode == ref_mode::Recipes && IsRecipeWeight(layout)) {
        WriteRecipeQuantity(run, i, column);
        return;
    }
    // The sum of a receipt or order line follows from its quantity and price.
    if ((mode == ref_mode::Receipts || mode == ref_mode::Orders) &&
        layout.role == FieldRole::LineSum) {
        return;
    }
    run.assignText(column, text, i);
    if (mode == ref_mode::Orders && layout.role == FieldRole::Quantity) {
        // An order's quantity goes into two columns, the second named with the suffix 1;
        // assignText skips it if the table has no such column.
        run.assignText(column + QLatin1Char('1'), text, i);
    }
}

void WriteListRow(SaveRun& run, int i) {
    const int mode = run.state.mode;
    const CardField& field = run.state.fields[static_cast<std::size_t>(i)];
    const QString& column = field.row.column;
    if (column.isEmpty()) {
        return;
    }
    // A comment line has no product, so id_product is set to 0 to drop a product chosen earlier.
    // This must precede the test for a chosen item, which would store 0 in place of the text.
    if (mode == ref_mode::Recipes && field.row.role == FieldRole::FreeText &&
        run.state.recipeLineIsComment) {
        run.assignText(column, field.text, i);
        run.assign(QStringLiteral("id_product"), jet::Value(0));
        return;
    }
    const std::optional<std::int32_t> id = field.selectedId();
    if (!id) {
        // No choice is stored as 0, not as Null as with an emptied text box.
        run.assign(column, jet::Value(0));
        return;
    }
    if (mode == ref_mode::Norms && field.row.role == FieldRole::FreeText) {
        // Norms keep the wording of the chosen item, not its id.
        run.assignText(column, field.items[static_cast<std::size_t>(field.listIndex)].text, i);
    } else if (mode == ref_mode::DayMenus && field.row.role == FieldRole::Meal &&
               run.state.menuTypeStatus == 1) {
        return;
    } else if (mode == ref_mode::DayMenus &&
               column.compare(QLatin1String("id_type_eating"), Qt::CaseInsensitive) == 0) {
        return;
    } else if (mode == ref_mode::VitaminJournal && field.row.role == FieldRole::Vitamin) {
        run.assign(column, jet::Value(*id));
        // The list holds the vitamins, then the vitamin products.
        const int vitamins = CountRecords(run.db, QStringLiteral("select id,shname from vitamin;"));
        // The position in the list decides the kind: with 13 vitamins, indexes 0 to 12 are
        // vitamins and 13 is the first product, giving true. This holds only while the list is
        // filled from the same set of vitamins that is counted here.
        run.assign(QStringLiteral("pro"), jet::Value(field.listIndex > vitamins - 1));
    } else {
        run.assign(column, jet::Value(*id));
    }
    if (mode == ref_mode::Recipes && field.row.role == FieldRole::FreeText) {
        // The reverse of the comment branch above: choosing an item empties the comment, so a line
        // does not keep both.
        run.assign(QStringLiteral("comment"), jet::Value(QString()));
    }
}

}  // namespace

// Fields are written in card order, so if two rows name the same column the later one wins. A
// refused text throws out of the loop, leaving the row partly filled but not stored.
void WriteFields(SaveRun& run) {
    if (!run.rowOpen) {
        return;
    }
    for (int i = 0; i < run.state.fieldCount(); ++i) {
        const CardField& field = run.state.fields[static_cast<std::size_t>(i)];
        const QString& column = field.row.column;
        switch (field.row.kind) {
            case ControlKind::Text:
                WriteTextRow(run, i);
                break;
            case ControlKind::List:
                WriteListRow(run, i);
                break;
            case ControlKind::Check:
                if (!column.isEmpty()) {
                    run.assign(column, jet::Value(field.checked));
                }
                break;
            case ControlKind::Date:
                if (!column.isEmpty()) {
                    // An invalid date becomes Null; a time, below, is stored as text without its
                    // date.
                    run.assign(column, field.dateTime.isValid() ? jet::Value::Date(field.dateTime)
                                                                : jet::Value());
                }
                break;
            case ControlKind::Time:
                if (!column.isEmpty()) {
                    run.assign(
                        column,
                        jet::Value(field.dateTime.time().toString(QStringLiteral("HH:mm:ss"))));
                }
                break;
            case ControlKind::LongText:
            case ControlKind::TextList:
            case ControlKind::Spinner:
                if (!column.isEmpty()) {
                    run.assignText(column, field.text, i);
                }
                break;
            case ControlKind::Password:
                // Only the hash is stored; an empty box leaves the stored password as it is.
                if (field.row.role == FieldRole::NewPassword && !field.text.trimmed().isEmpty()) {
                    // The text is trimmed only to see whether the box is empty; the hash covers it
                    // with its spaces, so a check of the password must hash it untrimmed as well.
                    run.assign(column, jet::Value(crypto::HashPassword(field.text)));
                }
                break;
            default:
                break;
        }
    }
}

void WriteExactOrInterval(SaveRun& run) {
    const int mode = run.state.mode;
    if ((mode != ref_mode::DishVolumes && mode != ref_mode::EnergyDistribution) || !run.rowOpen) {
        return;
    }
    const RecordCardState& state = run.state;
    const std::optional<int> exact = state.fieldByCaption(QStringLiteral("Точно"));
    // A card without this row counts as not exact and is saved as an interval.
    const bool isExact = exact && state.fields[static_cast<std::size_t>(*exact)].checked;
    const QString low =
        mode == ref_mode::EnergyDistribution ? QStringLiteral("proz1") : QStringLiteral("objemMin");
    const QString high =
        mode == ref_mode::EnergyDistribution ? QStringLiteral("proz2") : QStringLiteral("objemMax");
    // Writes the row found by its caption; if the card has none, the column is left alone. The
    // captions must match the layout letter for letter.
    auto textOf = [&](const QString& caption, const QString& column) {
        const std::optional<int> i = state.fieldByCaption(caption);
        if (i) {
            run.assignText(column, state.fields[static_cast<std::size_t>(*i)].text, *i);
        }
    };
    // The flag is the reverse of the check box: true marks an interval, false an exact value. An
    // exact value goes into the lower column alone, so readers must look at status before using
    // the upper one.
    run.assign(QStringLiteral("status"), jet::Value(!isExact));
    if (isExact) {
        textOf(mode == ref_mode::EnergyDistribution ? QString() : QStringLiteral("Объем блюд, г"),
               low);
    } else {
        textOf(mode == ref_mode::EnergyDistribution ? QStringLiteral("От")
                                                    : QStringLiteral("Объем блюд (min), г"),
               low);
        textOf(mode == ref_mode::EnergyDistribution ? QStringLiteral("До")
                                                    : QStringLiteral("Объем блюд (max), г"),
               high);
    }
}
