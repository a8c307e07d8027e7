/*
 * Writes a sanitary-norm package into the database: product replacements, types of eaters, the
 * shares of the meals and the vitamin flags, in that order and in one transaction.
 * ImportSanPinPackage opens the package and hands its root to the section importers; those for
 * replacements, meal shares and vitamins leave their tables alone when their section is absent. In
 * update mode replacements and meal shares are compared with the stored rows, and only new or
 * differing ones are written, with a log of the changes. Otherwise replacements are simply
 * inserted and the meal shares are replaced as a whole. Rows refer to products and meals by name,
 * so products must already be filled, while an unknown meal is added on the way.
 */
#include "packages/sanpin_package.h"

#include "common/action_log.h"
#include "common/message_box.h"
#include "packages/package_entities.h"
#include "packages/package_values.h"
#include "packages/table_rows.h"
#include "packages/xml_package.h"
#include "platform/jet/recordset.h"

namespace packages {

namespace {

const QString kSanpinLineEnd = QStringLiteral("\r\n");

void LogSanpin(const QString& text) {
    LogNormsSwitch(text, false);
}

// The section as a child of the root "entities".
pugi::xml_node Section(const pugi::xml_node& root, const char* name) {
    for (const pugi::xml_node& child : ChildElements(root)) {
        if (LocalName(child) == QString::fromLatin1(name)) {
            return child;
        }
    }
    return {};
}

int ProductId(jet::Database& database, const QString& name) {
    return LookupId(database, QStringLiteral("select * from products where pname = ?"), {name});
}

// Serves the log headings only, which show the name as the database spells it; an id without a row
// gives empty text.
QString ProductName(jet::Database& database, int id) {
    jet::Recordset rows =
        database.OpenRecordset(QStringLiteral("select pname from products where id = ?"), {id},
                               jet::RecordsetType::Snapshot);
    return rows.EOF_() ? QString() : rows.value(0).toString();
}

// The meal of a distribution row, added to "eating" when no meal has that name (letter case
// ignored). `added` tells which.
int MealId(jet::Database& database, const pugi::xml_node& eating, bool& added) {
    const QString name = ChildText(eating, 0);
    added = false;
    const int id = LookupId(
        database, QStringLiteral("select * from eating where lcase(ename) = lcase(?)"), {name});
    // An empty name returns its 0 here, so no nameless meal is created and the caller drops the
    // row.
    if (id != 0 || name.isEmpty()) {
        return id;
    }
    added = true;
    // The condition matches no row: the recordset is opened only for its field types, by which
    // ConvertForField turns package text into a column value.
    jet::Recordset layout =
        database.OpenRecordset(QStringLiteral("select * from eating where 1=0"));
    FieldList fields{{QStringLiteral("ename"), name}};
    const pugi::xml_node time = ChildAt(eating, 1);
    // The time is the second child of the meal element. When it is empty the column is left out of
    // the insert rather than given an empty value.
    if (!Text(time).isEmpty()) {
        fields.emplace_back(
            QStringLiteral("time"),
            ConvertForField(layout, layout.fieldIndex(QStringLiteral("time")), time));
    }
    return InsertRow(database, QStringLiteral("eating"), fields);
}

}  // namespace

// Without `update` each complete pair is inserted with no look at the stored ones, along with its
// extra columns. With it a pair is matched by its two product ids, and only the two weights are
// compared and written.
void ImportReplacements(jet::Database& database, const pugi::xml_node& root, bool update) {
    const pugi::xml_node section = Section(root, "replaces");
    if (!section) {
        return;
    }
    if (update) {
        LogSanpin(kSanpinLineEnd + kSanpinLineEnd +
                  QStringLiteral("Редактирование справочника Замены:"));
    }
    jet::Recordset layout =
        database.OpenRecordset(QStringLiteral("select * from [replace] where 1=0"));
    // Columns the import fills itself, given to IsFreeColumn so that package elements of these
    // names are not copied as extra columns. The weights need no entry, because their own branches
    // catch them first.
    const QStringList ownColumns{QStringLiteral("id"), QStringLiteral("id_product"),
                                 QStringLiteral("id_product_replace")};
    for (const pugi::xml_node& pair : ChildElements(section)) {
        // Values are gathered before anything is written, so the order of the child elements does
        // not matter. A weight the package leaves out is stored as 0.
        int product = 0;
        int replacement = 0;
        double productWeight = 0;
        double replacementWeight = 0;
        FieldList other;
        for (const pugi::xml_node& child : ChildElements(pair)) {
            const QString name = LocalName(child);
            const QString text = Text(child);
            if (name == QStringLiteral("pname")) {
                product = ProductId(database, text);
            } else if (name == QStringLiteral("pname_replace")) {
                replacement = ProductId(database, text);
            } else if (name == QStringLiteral("pr_weight")) {
                productWeight = PackageNumber(child, jet::dbSingle);
            } else if (name == QStringLiteral("repl_weight")) {
                replacementWeight = PackageNumber(child, jet::dbSingle);
            } else if (!update && IsFreeColumn(layout, name, ownColumns)) {
                other.emplace_back(name, ConvertForField(layout, layout.fieldIndex(name), child));
            }
        }
        // A pair is only a pair with both of its products.
        if (product <= 0 || replacement <= 0) {
            // A product name the database does not know also ends here: the pair is passed over
            // without a message and the import goes on.
            continue;
        }
        FieldList fields{{QStringLiteral("id_product"), product},
                         {QStringLiteral("id_product_replace"), replacement},
                         {QStringLiteral("pr_weight"), productWeight},
                         {QStringLiteral("repl_weight"), replacementWeight}};
        if (!update) {
            fields.insert(fields.end(), other.begin(), other.end());
            InsertRow(database, QStringLiteral("replace"), fields);
            continue;
        }
        jet::Recordset stored = database.OpenRecordset(
            QStringLiteral(
                "select * from [replace] where id_product = ? and id_product_replace = ?"),
            {product, replacement});
        // Kept as a lambda so that the heading is logged only for a pair that is inserted or
        // changed; an unchanged pair leaves no trace in the log.
        const auto writeHeading = [&] {
            LogSanpin(kSanpinLineEnd + QStringLiteral("Строка со значениями:"));
            LogSanpin(QStringLiteral("Продукт: ") + ProductName(database, product));
            LogSanpin(QStringLiteral("Продукт-заменитель: ") + ProductName(database, replacement));
        };
        // The weights are narrowed to float before the comparison because the columns are Single.
        // A package value of 0.1 comes back from the table as about 0.1000000015, which differs
        // from the double 0.1 but equals its float; without the cast such a row would be rewritten
        // and logged on every update.
        if (stored.EOF_()) {
            writeHeading();
            InsertRow(database, QStringLiteral("replace"), fields);
            LogSanpin(QStringLiteral("Добавлена новая строка"));
        } else if (stored.value(QStringLiteral("pr_weight")).toDouble() !=
                       static_cast<float>(productWeight) ||
                   stored.value(QStringLiteral("repl_weight")).toDouble() !=
                       static_cast<float>(replacementWeight)) {
            writeHeading();
            stored.Edit();
            stored.setValue(QStringLiteral("pr_weight"), productWeight);
            stored.setValue(QStringLiteral("repl_weight"), replacementWeight);
            stored.Update();
            LogSanpin(QStringLiteral("Строка отредактирована"));
        }
    }
}

void ImportMealDistribution(jet::Database& database, const pugi::xml_node& root, bool update) {
    const pugi::xml_node section = Section(root, "rasps_calls");
    if (!section) {
        return;
    }
    if (update) {
        LogSanpin(
            kSanpinLineEnd + kSanpinLineEnd +
            QStringLiteral("Редактирование справочника Распределение пищевых веществ и энергии:"));
    } else {
        // Reached only once the section is known to exist, so a package without it keeps the
        // stored shares. The surrounding transaction brings the deleted rows back if a later step
        // fails.
        database.Execute(QStringLiteral("DELETE FROM rasps_call"));
    }
    jet::Recordset layout =
        database.OpenRecordset(QStringLiteral("select * from rasps_call where 1=0"));
    const QStringList ownColumns{QStringLiteral("IDRC"), QStringLiteral("id_eating"),
                                 QStringLiteral("status")};
    for (const pugi::xml_node& row : ChildElements(section)) {
        if (update) {
            // Logged before the row is read, so unlike the replacements an unchanged row gets its
            // heading too.
            LogSanpin(kSanpinLineEnd + QStringLiteral("Строка со значениями:"));
        }
        int meal = 0;
        bool range = false;
        double lower = 0;
        double upper = 0;
        FieldList other;
        for (const pugi::xml_node& child : ChildElements(row)) {
            const QString name = LocalName(child);
            const QString text = Text(child);
            if (name == QStringLiteral("eating")) {
                bool added = false;
                // The lookup may insert the meal, in either mode; `added` only chooses the wording
                // of the log line.
                meal = MealId(database, child, added);
                if (update) {
                    LogSanpin((added ? QStringLiteral("Новый прием пищи: ")
                                     : QStringLiteral("Прием пищи: ")) +
                              ChildText(child, 0));
                }
            } else if (name == QStringLiteral("status")) {
                // Only the word "true" counts, in any letter case and with blanks around it; "1"
                // gives false.
                range = text.trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
            } else if (name == QStringLiteral("proz1")) {
                lower = PackageFigure(child, jet::dbLong, FigureKind::Percent);
            } else if (name == QStringLiteral("proz2")) {
                upper = PackageFigure(child, jet::dbLong, FigureKind::Percent);
            } else if (name != QStringLiteral("shname") && IsFreeColumn(layout, name, ownColumns)) {
                other.emplace_back(name, ConvertForField(layout, layout.fieldIndex(name), child));
            }
        }
        // A share belongs to a meal; a row without one is dropped.
        if (meal == 0) {
            // In update mode the heading of a dropped row is already in the log.
            continue;
        }
        FieldList fields{{QStringLiteral("id_eating"), meal},
                         {QStringLiteral("status"), range},
                         {QStringLiteral("proz1"), lower},
                         {QStringLiteral("proz2"), upper}};
        if (!update) {
            fields.insert(fields.end(), other.begin(), other.end());
            // The key column is named because this table keeps its id in IDRC.
            InsertRow(database, QStringLiteral("rasps_call"), fields, QStringLiteral("IDRC"));
            continue;
        }
        // Rows are matched by meal alone. If the package gives one meal twice, the second row
        // finds the first already stored, and its values are the ones that stay; a full import
        // inserts both.
        jet::Recordset stored = database.OpenRecordset(
            QStringLiteral("select * from rasps_call where id_eating = ?"), {meal});
        // The percentages are compared after rounding half to even, as the whole-number columns
        // store them: 12.5 is kept as 12 and 13.5 as 14. Comparing the raw 12.5 with the stored 12
        // would report a change on every update.
        if (stored.EOF_()) {
            InsertRow(database, QStringLiteral("rasps_call"), fields, QStringLiteral("IDRC"));
            LogSanpin(QStringLiteral("Добавлено новое значение"));
        } else if (stored.value(QStringLiteral("status")).toBool() != range ||
                   stored.value(QStringLiteral("proz1")).toDouble() != jet::RoundHalfEven(lower) ||
                   stored.value(QStringLiteral("proz2")).toDouble() != jet::RoundHalfEven(upper)) {
            stored.Edit();
            stored.setValue(QStringLiteral("status"), range);
            stored.setValue(QStringLiteral("proz1"), lower);
            stored.setValue(QStringLiteral("proz2"), upper);
            stored.Update();
            LogSanpin(QStringLiteral("Значение отредактировано"));
        }
    }
}

void ImportSanPinVitamins(jet::Database& database, const pugi::xml_node& root) {
    const pugi::xml_node section = Section(root, "vitamins");
    // Without its section the package says nothing about the flags: they stay as they are.
    if (!section) {
        return;
    }
    // All flags are cleared first, so a vitamin the section does not name ends up as not counted.
    database.Execute(QStringLiteral("UPDATE vitamin SET ispCard = False WHERE ispCard = True"));
    for (const pugi::xml_node& vitamin : ChildElements(section)) {
        const bool counted = ChildText(vitamin, 1).toLower() == QStringLiteral("true");
        // An unknown name matches no row and changes nothing; vitamins are not added here.
        database.Execute(QStringLiteral("UPDATE vitamin SET ispCard = ? WHERE vname = ?"),
                         {counted, ChildText(vitamin, 0)});
    }
}

bool ImportSanPinPackage(jet::Database& database, const QString& path, const SanPinOptions& options,
                         const ProgressListener& progress) {
    // The root is only a handle into this document, which therefore has to live until the import
    // is finished.
    pugi::xml_document document;
    const pugi::xml_node root = OpenPackageEntities(
        path, document, QStringLiteral("Не заполнены справочники технологических карт."));
    if (!root) {
        return false;
    }
    // The section importers undo nothing themselves: they rely on this transaction to take back
    // the rows written before a failure.
    const bool filled = FillInOneTransaction(database, path, [&] {
        // The option useMapping is what switches replacements and meal shares to update mode; the
        // vitamin flags are rewritten in either mode.
        ImportReplacements(database, root, options.useMapping);
        ImportSanPinEaterTypes(database, root, options);
        ImportMealDistribution(database, root, options.useMapping);
        ImportSanPinVitamins(database, root);
    });
    if (!filled) {
        return false;
    }
    // Progress moves one step for the whole package, and only after it was written.
    AdvanceFillProgress(progress);
    return true;
}

}  // namespace packages
