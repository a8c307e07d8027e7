#include "db/field_conversions.h"

#include <algorithm>

#include "common/engine_error_text.h"
#include "common/message_box.h"
#include "common/sql_identifier.h"
#include "db/schema_messages.h"
#include "db/skip_errors.h"
#include "db/table_definition.h"
#include "platform/jet/recordset.h"
#include "platform/jet/tabledefs.h"

namespace {

struct ConversionItem {
    const char* table;
    const char* field;
    int type;
    int size;
    int attributes;
    bool bySize;  // compared by size (long text) rather than by type
};

constexpr ConversionItem kConversionItems[] = {
    {"DAY_MENU", "SUM", jet::dbDouble, 4, jet::dbFixedField, false},
    {"RECEIPT", "SUM", jet::dbDouble, 4, jet::dbFixedField, false},
    {"EXPENCE_DOCUM", "SUM", jet::dbDouble, 4, jet::dbFixedField, false},
    {"SPISANIE", "SUM", jet::dbDouble, 4, jet::dbFixedField, false},
    {"ORDERS", "SUM", jet::dbDouble, 4, jet::dbFixedField, false},
    {"MENUTR", "STOIM", jet::dbDouble, 4, jet::dbFixedField, false},
    {"PLSTOIM", "STOIM", jet::dbDouble, 4, jet::dbFixedField, false},
    {"INF", "5week", jet::dbLong, 4, jet::dbFixedField, false},
    {"CARD_RECIPES", "ORGOC", jet::dbMemo, 0, jet::dbVariableField, true},
    {"PRODUCTS", "PNAME", jet::dbMemo, 0, jet::dbVariableField, true},
};

void ShowConversionFailed(const QString& table, const std::exception& error) {
    ui::MsgBox(QStringLiteral("Не удалось изменить размер текстового поля в таблице %1. Ошибка: "
                              "%2 Закройте другие программы, использующие базу данных и отройте "
                              "программу в монопольном режиме.")
                   .arg(table, EngineErrorText(error)));
}

// The first field whose name, in capitals, equals `upperName`.
const jet::FieldDef* FindField(const jet::TableDef& table, const QString& upperName) {
    for (const jet::FieldDef& field : table.fields) {
        if (field.name.toUpper() == upperName) {
            return &field;
        }
    }
    return nullptr;
}

// Converts `field` into the item's type through a copy `F2`: the values pass through Trim.
// The whole change is one transaction, so a failure leaves the field as it was.
void ConvertField(jet::Database& database, const QString& table, const jet::FieldDef& item,
                  const jet::FieldDef& existing) {
    const QString name = item.name.trimmed();
    const QString copy = name + u'2';
    jet::Transaction transaction(database);
    jet::TableDefs& tables = database.tableDefs();
    // A copy left by a conversion that did not finish goes first.
    if (const auto definition = tables.find(table); definition && definition->field(copy)) {
        tables.DropField(table, copy);
    }
    tables.AppendField(table, jet::FieldDef{copy, item.type, item.size, item.attributes});
    database.Execute(
        QStringLiteral("UPDATE %1 SET %2 = Trim(%3)")
            .arg(SqlIdentifier(table), SqlIdentifier(copy), SqlIdentifier(existing.name)));
    tables.DropField(table, existing.name);
    tables.RenameField(table, copy, name);
    if (table == QStringLiteral("INF") && name == QStringLiteral("5week")) {
        // The working week was a switch: every value but 0, Null included, becomes 1.
        database.Execute(QStringLiteral("UPDATE [INF] SET [5week] = IIf([5week] = 0, 0, 1)"));
    }
    transaction.Commit();
}

// When an interrupted conversion dropped a field and left its values in the copy `F2`, the copy
// takes the field's name back, so the values are not lost.
void RestoreInterruptedCopy(jet::Database& database, const QString& table,
                            const jet::TableDef& current, const QString& name) {
    if (const jet::FieldDef* copy = FindField(current, (name + u'2').toUpper())) {
        database.tableDefs().RenameField(table, copy->name, name);
    }
}

}  // namespace

void DefaultMenuTypeEnergyTotals(jet::Database& database) {
    SkipErrors([&] {
        jet::Recordset total = database.OpenRecordset(
            QStringLiteral("select sum(iif(status=0,proz1,proz2)) as s from rasps_call"));
        jet::Recordset menus = database.OpenRecordset(QStringLiteral("select * from type_menu"));
        jet::Transaction transaction(database);
        for (; !menus.EOF_(); menus.MoveNext()) {
            const jet::Value current = menus.value(QStringLiteral("sumdolpotr"));
            if (!current.isNull() && current.toDouble() != 0) {
                continue;
            }
            jet::Value share = 100;
            if (!total.EOF_()) {
                const jet::Value sum = total.value(QStringLiteral("s"));
                const double x = jet::Val(sum.toString().replace(u',', u'.'));
                if (x > 0 && x < 100) {
                    share = sum;
                }
            }
            menus.Edit();
            menus.setValue(QStringLiteral("sumdolpotr"), share);
            menus.Update();
        }
        transaction.Commit();
    });
}

bool ConvertFieldTypes(jet::Database& database) {
    for (const ConversionItem& conversion : kConversionItems) {
        const QString table = QString::fromLatin1(conversion.table);
        const jet::FieldDef item{QString::fromLatin1(conversion.field), conversion.type,
                                 conversion.size, conversion.attributes};
        std::optional<jet::TableDef> current;
        SkipErrors([&] { current = database.tableDefs().find(table); });
        if (!current) {
            ShowMissingTable(table);
            return false;
        }
        const jet::FieldDef* existing = FindField(*current, item.name.toUpper());
        if (existing == nullptr) {
            try {
                RestoreInterruptedCopy(database, table, *current, item.name);
                current = database.tableDefs().find(table);
                existing = current ? FindField(*current, item.name.toUpper()) : nullptr;
                if (existing == nullptr) {
                    database.tableDefs().AppendField(table, item);
                    continue;
                }
            } catch (const std::exception& error) {
                ShowTableUpdateFailed(table, error);
                return false;
            }
        }
        const bool matches =
            conversion.bySize ? existing->size == item.size : existing->type == item.type;
        if (matches) {
            continue;
        }
        try {
            ConvertField(database, table, item, *existing);
        } catch (const std::exception& error) {
            ShowConversionFailed(table, error);
            return false;
        }
    }
    return true;
}

void IndexIdFields(jet::Database& database) {
    QStringList tables;
    SkipErrors([&] { tables = database.tableDefs().names(); });
    // One commit for the whole pass; an index that cannot be made is passed over alone.
    jet::Transaction transaction(database);
    for (const QString& name : tables) {
        std::optional<jet::TableDef> table;
        SkipErrors([&] { table = database.tableDefs().find(name); });
        if (!table || table->indexes.size() > 1) {
            continue;
        }
        for (const jet::FieldDef& field : table->fields) {
            if (field.name.size() > 2 && field.name.left(2).toLower() == QStringLiteral("id")) {
                // The table's one index may be this field's already (INF's "IDLU" is): then
                // there is nothing to make, and no failure to log at every start.
                const bool made = std::any_of(
                    table->indexes.begin(), table->indexes.end(), [&](const jet::IndexDef& index) {
                        return index.name.compare(field.name, Qt::CaseInsensitive) == 0;
                    });
                if (made) {
                    continue;
                }
                SkipErrors([&] {
                    database.tableDefs().CreateIndex(
                        table->name, jet::IndexDef{field.name, u'+' + field.name, false, false});
                });
            }
        }
    }
    SkipErrors([&] { transaction.Commit(); });
}
