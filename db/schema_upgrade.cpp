#include "db/schema_upgrade.h"

#include <QSet>

#include "common/sql_identifier.h"
#include "db/schema_messages.h"
#include "db/skip_errors.h"
#include "db/table_definition.h"
#include "db/upgrade_items.h"
#include "platform/jet/tabledefs.h"

namespace {

// Items whose new field takes the name of an older one: the older field is kept under the
// new name and a fresh field of the item's type takes the old name, then the values.
struct RenamedField {
    int item;
    const char* kept;   // the item's field: the older field's new name
    const char* fresh;  // the field created under the old name
};
constexpr RenamedField kRenamedFields[] = {{6, "quantity1", "quantity"}, {10, "number1", "number"}};

const RenamedField* RenameOf(int item) {
    for (const RenamedField& renamed : kRenamedFields) {
        if (renamed.item == item) {
            return &renamed;
        }
    }
    return nullptr;
}

// Runs an UPDATE over the whole table; `set` is the SET clause with quoted names.
void UpdateAll(jet::Database& database, const QString& table, const QString& set,
               const std::vector<jet::Value>& parameters = {}) {
    database.Execute(QStringLiteral("UPDATE %1 SET %2").arg(SqlIdentifier(table), set), parameters);
}

// The first value of an added field in the form its type stores: 0 is no and any other number
// yes in a yes/no field, a number becomes its text in a text field.
jet::Value FirstValue(const jet::FieldDef& field, const QString& text) {
    const double number = jet::Val(text);
    switch (field.type) {
        case jet::dbBoolean:
            return jet::Value(number != 0);
        case jet::dbText:
        case jet::dbMemo:
            return jet::Value(text);
        case jet::dbSingle:
        case jet::dbDouble:
            return jet::Value(number);
        default:
            return jet::Value(static_cast<int>(number));
    }
}

class ItemUpgrade {
public:
    ItemUpgrade(jet::Database& database, int item) : database_(database), item_(item) {
        DefineUpgradeItem(item, definition_);
        table_ = definition_.DefTableName;
    }

    const QString& table() const { return table_; }

    // Adds the item's missing fields with their first values; throws on a failure that stops
    // the pass.
    void Run() {
        const jet::TableDef table = database_.tableDefs().find(table_).value();
        for (const jet::FieldDef& field : table.fields) {
            fields_.insert(field.name.toUpper());
        }
        for (qsizetype k = 0; k < qsizetype(definition_.DefFields.size()); ++k) {
            const jet::FieldDef& field = definition_.DefFields[k];
            if (HasField(field.name)) {
                continue;
            }
            AddField(field);
            FillByName(field);
            if (!definition_.DefFieldDefaults.isEmpty()) {
                FillFirstValue(field, definition_.DefFieldDefaults.at(k));
            } else {
                FillItem(field);
            }
        }
    }

private:
    // Field names are compared without regard to letter case, as the engine does.
    bool HasField(const QString& name) const { return fields_.contains(name.toUpper()); }

    void AddField(const jet::FieldDef& field) {
        jet::FieldDef added = field;
        if (const RenamedField* renamed = RenameOf(item_)) {
            const QString fresh = QString::fromLatin1(renamed->fresh);
            if (HasField(fresh)) {
                database_.tableDefs().RenameField(table_, fresh, field.name);
                fields_.insert(field.name.toUpper());
            }
            added.name = fresh;
        }
        database_.tableDefs().AppendField(table_, added);
        fields_.insert(added.name.toUpper());
    }

    // Fills tied to the added field's name.
    void FillByName(const jet::FieldDef& field) {
        const QString& name = field.name;
        if (name == QStringLiteral("nomerNaklText")) {
            UpdateAll(database_, table_, QStringLiteral("[nomerNaklText] = [nomerNakl]"));
        } else if (name == QStringLiteral("status") && table_ == QStringLiteral("SOBBLUD")) {
            UpdateAll(database_, table_, QStringLiteral("[status] = True"));
        } else if (name == QStringLiteral("sezon") && table_ == QStringLiteral("TYPE_MENU")) {
            SkipErrors([&] { UpdateAll(database_, table_, QStringLiteral("[sezon] = 1")); });
        } else if (name == QStringLiteral("allDays") && table_ == QStringLiteral("TYPE_MENU")) {
            SkipErrors([&] { UpdateAll(database_, table_, QStringLiteral("[allDays] = True")); });
        }
    }

    // The first value goes into every row already there.
    void FillFirstValue(const jet::FieldDef& field, const QString& firstValue) {
        if (field.name == QStringLiteral("NewSanpin")) {
            UpdateAll(database_, table_, QStringLiteral("[NewSanpin] = IIf([sanPin], 1, 0)"));
        } else if (!firstValue.isEmpty()) {
            UpdateAll(database_, table_, SqlIdentifier(field.name) + QStringLiteral(" = ?"),
                      {FirstValue(field, firstValue)});
        }
    }

    // The fills of the items without first values. Each sets only the field just added, so
    // values kept in the item's older fields are never reset.
    void FillItem(const jet::FieldDef& field) {
        const QString& name = field.name;
        if (item_ == 22) {
            SkipErrors([&] { UpdateAll(database_, table_, QStringLiteral("[id_receptur] = 1")); });
        } else if (table_ == QStringLiteral("INF") && name == QStringLiteral("ImPP")) {
            UpdateAll(database_, table_, QStringLiteral("[ImPP] = [ImP]"));
        } else if (table_ == QStringLiteral("INF") && name == QStringLiteral("Galka")) {
            UpdateAll(database_, table_, QStringLiteral("[Galka] = True"));
        } else if (item_ == 15) {
            UpdateAll(database_, table_,
                      QStringLiteral("[qv] = Round([quantity_eatings] * [quantity_vita], 3)"));
        } else if (item_ == 7 && name == QStringLiteral("allrazd")) {
            SkipErrors([&] { UpdateAll(database_, table_, QStringLiteral("[allrazd] = True")); });
        } else if (item_ == 5 && name.startsWith(QStringLiteral("pr_")) &&
                   name != QStringLiteral("pr_calories")) {
            SkipErrors([&] { UpdateAll(database_, table_, SqlIdentifier(name) + " = 0"); });
        } else if (const RenamedField* renamed = RenameOf(item_)) {
            // The older values come back into the field of the old name.
            const QString fresh = QString::fromLatin1(renamed->fresh);
            if (HasField(field.name)) {
                SkipErrors([&] {
                    UpdateAll(database_, table_,
                              SqlIdentifier(fresh) + " = " + SqlIdentifier(field.name));
                });
            }
        } else if (item_ == 4) {
            SkipErrors([&] { UpdateAll(database_, table_, QStringLiteral("[IDSS] = 1")); });
        } else if (item_ == 12) {
            // Lots that already name their storage keep it.
            SkipErrors([&] {
                database_.Execute(
                    QStringLiteral("UPDATE [STORAGE] SET [IDSS] = 1 WHERE [IDSS] Is Null"));
            });
        } else if (item_ == 20) {
            SkipErrors([&] {
                database_.Execute(
                    QStringLiteral("UPDATE [VITAMIN] SET [ispCard] = True WHERE UCase([shname]) In "
                                   "(\"CA\", \"FE\", \"B1\", \"B2\", \"C\")"));
            });
        }
    }

    jet::Database& database_;
    int item_;
    TableDefinition definition_;
    QString table_;
    QSet<QString> fields_;  // the table's field names in capitals
};

}  // namespace

bool UpgradeSchemaFields(jet::Database& database) {
    for (int item = 1; item <= kUpgradeItemCount; ++item) {
        ItemUpgrade upgrade(database, item);
        bool tableFound = false;
        SkipErrors([&] { tableFound = database.tableDefs().exists(upgrade.table()); });
        if (!tableFound) {
            ShowMissingTable(upgrade.table());
            return false;
        }
        try {
            jet::Transaction transaction(database);
            upgrade.Run();
            transaction.Commit();
        } catch (const std::exception& error) {
            ShowTableUpdateFailed(upgrade.table(), error);
            return false;
        }
    }
    return true;
}
