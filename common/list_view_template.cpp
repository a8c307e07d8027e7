#include "common/list_view_helpers.h"

#include <QSet>
#include <QTreeWidget>
#include <vector>

#include "common/app_database.h"
#include "common/skipped_error.h"
#include "platform/jet/database.h"

namespace {

// A field's value as the list shows it: one blank for an empty value, numbers with a comma.
QString TemplateCellText(const jet::Value& value) {
    QString text = value.toString();
    if (value.type() == jet::ValueType::Double) {
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return text.trimmed().isEmpty() ? QStringLiteral(" ") : text;
}

QString DetailCell(jet::Recordset& detail, const QString& fieldName) {
    if (!detail.isOpen() || detail.EOF_()) {
        return QStringLiteral(" ");
    }
    QString name = fieldName;
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    // A crosstab has a column only for the values it met: none is an empty value.
    if (detail.fieldIndex(name) < 0) {
        return QStringLiteral(" ");
    }
    return TemplateCellText(detail.value(name));
}

}  // namespace

void FillListViewTemplate(QTreeWidget* list, const QString& detailTemplate,
                          const QStringList& detailFields, const QStringList& mainFields,
                          const QString& mainSql, const QString& keyField) {
    list->clear();
    jet::Recordset main;
    try {
        main = AppDatabase().OpenRecordset(mainSql, jet::RecordsetType::Snapshot);
    } catch (const jet::Error&) {
        return;  // the list stays empty
    }

    // The main queries select "c.id"; the field is named so only where another "id" is beside it.
    const QString idField = main.fieldIndex(QStringLiteral("c.id")) >= 0 ? QStringLiteral("c.id")
                                                                         : QStringLiteral("id");
    const qsizetype placeholders = detailTemplate.count(QStringLiteral("@id@"));
    QString detailSql = detailTemplate;
    detailSql.replace(QStringLiteral("@id@"), QStringLiteral("?"));
    QSet<QString> keys;
    for (; !main.EOF_(); main.MoveNext()) {
        const QString key =
            QStringLiteral("R") + main.value(keyField).toString().remove(QLatin1Char(' '));
        if (keys.contains(key)) {
            continue;
        }
        keys.insert(key);

        jet::Recordset detail;
        try {
            // The id is bound, one parameter per placeholder, never spliced into the text.
            const std::vector<jet::Value> ids(placeholders, main.value(idField));
            detail = AppDatabase().OpenRecordset(detailSql, ids, jet::RecordsetType::Snapshot);
        } catch (const jet::Error& error) {
            // A detail query that fails shows blanks in its columns.
            LogSkippedError(error);
        }

        auto* item = new QTreeWidgetItem(list);
        item->setData(0, kListItemKeyRole, key);
        for (qsizetype i = 1; i < detailFields.size() && i < mainFields.size(); ++i) {
            const QString& source = mainFields[i];
            if (source.isEmpty()) {
                continue;
            }
            try {
                item->setText(static_cast<int>(i), source == QStringLiteral("out")
                                                       ? DetailCell(detail, detailFields[i])
                                                       : TemplateCellText(main.value(source)));
            } catch (const jet::Error& error) {
                // A missing field leaves its sub-item unset.
                LogSkippedError(error);
            }
        }
    }
}
