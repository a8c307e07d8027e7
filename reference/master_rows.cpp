/*
 * Turns the rows of a list's query into the text cells a master list shows. ReadMasterRows
 * resolves each layout column once into a field index and a few flags, then walks the recordset
 * and formats cell by cell; vitamin figures are not in those rows, so they are loaded beforehand
 * and looked up by the row's record id. ReadNormRows works differently: it compares neighbouring
 * rows and adds a caption row after each run with the same group and norm, so it depends on the
 * order of its source. Both keep cell 0 empty for the sort key and follow the layout's column
 * order.
 */
#include "reference/master_rows.h"

#include "common/figure_text.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "common/query_helpers.h"
#include "platform/jet/error.h"
#include "reference/list_layout.h"
#include "reference/reference_modes.h"

namespace {

// A record id as a key: ids are whole numbers; any other value is no id.
std::optional<std::int64_t> OwnerKey(const jet::Value& owner) {
    // A double is accepted only if whole and below 9.2e18 in size, just under the 64-bit limit, so
    // the conversion can't overflow: 12.0 passes, 12.5 doesn't. NaN fails the first comparison and
    // infinity the second. Text and null are no ids.
    switch (owner.type()) {
        case jet::ValueType::Integer:
            return owner.integer();
        case jet::ValueType::Double:
            if (owner.number() == std::trunc(owner.number()) &&
                std::fabs(owner.number()) < 9.2e18) {
                return owner.integer();
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The marker counts only in these modes; elsewhere a field starting with "$" or "#" is looked up
// in the rows like any other. The norms know only "$", having no losses.
bool IsVitaminField(int mode, const QString& field) {
    if (mode == ref_mode::PhysiologicalNorms) {
        return field.startsWith(QLatin1Char('$'));
    }
    return (mode == ref_mode::Products || mode == ref_mode::TechCards) &&
           (field.startsWith(QLatin1Char('$')) || field.startsWith(QLatin1Char('#')));
}

// Vitamin values of the rows of one list, read in one query per list (none where the layout
// shows no vitamin): by record id and the vitamin's case-folded short name, the name numbered
// once so that a cell looks up two numbers. A missing pair shows "0".
class VitaminCells {
public:
    VitaminCells(jet::Database& database, int mode, const ListColumnLayout& layout) : mode_(mode) {
        // Without a vitamin column the tables are never queried, and both maps stay empty.
        if (std::none_of(layout.begin(), layout.end(), [mode](const ListColumn& column) {
                return IsVitaminField(mode, column.field);
            })) {
            return;
        }
        // A failure here must not cost the user the list itself, so jet::Error stops in this
        // constructor and the rows are still shown.
        try {
            switch (mode) {
                case ref_mode::Products:
                    // The quantity is selected twice because Read expects both an amount and a
                    // loss; a "#" column of a product would show the same figure as its "$"
                    // column.
                    Read(database,
                         QStringLiteral("select vq.id_product as owner, v.shname as name, "
                                        "vq.quantity as amount, vq.quantity as loss from "
                                        "vitamin_quantity as vq, vitamin as v where "
                                        "vq.id_vitamin=v.id"));
                    break;
                case ref_mode::TechCards:
                    Read(database,
                         QStringLiteral("select cv.id_card_recipes as owner, v.shname as name, "
                                        "cv.kol as amount, cv.kolpr as loss from card_vitamin as "
                                        "cv, vitamin as v where cv.id_vitamin=v.id"));
                    break;
                case ref_mode::PhysiologicalNorms:
                    ReadNorms(database);
                    break;
                default:
                    break;
            }
        } catch (const jet::Error&) {
            values_.clear();  // no values: every vitamin cell shows "0"
        }
    }

    // The key field of the row whose vitamins a cell shows.
    QString ownerField() const {
        // These are field names of the list's own query, not of the vitamin tables. If the query
        // lacks the field, MasterColumns gets index -1 and the vitamin cells stay empty instead of
        // showing "0".
        switch (mode_) {
            case ref_mode::Products:
                return QStringLiteral("p.id");
            case ref_mode::TechCards:
                return QStringLiteral("ID");
            default:
                return QStringLiteral("idf");
        }
    }

    // The number of the vitamin a "$name"/"#name" column shows; -1 when no row names it.
    int nameNumber(const QString& field) const {
        // Drops the marker and folds the case, so "$C" and "#C" both look up "c". Numbers start at
        // 0, so -1 matches no stored pair and Cell answers "0".
        return names_.value(field.mid(1).toCaseFolded(), -1);
    }

    // "0" stands for a missing pair or an unusable owner id; a pair that is stored goes through
    // CellText even when its figure is null.
    QString Cell(const jet::Value& owner, int nameNumber, bool loss) const {
        const std::optional<std::int64_t> key = OwnerKey(owner);
        const auto found = key ? values_.find({*key, nameNumber}) : values_.end();
        if (found == values_.end()) {
            return QStringLiteral("0");
        }
        return CellText(loss ? found->second : found->first);
    }

private:
    using Key = std::pair<std::int64_t, int>;

    // A name seen before keeps its number (QHash::emplace would overwrite it).
    int NumberOf(const QString& foldedName) {
        const auto known = names_.constFind(foldedName);
        if (known != names_.constEnd()) {
            return known.value();
        }
        // The size is taken before the insert, so names get 0, 1, 2 and so on. Nothing is ever
        // removed from names_, which keeps the numbers unique.
        const int number = static_cast<int>(names_.size());
        names_.insert(foldedName, number);
        return number;
    }

    void Keep(const jet::Value& owner, int nameNumber, const jet::Value& amount,
              const jet::Value& loss) {
        // A row whose owner is no whole number is dropped, since no list row could ask for it.
        const std::optional<std::int64_t> key = OwnerKey(owner);
        if (key && !values_.contains({*key, nameNumber})) {  // the first row of a pair counts
            values_.insert({*key, nameNumber}, {amount, loss});
        }
    }

    void Read(jet::Database& database, const QString& sql) {
        jet::Recordset rows = database.OpenRecordset(sql, jet::RecordsetType::Snapshot);
        // The queries must name their columns owner, name, amount and loss. The indexes are
        // resolved once, before the loop, to spare a name lookup in each row.
        const int owner = rows.fieldIndex(QStringLiteral("owner"));
        const int name = rows.fieldIndex(QStringLiteral("name"));
        const int amount = rows.fieldIndex(QStringLiteral("amount"));
        const int loss = rows.fieldIndex(QStringLiteral("loss"));
        for (; !rows.EOF_(); rows.MoveNext()) {
            Keep(rows.value(owner), NumberOf(rows.value(name).toString().toCaseFolded()),
                 rows.value(amount), rows.value(loss));
        }
    }

    // A norm's vitamin is the first vitamin of the short name.
    void ReadNorms(jet::Database& database) {
        QHash<QString, int> vitaminNames;  // id -> number of the case-folded short name
        jet::Recordset vitamins = database.OpenRecordset(
            QStringLiteral("select id, shname from vitamin"), jet::RecordsetType::Snapshot);
        for (; !vitamins.EOF_(); vitamins.MoveNext()) {
            const QString name = vitamins.value(QStringLiteral("shname")).toString().toCaseFolded();
            // The test has to come before NumberOf, which registers the name. If vitamins 3 and 8
            // are both called "C", only 3 enters vitaminNames, and norms that refer to 8 are
            // skipped below.
            if (!names_.contains(name)) {
                vitaminNames.insert(vitamins.value(QStringLiteral("id")).toString(),
                                    NumberOf(name));
            }
        }
        jet::Recordset rows =
            database.OpenRecordset(QStringLiteral("select idf, id_vitamin, kol from fnorms_vit"),
                                   jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            // Ids are compared as text on both sides, so both have to be converted with toString.
            const auto name =
                vitaminNames.find(rows.value(QStringLiteral("id_vitamin")).toString());
            if (name != vitaminNames.end()) {
                const jet::Value kol = rows.value(QStringLiteral("kol"));
                // A norm has one figure; it fills both halves of the pair because Keep takes two.
                Keep(rows.value(QStringLiteral("idf")), *name, kol, kol);
            }
        }
    }

    int mode_;
    QHash<QString, int> names_;  // case-folded short name -> its number
    QHash<Key, std::pair<jet::Value, jet::Value>> values_;
};

// "name (day) name (day)" of the menu types and planned days a day menu was made from.
QString MenuTypesAndDays(jet::Database& database, const QString& pairs) {
    // The input is pairs "type*day" joined by "/": "3*1/3*2" gives the name of type 3 with day 1
    // in brackets, then the same name with day 2. Each pair costs two queries.
    const QString typeSql = QStringLiteral("select *, ") + MenuTypeNameExpression() +
                            QStringLiteral(" as ttname from type_menu where id = ?");
    QString text;
    bool first = true;
    for (const QString& part : pairs.split(QLatin1Char('/'))) {
        const QStringList ids = part.split(QLatin1Char('*'));
        // An id that is missing or not a number becomes 0 through toInt and is looked up as such.
        // No row and a database error both give empty text, so the pair still prints its brackets.
        const auto lookup = [&](const QString& sql, const QString& id, const QString& field) {
            try {
                jet::Recordset row = database.OpenRecordset(sql, {jet::Value(id.trimmed().toInt())},
                                                            jet::RecordsetType::Snapshot);
                return row.EOF_() ? QString() : row.value(field).toString();
            } catch (const jet::Error&) {
                return QString();
            }
        };
        if (!first) {
            text += QLatin1Char(' ');
        }
        first = false;
        text += lookup(typeSql, ids.value(0), QStringLiteral("ttname")) + QStringLiteral(" (") +
                lookup(QStringLiteral("select * from days where id = ?"), ids.value(1),
                       QStringLiteral("dname")) +
                QStringLiteral(")");
    }
    return text;
}

// Separates a failed read, which gives nullopt, from a field that is merely null, which comes back
// as a null value.
std::optional<jet::Value> FieldValue(const jet::Recordset& rows, const QString& field) {
    try {
        return rows.value(field);
    } catch (const jet::Error&) {
        return std::nullopt;  // the cell stays empty
    }
}

// A column of a master list as found once in the rows of the list.
struct MasterColumn {
    QString field;
    int index = -1;  // the field, or for a vitamin the owner's key field; -1: the cell stays empty
    bool vitamin = false;
    // The number from VitaminCells::nameNumber; with -1 the cell shows "0", unlike a negative
    // index, which leaves it empty.
    int vitaminName = -1;
    bool loss = false;
    bool documentSum = false;  // an empty sum shows 0
    bool money = false;        // a sum, price or cost: in kopecks
    bool menuTypes = false;    // the day-menu journal's menu types and days
};

std::vector<MasterColumn> MasterColumns(int mode, const jet::Recordset& rows,
                                        const ListColumnLayout& layout,
                                        const VitaminCells& vitamins) {
    const bool ownLayoutMode = mode == ref_mode::Products || mode == ref_mode::TechCards ||
                               mode == ref_mode::PhysiologicalNorms;
    std::vector<MasterColumn> columns;
    // Starts at 1 to skip the sort key, so entry k of the result belongs to layout column k + 1.
    for (std::size_t j = 1; j < layout.size(); ++j) {
        MasterColumn column;
        column.field = layout[j].field;
        column.vitamin = IsVitaminField(mode, column.field);
        if (column.vitamin) {
            // For a vitamin the index points at the row's id and not at a figure; MasterCell
            // passes that id on to VitaminCells.
            column.index = rows.fieldIndex(vitamins.ownerField());
            column.vitaminName = vitamins.nameNumber(column.field);
            column.loss = column.field.startsWith(QLatin1Char('#'));
        } else {
            column.index = rows.fieldIndex(column.field);
            // The whole name is compared, ignoring case: "sum" and "Sum" match, "summ" doesn't.
            // The three modes with vitamin columns are left out of this rule.
            column.documentSum = !ownLayoutMode && column.field.compare(QLatin1String("sum"),
                                                                        Qt::CaseInsensitive) == 0;
            column.money = layout[j].money;
            column.menuTypes =
                mode == ref_mode::DayMenus &&
                column.field.compare(QLatin1String("idd_tm"), Qt::CaseInsensitive) == 0;
        }
        columns.push_back(column);
    }
    return columns;
}

QString MasterCell(jet::Database& database, const jet::Recordset& rows, const MasterColumn& column,
                   int menuTypeNameIndex, const VitaminCells& vitamins) {
    if (column.index < 0) {
        return {};
    }
    const jet::Value& value = rows.value(column.index);
    // Has to come before the other branches, because the value read here is the record id and
    // would otherwise be shown as the cell's text.
    if (column.vitamin) {
        return vitamins.Cell(value, column.vitaminName, column.loss);
    }
    // A source may write the figure as text of its own; an empty sum of a document is none.
    if (column.money && value.type() != jet::ValueType::Text &&
        (!value.isNull() || column.documentSum)) {
        // A null gets this far only for a document sum, which is then written as a zero amount in
        // the money format.
        return MoneyText(value.isNull() ? 0.0 : value.toDouble());
    }
    // Only a document sum not marked as money reaches this with a null; it shows a bare "0".
    if (column.documentSum && value.isNull()) {
        return QStringLiteral("0");
    }
    if (column.menuTypes) {
        // A null falls back to the row's own "ttname", if the query returns one. Empty text gives
        // an empty cell; without that check, splitting it would yield one empty pair and print
        // bare brackets.
        if (value.isNull()) {
            return menuTypeNameIndex < 0 ? QString() : CellText(rows.value(menuTypeNameIndex));
        }
        const QString pairs = value.toString();
        return pairs.isEmpty() ? QString() : CellText(MenuTypesAndDays(database, pairs));
    }
    return CellText(value);
}

}  // namespace

// An absent field gives nullopt, a null field a null value. The index is tested first, so a
// missing name is no error here.
std::optional<jet::Value> OptionalField(const jet::Recordset& rows, const QString& name) {
    const int index = rows.fieldIndex(name);
    if (index < 0) {
        return std::nullopt;
    }
    return rows.value(index);
}

std::vector<ListRowCells> ReadMasterRows(jet::Database& database, int mode, const QString& source,
                                         const ListColumnLayout& layout) {
    // An error in the list's own query goes to the caller, unlike one in the vitamin queries.
    jet::Recordset rows = database.OpenRecordset(source, jet::RecordsetType::Snapshot);
    // Must be built before the columns, which ask it for the number of each vitamin name.
    const VitaminCells vitamins(database, mode, layout);
    const std::vector<MasterColumn> columns = MasterColumns(mode, rows, layout, vitamins);
    const int menuTypeName = rows.fieldIndex(QStringLiteral("ttname"));
    std::vector<ListRowCells> result;
    // Only reserves room; the loop itself runs until EOF_ and doesn't rely on the count.
    result.reserve(static_cast<std::size_t>(rows.RecordCount()));
    for (; !rows.EOF_(); rows.MoveNext()) {
        ListRowCells row;
        row.cells.resize(static_cast<qsizetype>(columns.size()) + 1);  // the sort key stays empty
        // Starts at the second cell and is advanced once per column, so it fills exactly what the
        // resize made: 7 columns give 8 cells, the first left empty.
        QString* cell = row.cells.data() + 1;
        for (const MasterColumn& column : columns) {
            *cell++ = MasterCell(database, rows, column, menuTypeName, vitamins);
        }
        result.push_back(std::move(row));
    }
    return result;
}

std::vector<ListRowCells> ReadNormRows(jet::Database& database, const QString& source,
                                       const ListColumnLayout& layout) {
    jet::Recordset rows = database.OpenRecordset(source, jet::RecordsetType::Snapshot);
    std::vector<ListRowCells> result;
    // Index 3 is read just below, so four entries are the least that will do; a shorter layout
    // gives no rows.
    if (layout.size() < 4) {
        return result;
    }
    const QString groupField = layout[1].field;
    const QString normField = layout[3].field;
    // Both lambdas read the row the recordset stands on at the moment of the call, so their
    // results change after MoveNext and they must not be called past the end.
    const auto group = [&] {
        const std::optional<jet::Value> value = FieldValue(rows, groupField);
        return value ? value->toString() : QString();
    };
    // A null or unreadable norm counts as 0, so it falls into one run with a real 0 of the same
    // group.
    const auto norm = [&] {
        const std::optional<jet::Value> value = FieldValue(rows, normField);
        return value && !value->isNull() ? value->toDouble() : 0.0;
    };
    QString previousGroup;
    double previousNorm = 0;
    while (!rows.EOF_()) {
        ListRowCells row;
        row.cells.append(QString());
        // The group name is written only on the first row of a run. Rows (A, 70), (A, 70), (A, 90)
        // show A, blank, a caption row with 70, then A again and a caption row with 90.
        const bool sameGroup = group() == previousGroup && norm() == previousNorm;
        for (std::size_t j = 1; j < layout.size(); ++j) {
            if (j == 1 && sameGroup) {
                row.cells.append(QString());
                continue;
            }
            const std::optional<jet::Value> value = FieldValue(rows, layout[j].field);
            row.cells.append(value ? CellText(*value) : QString());
        }
        // Saved before MoveNext, while the lambdas still see this row.
        previousGroup = group();
        previousNorm = norm();
        // Copied before the row is moved into the result, which may leave its cells empty.
        const QString shownNorm = row.cells.value(3);
        result.push_back(std::move(row));
        rows.MoveNext();
        // EOF_ is tested first so that nothing is read past the last row; it also gives the last
        // run its caption row.
        if (rows.EOF_() || group() != previousGroup || norm() != previousNorm) {
            ListRowCells groupRow;
            groupRow.groupRow = true;
            // As many cells as the layout has, at least four by the check above, so cells 1 and 2
            // exist.
            groupRow.cells.fill(QString(), static_cast<qsizetype>(layout.size()));
            groupRow.cells[1] = kNormGroupRowCaption;
            // The norm goes into the product's cell, as the layout hides the norm column itself.
            groupRow.cells[2] = shownNorm;
            result.push_back(std::move(groupRow));
        }
    }
    return result;
}

void TrimNormGroupNames(jet::Database& database) {
    // Rewrites the stored names of the whole table. ReadNormRows compares group names exactly, so
    // "A" and "A " would otherwise count as two groups.
    database.Execute(QStringLiteral("UPDATE norms SET gname = Trim(gname)"));
}
