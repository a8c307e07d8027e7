#include "reference/master_rows.h"

#include <QHash>
#include <optional>
#include <utility>

#include "common/query_helpers.h"
#include "platform/jet/error.h"
#include "reference/list_layout.h"
#include "reference/reference_modes.h"

namespace {

// Vitamin values of the rows of one list, read in one query per list: by record id and the
// vitamin's case-folded short name. A missing pair shows "0".
class VitaminCells {
public:
    VitaminCells(jet::Database& database, int mode) : mode_(mode) {
        try {
            switch (mode) {
                case ref_mode::Products:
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
        switch (mode_) {
            case ref_mode::Products:
                return QStringLiteral("p.id");
            case ref_mode::TechCards:
                return QStringLiteral("ID");
            default:
                return QStringLiteral("idf");
        }
    }

    QString Cell(const jet::Value& owner, const QString& field) const {
        const bool loss = field.startsWith(QLatin1Char('#'));
        const auto found = values_.find({owner.toString(), field.mid(1).toCaseFolded()});
        if (found == values_.end()) {
            return QStringLiteral("0");
        }
        return CellText(loss ? found->second : found->first);
    }

private:
    using Key = std::pair<QString, QString>;

    void Read(jet::Database& database, const QString& sql) {
        jet::Recordset rows = database.OpenRecordset(sql, jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const Key key{rows.value(QStringLiteral("owner")).toString(),
                          rows.value(QStringLiteral("name")).toString().toCaseFolded()};
            if (!values_.contains(key)) {  // the first row of a pair counts
                values_.insert(key, {rows.value(QStringLiteral("amount")),
                                     rows.value(QStringLiteral("loss"))});
            }
        }
    }

    // A norm's vitamin is the first vitamin of the short name.
    void ReadNorms(jet::Database& database) {
        QHash<QString, QString> vitaminIds;  // id -> case-folded short name
        QHash<QString, bool> seenNames;
        jet::Recordset vitamins = database.OpenRecordset(
            QStringLiteral("select id, shname from vitamin"), jet::RecordsetType::Snapshot);
        for (; !vitamins.EOF_(); vitamins.MoveNext()) {
            const QString name = vitamins.value(QStringLiteral("shname")).toString().toCaseFolded();
            if (!seenNames.contains(name)) {
                seenNames.insert(name, true);
                vitaminIds.insert(vitamins.value(QStringLiteral("id")).toString(), name);
            }
        }
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select idf, id_vitamin, kol from fnorms_vit"),
            jet::RecordsetType::Snapshot);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const auto name = vitaminIds.find(rows.value(QStringLiteral("id_vitamin")).toString());
            if (name == vitaminIds.end()) {
                continue;
            }
            const Key key{rows.value(QStringLiteral("idf")).toString(), *name};
            if (!values_.contains(key)) {
                const jet::Value kol = rows.value(QStringLiteral("kol"));
                values_.insert(key, {kol, kol});
            }
        }
    }

    int mode_;
    QHash<Key, std::pair<jet::Value, jet::Value>> values_;
};

bool IsVitaminField(int mode, const QString& field) {
    if (mode == ref_mode::PhysiologicalNorms) {
        return field.startsWith(QLatin1Char('$'));
    }
    return (mode == ref_mode::Products || mode == ref_mode::TechCards) &&
           (field.startsWith(QLatin1Char('$')) || field.startsWith(QLatin1Char('#')));
}

// "name (day) name (day)" of the menu types and planned days a day menu was made from.
QString MenuTypesAndDays(jet::Database& database, const QString& pairs) {
    const QString typeSql = QStringLiteral("select *, ") + MenuTypeNameExpression() +
                            QStringLiteral(" as ttname from type_menu where id = ?");
    QString text;
    bool first = true;
    for (const QString& part : pairs.split(QLatin1Char('/'))) {
        const QStringList ids = part.split(QLatin1Char('*'));
        const auto lookup = [&](const QString& sql, const QString& id, const QString& field) {
            try {
                jet::Recordset row =
                    database.OpenRecordset(sql, {jet::Value(id.trimmed().toInt())},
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

std::optional<jet::Value> FieldValue(const jet::Recordset& rows, const QString& field) {
    try {
        return rows.value(field);
    } catch (const jet::Error&) {
        return std::nullopt;  // the cell stays empty
    }
}

QString MasterCell(jet::Database& database, int mode, const jet::Recordset& rows,
                   const QString& field, const VitaminCells& vitamins) {
    if (IsVitaminField(mode, field)) {
        const std::optional<jet::Value> owner = FieldValue(rows, vitamins.ownerField());
        return owner ? vitamins.Cell(*owner, field) : QString();
    }
    const std::optional<jet::Value> value = FieldValue(rows, field);
    if (!value) {
        return {};
    }
    const bool ownLayoutMode = mode == ref_mode::Products || mode == ref_mode::TechCards ||
                               mode == ref_mode::PhysiologicalNorms;
    if (!ownLayoutMode && field.compare(QLatin1String("sum"), Qt::CaseInsensitive) == 0 &&
        value->isNull()) {
        return QStringLiteral("0");
    }
    if (mode == ref_mode::DayMenus && field.compare(QLatin1String("idd_tm"), Qt::CaseInsensitive) == 0) {
        if (value->isNull()) {
            const std::optional<jet::Value> name = FieldValue(rows, QStringLiteral("ttname"));
            return name ? CellText(*name) : QString();
        }
        const QString pairs = value->toString();
        return pairs.isEmpty() ? QString() : CellText(MenuTypesAndDays(database, pairs));
    }
    return CellText(*value);
}

}  // namespace

std::optional<jet::Value> OptionalField(const jet::Recordset& rows, const QString& name) {
    const int index = rows.fieldIndex(name);
    if (index < 0) {
        return std::nullopt;
    }
    return rows.value(index);
}

std::vector<ListRowCells> ReadMasterRows(jet::Database& database, int mode, const QString& source,
                                         const ListColumnLayout& layout) {
    jet::Recordset rows = database.OpenRecordset(source, jet::RecordsetType::Snapshot);
    const VitaminCells vitamins(database, mode);
    std::vector<ListRowCells> result;
    for (; !rows.EOF_(); rows.MoveNext()) {
        ListRowCells row;
        row.cells.reserve(static_cast<qsizetype>(layout.size()));
        row.cells.append(QString());
        for (std::size_t j = 1; j < layout.size(); ++j) {
            row.cells.append(MasterCell(database, mode, rows, layout[j].field, vitamins));
        }
        result.push_back(std::move(row));
    }
    return result;
}

std::vector<ListRowCells> ReadNormRows(jet::Database& database, const QString& source,
                                       const ListColumnLayout& layout) {
    jet::Recordset rows = database.OpenRecordset(source, jet::RecordsetType::Snapshot);
    std::vector<ListRowCells> result;
    if (layout.size() < 4) {
        return result;
    }
    const QString groupField = layout[1].field;
    const QString normField = layout[3].field;
    const auto group = [&] {
        const std::optional<jet::Value> value = FieldValue(rows, groupField);
        return value ? value->toString() : QString();
    };
    const auto norm = [&] {
        const std::optional<jet::Value> value = FieldValue(rows, normField);
        return value && !value->isNull() ? value->toDouble() : 0.0;
    };
    QString previousGroup;
    double previousNorm = 0;
    while (!rows.EOF_()) {
        ListRowCells row;
        row.cells.append(QString());
        const bool sameGroup = group() == previousGroup && norm() == previousNorm;
        for (std::size_t j = 1; j < layout.size(); ++j) {
            if (j == 1 && sameGroup) {
                row.cells.append(QString());
                continue;
            }
            const std::optional<jet::Value> value = FieldValue(rows, layout[j].field);
            row.cells.append(value ? CellText(*value) : QString());
        }
        previousGroup = group();
        previousNorm = norm();
        const QString shownNorm = row.cells.value(3);
        result.push_back(std::move(row));
        rows.MoveNext();
        if (rows.EOF_() || group() != previousGroup || norm() != previousNorm) {
            ListRowCells groupRow;
            groupRow.groupRow = true;
            groupRow.cells.fill(QString(), static_cast<qsizetype>(layout.size()));
            groupRow.cells[1] = kNormGroupRowCaption;
            groupRow.cells[2] = shownNorm;
            result.push_back(std::move(groupRow));
        }
    }
    return result;
}

void TrimNormGroupNames(jet::Database& database) {
    database.Execute(QStringLiteral("UPDATE norms SET gname = Trim(gname)"));
}
