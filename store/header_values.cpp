#include "store/header_values.h"

#include <QStringList>
#include <algorithm>
#include <QTime>

#include "common/menu_type_names.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/sql_identifier.h"
#include "store/document_rows.h"

namespace {

QString GroupingText(int menuTypeStatus, bool stored) {
    const QString words = menuTypeStatus == 1 ? QStringLiteral("категориям блюд")
                                              : QStringLiteral("приемам пищи");
    return stored ? QStringLiteral("по ") + words : words;
}

std::optional<std::int32_t> WholeNumber(const QString& text) {
    bool parsed = false;
    const int number = text.trimmed().toInt(&parsed);
    return parsed ? std::optional<std::int32_t>(number) : std::nullopt;
}

}  // namespace

QString PlanDayLines(jet::Database& database, const QString& planDayList) {
    QStringList lines;
    for (const QString& part : planDayList.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const qsizetype star = part.indexOf(QLatin1Char('*'));
        if (star < 0) {
            continue;
        }
        const std::optional<std::int32_t> menuType = WholeNumber(part.left(star));
        const std::optional<std::int32_t> day = WholeNumber(part.mid(star + 1));
        if (!menuType || !day) {
            continue;
        }
        const QString typeName =
            LookupValue(database,
                        QStringLiteral("select ") + MenuTypeNameSql() +
                            QStringLiteral(" as ttname from type_menu where id=?"),
                        {jet::Value(*menuType)}, QStringLiteral("ttname"))
                .toString();
        const QString dayName = LookupValue(database, QStringLiteral("select * from days where id=?"),
                                            {jet::Value(*day)}, QStringLiteral("dname"))
                                    .toString();
        lines << typeName + QStringLiteral(" (") + dayName + QLatin1Char(')');
    }
    return lines.join(QStringLiteral("\r\n"));
}

LoadedHeader LoadStoredHeader(jet::Database& database, const StoreDocumentLayout& layout,
                              std::int32_t documentId) {
    LoadedHeader loaded;
    jet::Recordset header = database.OpenRecordset(
        QStringLiteral("select * from ") + SqlIdentifier(layout.headerTable) +
            QStringLiteral(" where id=?"),
        {jet::Value(documentId)}, jet::RecordsetType::Snapshot);
    if (header.EOF_()) {
        return loaded;
    }
    loaded.found = true;
    for (const HeaderField& field : layout.header) {
        HeaderFieldValue value;
        if (field.role == HeaderRole::Grouping) {
            value.text = GroupingText(DayMenuTypeStatus(database, documentId), true);
            loaded.fields.push_back(value);
            continue;
        }
        const jet::Value stored = header.value(field.field);
        switch (field.control) {
            case HeaderControl::Text:
            case HeaderControl::TwoRowText:
                value.text = stored.toString();
                break;
            case HeaderControl::Combo:
                // A norm's group is kept by its name, not by an id.
                if (field.role == HeaderRole::ProductGroup) {
                    value.text = stored.toString();
                } else if (const std::int32_t id = stored.toInt(); id > 0) {
                    value.choiceId = id;
                }
                break;
            case HeaderControl::Check:
                value.checked = stored.toBool();
                break;
            case HeaderControl::Date:
                value.date = stored.isNull() ? QDate() : stored.toDate();
                break;
            case HeaderControl::Time:
                value.time = stored.isNull() ? QTime() : stored.toDateTime().time();
                break;
        }
        loaded.fields.push_back(value);
    }
    if (layout.kind != ref_mode::Norms) {  // a norm has neither
        loaded.comment = header.value(QStringLiteral("comment")).toString();
        loaded.sum = std::max(0.0, header.value(QStringLiteral("sum")).toDouble());
    }
    return loaded;
}

LoadedHeader NewHeader(const StoreDocumentLayout& layout, const NewHeaderDefaults& defaults) {
    LoadedHeader header;
    header.found = true;
    for (const HeaderField& field : layout.header) {
        HeaderFieldValue value;
        switch (field.role) {
            case HeaderRole::Date:
                value.date = defaults.date;
                break;
            case HeaderRole::Time:
                value.time = QTime::currentTime();
                break;
            case HeaderRole::MenuType:
                value.text = defaults.planDayList;
                break;
            case HeaderRole::Grouping:
                value.text = GroupingText(defaults.menuTypeStatus, false);
                break;
            default:
                break;
        }
        header.fields.push_back(value);
    }
    return header;
}

bool ExpenseOfRequirement(jet::Database& database, std::int32_t documentId) {
    return documentId > 0 &&
           CountRecords(database, QStringLiteral("select * from menutr where id_ex=") +
                                      QString::number(documentId)) > 0;
}

void RemoveRecipeLinesWithoutProduct(jet::Database& database) {
    database.Execute(QStringLiteral(
        "delete from recipes where iscard=0 and iscomment=0 and not id_product in (select id "
        "from products)"));
}
