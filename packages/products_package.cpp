/*
 * Copies the reference lists of an XML package into database tables, guided by a mapping from
 * elements to columns. LoadXmlTable picks the mapping of a list, reads the names already stored,
 * turns a row's elements into fields and inserts the rows whose name is new. Product rows also go
 * through ProductWriters, which resolves units, groups and vitamins to ids and writes vitamin
 * contents and seasonal losses under the new product's id. ImportProductsPackage runs the lists in
 * one transaction, with products last because its rows refer to vitamins and units loaded before
 * them.
 */
#include "packages/products_package.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

#include "common/message_box.h"
#include "common/text_sizes.h"
#include "packages/package_entities.h"
#include "packages/package_values.h"
#include "packages/table_rows.h"
#include "packages/xml_package.h"
#include "platform/jet/recordset.h"

namespace packages {

namespace {

// How an element becomes a column: Value is converted to the type of the column of the same name,
// Lookup turns a unit name into an id and leaves the column out when the unit is unknown,
// LookupOrCreate adds a product group the table lacks.
enum class Kind { Value, Lookup, LookupOrCreate };

struct FieldEntry {
    const char* element;
    Kind kind;
    bool key;             // a row whose key the table has already is passed over
    bool unique = false;  // one value once in the package (a key always)
    int length = 0;       // the longest text the field's box edits; 0: any
};

// The fields need an entry marked as key, because LoadXmlTable takes the first one without testing
// that it exists.
struct ListMapping {
    const char* list;
    const char* table;
    std::vector<FieldEntry> fields;
};

// For a Value entry the element name is also the column name. The two lookup kinds write to fixed
// id columns of products and use the writers that LoadXmlTable creates for that list alone.
const std::vector<ListMapping>& XmlListMapping() {
    static const std::vector<ListMapping> mappings = {
        {"vitamins",
         "vitamin",
         {{"vname", Kind::Value, true},
          {"shname", Kind::Value, false, true},
          {"ispCard", Kind::Value, false}}},
        {"ed_izmers", "ed_izmer", {{"ename", Kind::Value, true}, {"koef", Kind::Value, false}}},
        {"eatings", "eating", {{"ename", Kind::Value, true}, {"time", Kind::Value, false}}},
        {"type_culinarys", "type_culinary", {{"cname", Kind::Value, true}}},
        {"products",
         "products",
         {{"pname", Kind::Value, true, false, kProductNameLength},
          {"fat", Kind::Value, false},
          {"protein", Kind::Value, false},
          {"carbohyd", Kind::Value, false},
          {"calories", Kind::Value, false},
          {"time_storage", Kind::Value, false},
          {"time_period", Kind::Value, false},
          {"schif", Kind::Value, false},
          {"plpris", Kind::Value, false},
          {"rule_okr", Kind::Value, false},
          {"procNe", Kind::Value, false},
          {"ename", Kind::Lookup, false},
          {"products_group", Kind::LookupOrCreate, false},
          {"trueVit", Kind::Value, false},
          {"trueLak", Kind::Value, false}}},
    };
    return mappings;
}

// The lookups and inserts of the products list, each prepared once for all its rows.
struct ProductWriters {
    // Vitamins are matched by short name, units and groups by full name. The object is built when
    // the products list starts, after the vitamins and units of the same package are in their
    // tables.
    explicit ProductWriters(jet::Database& database)
        : units(database, QStringLiteral("ed_izmer"), QStringLiteral("ename")),
          groups(database, QStringLiteral("product_group"), QStringLiteral("pname")),
          vitamins(database, QStringLiteral("vitamin"), QStringLiteral("shname")),
          groupRows(database, QStringLiteral("product_group")),
          contents(database, QStringLiteral("vitamin_quantity")),
          losses(database, QStringLiteral("sezon"), QStringLiteral("idSEZ")) {}
    NameIds units;
    NameIds groups;
    NameIds vitamins;
    RowInserter groupRows;
    RowInserter contents;
    RowInserter losses;
};

// Takes the group name from the children of the element, the last child deciding. An element
// without children gives 0.
int ProductGroupId(ProductWriters& writers, const pugi::xml_node& groupElement) {
    int id = 0;
    for (const pugi::xml_node& child : ChildElements(groupElement)) {
        const QString name = Text(child);
        id = writers.groups.Find(name);
        if (id == 0 && !name.isEmpty()) {
            id = writers.groupRows.Insert({{QStringLiteral("pname"), name}});
            // The next product of the same new group must find this id, or the group would be
            // inserted a second time.
            writers.groups.Add(name, id);
        }
    }
    return id;
}

// Needs the id of a product already inserted, since both sub-lists point back to it. An element
// that is absent leaves its column out of the row.
void WriteProductSubLists(ProductWriters& writers, const pugi::xml_node& product, int productId) {
    for (const pugi::xml_node& content :
         ChildElements(FirstDescendant(product, "vitamin_quantitys"))) {
        FieldList fields{{QStringLiteral("id_product"), productId}};
        if (pugi::xml_node quantity = FirstDescendant(content, "quantity")) {
            fields.emplace_back(QStringLiteral("quantity"), PackageNumber(quantity, jet::dbSingle));
        }
        if (pugi::xml_node shortName = FirstDescendant(content, "shname")) {
            fields.emplace_back(QStringLiteral("id_vitamin"),
                                writers.vitamins.Find(Text(shortName)));
        }
        writers.contents.Insert(fields);
    }
    for (const pugi::xml_node& loss : ChildElements(FirstDescendant(product, "sezons"))) {
        FieldList fields{{QStringLiteral("id_PRODUCT"), productId}};
        int startDay = 0;
        int endDay = 0;
        // The part names are also the column names of sezon. The start and end day are remembered
        // on the way for the test below.
        for (const char* part : {"day_n", "mes_n", "day_o", "mes_o"}) {
            if (pugi::xml_node element = FirstDescendant(loss, part)) {
                const int number = static_cast<int>(PackageNumber(element, jet::dbLong, false));
                fields.emplace_back(QString::fromLatin1(part), number);
                if (QByteArrayView(part) == "day_n") {
                    startDay = number;
                } else if (QByteArrayView(part) == "day_o") {
                    endDay = number;
                }
            }
        }
        if (pugi::xml_node percent = FirstDescendant(loss, "proz")) {
            fields.emplace_back(QStringLiteral("proz"),
                                PackageFigure(percent, jet::dbSingle, FigureKind::Percent));
        }
        // A period without a start or an end day is not stored: day_n 1 with a blank day_o gives 1
        // and 0, so no row. The numbers are read before this test, so a bad one refuses the
        // package even here.
        if (startDay != 0 && endDay != 0) {
            writers.losses.Insert(fields);
        }
    }
}

}  // namespace

void LoadXmlTable(jet::Database& database, const pugi::xml_node& root, const QString& listName) {
    const ListMapping* mapping = nullptr;
    for (const ListMapping& candidate : XmlListMapping()) {
        if (listName == QString::fromLatin1(candidate.list)) {
            mapping = &candidate;
        }
    }
    if (mapping == nullptr) {
        return;
    }
    const QString table = QString::fromLatin1(mapping->table);
    const pugi::xml_node list = FirstDescendant(root, mapping->list);
    // The column types the texts are converted to.
    jet::Recordset layout =
        database.OpenRecordset(QStringLiteral("select * from [%1] where 1=0").arg(table));
    // One key set per mapped field, at the same index, so that a vitamin's full name may equal the
    // short name of another.
    std::vector<PackageKeys> packageKeys(mapping->fields.size());
    // One read of the names the table has, instead of a query per row.
    QSet<QString> storedKeys;
    const FieldEntry& keyEntry = *std::find_if(mapping->fields.begin(), mapping->fields.end(),
                                               [](const FieldEntry& entry) { return entry.key; });
    jet::Recordset stored = database.OpenRecordset(
        QStringLiteral("select [%1] from [%2]").arg(QString::fromLatin1(keyEntry.element), table),
        {}, jet::RecordsetType::Snapshot);
    for (; !stored.EOF_(); stored.MoveNext()) {
        // Folded the same way as the package's names below, so that letter case does not matter.
        // Names inserted later need not be added, because packageKeys refuses a repeat within the
        // package.
        storedKeys.insert(stored.value(0).toString().toCaseFolded());
    }
    const bool products = mapping->table == QByteArrayView("products");
    // Stays empty for the other lists, so a lookup kind in their mapping would have no writers to
    // use.
    std::optional<ProductWriters> writers;
    if (products) {
        writers.emplace(database);
    }
    RowInserter rows(database, table);
    for (const pugi::xml_node& row : ChildElements(list)) {
        bool isNew = true;
        FieldList fields;
        for (std::size_t i = 0; i < mapping->fields.size(); ++i) {
            const FieldEntry& entry = mapping->fields[i];
            const pugi::xml_node element = FirstDescendant(row, entry.element);
            if (!element) {
                continue;
            }
            const QString field = QString::fromLatin1(entry.element);
            switch (entry.kind) {
                case Kind::Value: {
                    const QString text = Text(element);
                    const int index = layout.fieldIndex(field);
                    // A blank value or a column the table lacks is left out of the insert.
                    if (text.isEmpty() || index < 0) {
                        break;
                    }
                    if (entry.length > 0) {
                        // Called for its refusal of a text that is too long; the returned text is
                        // not needed.
                        PackageText(element, entry.length);
                    }
                    // Runs before the comparison with stored names, so a name given twice refuses
                    // the package even when the table has it already.
                    if (entry.key || entry.unique) {
                        packageKeys[i].Add(element, text);
                    }
                    fields.emplace_back(field, ConvertForField(layout, index, element));
                    // The loop goes on after a known name, so the remaining values of a row that
                    // will be passed over are still checked.
                    if (entry.key && storedKeys.contains(text.toCaseFolded())) {
                        isNew = false;
                    }
                    break;
                }
                case Kind::Lookup: {
                    const int unit = writers->units.Find(Text(element));
                    if (unit != 0) {
                        fields.emplace_back(QStringLiteral("id_ed_izmer"), unit);
                    }
                    break;
                }
                case Kind::LookupOrCreate:
                    fields.emplace_back(QStringLiteral("id_product_group"),
                                        ProductGroupId(*writers, element));
                    break;
            }
        }
        // Passing over the row here also keeps the vitamin contents and losses of a stored product
        // untouched.
        if (!isNew) {
            continue;
        }
        const int id = rows.Insert(fields);
        if (products) {
            WriteProductSubLists(*writers, row, id);
        }
    }
}

bool ImportProductsPackage(jet::Database& database, const QString& path,
                           const ProgressListener& progress) {
    pugi::xml_document document;
    const pugi::xml_node root =
        OpenPackageEntities(path, document, QStringLiteral("Не заполнены справочники."));
    if (!root) {
        return false;
    }
    // The order of the lists matters: vitamin contents are matched to vitamins by short name and
    // products to units by name, so both lists must be written before products.
    const bool filled = FillInOneTransaction(database, path, [&] {
        for (const char* list :
             {"vitamins", "ed_izmers", "eatings", "type_culinarys", "products"}) {
            LoadXmlTable(database, root, QString::fromLatin1(list));
        }
    });
    if (!filled) {
        return false;
    }
    // One step for each of the five lists above, taken after the transaction, so a refused package
    // does not move the progress.
    for (int i = 0; i < 5; ++i) {
        AdvanceFillProgress(progress);
    }
    return true;
}

}  // namespace packages
