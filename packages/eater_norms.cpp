/*
 * Imports the norms of eater types from a package XML tree into a Jet database. For each
 * type_eating element it either inserts a new type with its own rows or, when useMapping is set,
 * updates the norms of the types the user's mapping points at. Both routes meet in
 * ImportEaterTypeNorms, which passes the type id, the log name and, where norms are scaled, a
 * share to separate importers for physiological norms, dish volumes and product norms. The mapping
 * flag selects plain inserts or a compare-and-update pass that logs its changes. The type row must
 * exist before its norms are imported, because its id links them.
 */
#include <QStringList>

#include "common/action_log.h"
#include "common/table_registry.h"
#include "packages/norm_group_names.h"
#include "packages/package_values.h"
#include "packages/sanpin_package.h"
#include "packages/table_rows.h"
#include "packages/xml_package.h"
#include "platform/jet/recordset.h"

namespace packages {

namespace {

const QString kNormsLineEnd = QStringLiteral("\r\n");

void LogNorms(const QString& text) {
    LogNormsSwitch(text, false);
}

// Turns a stay regime into a percentage by indexing NormPercents. A regime outside the table gives
// 0 instead of reading past its end, and ImportEaterTypeNorms then gets a share of 0, so the norms
// it scales come out as 0 unless package values are kept.
int PercentOfStay(int stayRegime) {
    if (stayRegime < 0 || stayRegime >= static_cast<int>(NormPercents.size())) {
        return 0;
    }
    return NormPercents[static_cast<std::size_t>(stayRegime)];
}

// Fetches one field of one row in upper case for the log texts. Table and field names cannot be
// bound as SQL parameters, so they are pasted into the statement and must come from literals in
// the code; only the id is bound. An id without a row gives an empty string.
QString ShortNameOf(jet::Database& database, const QString& table, const QString& field, int id) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select [%1] from [%2] where id = ?").arg(field, table), {id},
        jet::RecordsetType::Snapshot);
    return rows.EOF_() ? QString() : rows.value(0).toString().toUpper();
}

// Finds the menu type by name and season, or inserts it, and returns its id either way. The name,
// status and season used here are taken by child position (0, 1 and 3), so the order of the
// elements inside type_menu matters, while sumdolpotr and the inserted sezon are searched for by
// name.
int MenuTypeId(jet::Database& database, const pugi::xml_node& menu, const SanPinOptions& options) {
    const QString name = ChildText(menu, 0);
    const int season = static_cast<int>(PackageNumber(ChildAt(menu, 3), jet::dbLong, false));
    const int found = MenuTypeIdByName(database, name, season);
    if (found != 0) {
        return found;
    }
    // The condition 1=0 returns no rows; the recordset is opened only for its column layout, which
    // ConvertForField needs to turn the XML text into the type of the status column.
    jet::Recordset layout =
        database.OpenRecordset(QStringLiteral("select * from type_menu where 1=0"));
    FieldList fields{{QStringLiteral("tname"), name}};
    const pugi::xml_node status = ChildAt(menu, 1);
    if (!Text(status).isEmpty()) {
        fields.emplace_back(
            QStringLiteral("status"),
            ConvertForField(layout, layout.fieldIndex(QStringLiteral("status")), status));
    }
    // sumdolpotr holds a whole percentage here, not the 0 to 1 share used for the norms: it is the
    // package's own figure or the one looked up for the stay regime.
    fields.emplace_back(QStringLiteral("sumdolpotr"),
                        options.keepPackageValues
                            ? PackageNumber(FirstDescendant(menu, "sumdolpotr"), jet::dbSingle)
                            : static_cast<double>(PercentOfStay(options.stayRegime)));
    const double seasonNumber =
        PackageNumber(FirstDescendant(menu, "sezon"), jet::dbLong, false);
    // A season of 0 or less is left out of the insert, so the column keeps whatever the database
    // gives it by default.
    if (seasonNumber > 0) {
        fields.emplace_back(QStringLiteral("sezon"), static_cast<int>(seasonNumber));
    }
    return InsertRow(database, QStringLiteral("type_menu"), fields);
}

bool ShortNameTaken(jet::Database& database, const QString& shortName) {
    return RowExists(database, QStringLiteral("select * from type_eating where shname = ?"),
                     {shortName});
}

// Inserts a type from the package together with its menu type and norms. If the short name is
// already taken, keepPackageValues decides: the type is added under a numbered name, or it is not
// added at all and the existing type keeps its norms.
void AddEaterType(jet::Database& database, const pugi::xml_node& type,
                  const SanPinOptions& options) {
    jet::Recordset layout =
        database.OpenRecordset(QStringLiteral("select * from type_eating where 1=0"));
    bool toAdd = true;
    FieldList fields;
    for (const char* name : {"shname", "ename", "status", "pes", "kod"}) {
        const pugi::xml_node element = FirstDescendant(type, name);
        const QString field = QString::fromLatin1(name);
        const int index = layout.fieldIndex(field);
        QString text = Text(element);
        // Elements that are absent or empty are skipped, and so are columns this database does not
        // have, so a table lacking one of the listed columns still accepts the rest.
        if (!element || text.isEmpty() || index < 0) {
            continue;
        }
        if (field == QStringLiteral("shname") && ShortNameTaken(database, text)) {
            if (options.keepPackageValues) {
                // Takes the first free numbered name: if "A" and "A (1)" exist, the type is stored
                // as "A (2)". Each candidate is checked against the table, so types added earlier
                // in the same run count as taken too.
                for (int n = 1; n <= 100000; ++n) {
                    const QString candidate = QStringLiteral("%1 (%2)").arg(text).arg(n);
                    if (!ShortNameTaken(database, candidate)) {
                        text = candidate;
                        break;
                    }
                }
            } else {
                toAdd = false;
            }
        }
        // A renamed short name is the text itself, not the element's.
        fields.emplace_back(field, field == QStringLiteral("shname")
                                       ? jet::Value(text)
                                       : ConvertForField(layout, index, element));
    }
    if (const pugi::xml_node menu = FirstDescendant(type, "type_menu")) {
        fields.emplace_back(QStringLiteral("id_type_menu"), MenuTypeId(database, menu, options));
    }
    if (!toAdd) {
        return;
    }
    const int id = InsertRow(database, QStringLiteral("type_eating"), fields);
    // A type inserted a moment ago has no norms to compare with, so the copy forces the plain
    // insert branches whatever the caller's options say.
    SanPinOptions adding = options;
    adding.useMapping = false;
    ImportEaterTypeNorms(database, type, id, adding);
}

void MapEaterType(jet::Database& database, const pugi::xml_node& type,
                  const SanPinOptions& options) {
    const pugi::xml_node shortName = FirstDescendant(type, "shname");
    if (!shortName) {
        return;
    }
    const QString packageName = Text(shortName);
    for (const QString& entry : options.eaterTypeMapping.split(QStringLiteral("/*/"))) {
        // The first "||" ends the id, so a short name that itself contains "||" is still compared
        // whole. Entries without the separator are ignored.
        const qsizetype bar = entry.indexOf(QStringLiteral("||"));
        if (entry.isEmpty() || bar < 0 || entry.mid(bar + 2) != packageName) {
            continue;
        }
        const int typeId = static_cast<int>(ReadNumber(entry.left(bar), false));
        ImportEaterTypeNorms(database, type, typeId, options);
        // The percentage sits on the menu type, not on the eater type, so the row is reached
        // through id_type_menu. Other eater types linked to the same menu type see the new
        // percentage as well.
        database.Execute(QStringLiteral("UPDATE type_menu SET sumdolpotr = ? WHERE id IN "
                                        "(SELECT id_type_menu FROM type_eating WHERE id = ?)"),
                         {PercentOfStay(options.stayRegime), typeId});
    }
}

// Physiological norms with their vitamin norms.
void ImportPhysiologicalNorms(jet::Database& database, const pugi::xml_node& list, int typeId,
                              const QString& typeName, double share, bool mapping) {
    if (mapping) {
        LogNorms(
            kNormsLineEnd + kNormsLineEnd +
            QStringLiteral(
                "Редактирование справочника Физиологические нормы для типа довольствующихся ") +
            typeName + u':');
    }
    // With mapping, the type's stored fnorms row is looked up again for each entry, so a row added
    // for the first entry is found and edited by the next one. Without mapping the query returns
    // nothing, and each entry becomes a new row.
    for (const pugi::xml_node& entry : ChildElements(list)) {
        jet::Recordset row;
        if (mapping) {
            row = database.OpenRecordset(
                QStringLiteral("select * from fnorms where id_type_eating = ?"), {typeId});
        } else {
            row = database.OpenRecordset(QStringLiteral("select * from fnorms where 1=0"));
        }
        if (row.EOF_()) {
            row.AddNew();
            if (mapping) {
                LogNorms(kNormsLineEnd + QStringLiteral("Новая запись"));
            }
        } else {
            row.Edit();
            LogNorms(kNormsLineEnd + QStringLiteral("Редактирование"));
        }
        row.setValue(QStringLiteral("id_type_eating"), typeId);
        for (const char* name : {"nfat", "nprotein", "ncarbohyd", "ncalories"}) {
            // Only figures present in the entry are written, so an edited row keeps its stored
            // value for a missing one. A package figure of 81 with a share of 0.6 is stored as
            // 48.6, rounded to two places.
            if (const pugi::xml_node value = FirstDescendant(entry, name)) {
                row.setValue(QString::fromLatin1(name),
                             RoundHalfEven(PackageNumber(value, jet::dbSingle) * share, 2));
            }
        }
        // The key is read before Update because the vitamin rows below need it as idf. In DAO a
        // newly added row does not become the current one after Update, so reading the key later
        // could give that of another row.
        const int normId = row.value(QStringLiteral("IDF")).toInt();
        row.Update();
        for (const pugi::xml_node& vitamin : ChildElements(FirstDescendant(entry, "fnorms_vits"))) {
            const pugi::xml_node amount = FirstDescendant(vitamin, "kol");
            // Vitamin amounts can be very small, so they keep four decimal places where the main
            // figures keep two.
            const double quantity = RoundHalfEven(PackageNumber(amount, jet::dbSingle) * share, 4);
            const pugi::xml_node shortName = FirstDescendant(vitamin, "shname");
            const int vitaminId =
                shortName
                    ? LookupId(database, QStringLiteral("select * from vitamin where shname = ?"),
                               {Text(shortName)})
                    : 0;
            if (!mapping) {
                FieldList fields{{QStringLiteral("idf"), normId}};
                if (amount) {
                    fields.emplace_back(QStringLiteral("kol"), quantity);
                }
                if (shortName) {
                    fields.emplace_back(QStringLiteral("id_vitamin"), vitaminId);
                }
                InsertRow(database, QStringLiteral("fnorms_vit"), fields, QStringLiteral("idfv"));
                continue;
            }
            // An update needs a vitamin id to find the stored row, so an entry whose id is 0, such
            // as one without shname, is passed over.
            if (vitaminId == 0) {
                continue;
            }
            const QString vitaminName = ShortNameOf(database, QStringLiteral("vitamin"),
                                                    QStringLiteral("shname"), vitaminId);
            jet::Recordset stored = database.OpenRecordset(
                QStringLiteral("select * from fnorms_vit where idf = ? and id_vitamin = ?"),
                {normId, vitaminId});
            // A vitamin the norm lacks is inserted; one it has is rewritten only if the amount
            // differs. The new amount is narrowed to float for that test because a
            // single-precision column returns 0.1 as about 0.10000000149, which would never equal
            // the double 0.1 and would log a change on every import.
            if (stored.EOF_()) {
                LogNorms(QStringLiteral("Новая физиологическая норма для типа: ") + typeName +
                         QStringLiteral(" витамин ") + vitaminName);
                InsertRow(database, QStringLiteral("fnorms_vit"),
                          {{QStringLiteral("kol"), quantity},
                           {QStringLiteral("id_vitamin"), vitaminId},
                           {QStringLiteral("idf"), normId}},
                          QStringLiteral("idfv"));
            } else if (stored.value(QStringLiteral("kol")).toDouble() !=
                       static_cast<float>(quantity)) {
                LogNorms(QStringLiteral("Изменена физиологическая норма для типа: ") + typeName +
                         QStringLiteral(" витамин ") + vitaminName);
                stored.Edit();
                stored.setValue(QStringLiteral("kol"), quantity);
                stored.Update();
            }
        }
    }
}

// Imports the lower and upper total dish volume per meal. No share is passed in, so the volumes
// are not reduced for the stay regime as the other norms are.
void ImportDishVolumes(jet::Database& database, const pugi::xml_node& list, int typeId,
                       const QString& typeName, bool mapping) {
    if (mapping) {
        LogNorms(
            kNormsLineEnd + kNormsLineEnd +
            QStringLiteral(
                "Редактирование справочника суммарные объемы блюд для типа довольствующихся ") +
            typeName + u':');
    }
    jet::Recordset layout =
        database.OpenRecordset(QStringLiteral("select * from sobblud where 1=0"));
    // The status column is optional in sobblud. Its presence is checked once here, and each later
    // read or write of it depends on this flag, since touching a column the table lacks would
    // fail.
    const bool hasStatus = layout.fieldIndex(QStringLiteral("status")) >= 0;
    for (const pugi::xml_node& entry : ChildElements(list)) {
        const pugi::xml_node lowerElement = FirstDescendant(entry, "objemmin");
        const pugi::xml_node upperElement = FirstDescendant(entry, "objemmax");
        const QString lowerText = Text(lowerElement);
        const QString upperText = Text(upperElement);
        const bool hasUpper = !upperText.isEmpty();
        const pugi::xml_node meal = FirstDescendant(entry, "ename");
        const int mealId =
            meal ? LookupId(database, QStringLiteral("select * from eating where ename = ?"),
                            {Text(meal)})
                 : 0;
        const double lower = PackageFigure(lowerElement, jet::dbSingle, FigureKind::Grams);
        const double upper = PackageFigure(upperElement, jet::dbSingle, FigureKind::Grams);
        if (!mapping) {
            FieldList fields{{QStringLiteral("id_type_eating"), typeId}};
            if (!lowerText.isEmpty()) {
                fields.emplace_back(QStringLiteral("objemMin"), lower);
            }
            if (hasUpper) {
                fields.emplace_back(QStringLiteral("objemMax"), upper);
            }
            if (hasStatus) {
                // status records whether the package gave an upper limit, so it is derived from
                // objemmax and not read from an element of its own.
                fields.emplace_back(QStringLiteral("status"), hasUpper);
            }
            if (meal) {
                fields.emplace_back(QStringLiteral("id_eating"), mealId);
            }
            InsertRow(database, QStringLiteral("sobblud"), fields, QStringLiteral("idSO"));
            continue;
        }
        const QString mealName =
            ShortNameOf(database, QStringLiteral("eating"), QStringLiteral("ename"), mealId);
        // A stored volume is identified by type and meal together, which is why the meal name has
        // to be resolved to an id first.
        jet::Recordset stored = database.OpenRecordset(
            QStringLiteral("select * from sobblud where id_type_eating = ? and id_eating = ?"),
            {typeId, mealId});
        if (stored.EOF_()) {
            LogNorms(QStringLiteral("Новый суммарный объем блюд для типа: ") + typeName +
                     QStringLiteral(" прием пищи ") + mealName);
            FieldList fields{{QStringLiteral("id_type_eating"), typeId},
                             {QStringLiteral("objemMin"), lower},
                             {QStringLiteral("id_eating"), mealId}};
            if (hasUpper) {
                fields.emplace_back(QStringLiteral("objemMax"), upper);
            }
            if (hasStatus) {
                fields.emplace_back(QStringLiteral("status"), hasUpper);
            }
            InsertRow(database, QStringLiteral("sobblud"), fields, QStringLiteral("idSO"));
            continue;
        }
        // The upper limit is compared only when the package has one. If the table holds 400 to 500
        // with status true and the package gives just 400, the status alone counts as a change: it
        // becomes false and objemMax stays 500. Volumes are narrowed to float as the vitamin
        // amounts are.
        const bool changed =
            stored.value(QStringLiteral("objemMin")).toDouble() != static_cast<float>(lower) ||
            (hasStatus && stored.value(QStringLiteral("status")).toBool() != hasUpper) ||
            (hasUpper &&
             stored.value(QStringLiteral("objemMax")).toDouble() != static_cast<float>(upper));
        if (changed) {
            LogNorms(QStringLiteral("Изменен суммарный объем блюд для типа: ") + typeName +
                     QStringLiteral(" прием пищи ") + mealName);
            stored.Edit();
            stored.setValue(QStringLiteral("objemMin"), lower);
            if (hasUpper) {
                stored.setValue(QStringLiteral("objemMax"), upper);
            }
            if (hasStatus) {
                stored.setValue(QStringLiteral("status"), hasUpper);
            }
            stored.Update();
        }
    }
}

// Gives the index of a group in NormGroupNames3, or 31 for a group it does not list.
// ImportProductNorms treats positions below 31 as known, so the two numbers must be changed
// together.
int GroupPosition(const QString& group) {
    const qsizetype position = NormGroupNames3().indexOf(group);
    return position < 0 ? 31 : static_cast<int>(position);
}

// Brings one product into a group that had no rows when the import reached it. The row is looked
// up by type and product without regard to group, so a product already stored under another group
// is moved to this one instead of being inserted twice.
void AddProductNorm(jet::Database& database, int typeId, const QString& group,
                    const pugi::xml_node& entry, double share, const QString& typeName) {
    const pugi::xml_node productName = FirstDescendant(entry, "pname");
    const int product =
        productName ? LookupId(database, QStringLiteral("select * from products where pname = ?"),
                               {Text(productName)})
                    : 0;
    const pugi::xml_node norm = FirstDescendant(entry, "norm");
    const double value = PackageNumber(norm, jet::dbSingle) * share;
    jet::Recordset stored = database.OpenRecordset(
        QStringLiteral("select * from norms where id_type_eating = ? and id_product = ?"),
        {typeId, product});
    if (!stored.EOF_()) {
        // Either a different group or a different norm triggers the rewrite; an identical row is
        // neither written nor logged. For example, a package norm of 50 with a share of 0.6 is
        // compared as 30.
        if (stored.value(QStringLiteral("gname")).toString() != group ||
            stored.value(QStringLiteral("norm")).toDouble() != static_cast<float>(value)) {
            stored.Edit();
            LogNorms(QStringLiteral("Изменена норма для типа: ") + typeName +
                     QStringLiteral(" в группе ") + group.toUpper() + QStringLiteral(" продукт ") +
                     ShortNameOf(database, QStringLiteral("products"), QStringLiteral("pname"),
                                 product));
            stored.setValue(QStringLiteral("gname"), group);
            // Without a norm element the group is still updated, but the stored norm stays as it
            // was.
            if (norm) {
                stored.setValue(QStringLiteral("norm"), value);
            }
            stored.Update();
        }
    } else if (product > 0) {
        FieldList fields{{QStringLiteral("id_type_eating"), typeId},
                         {QStringLiteral("gname"), group},
                         {QStringLiteral("id_product"), product}};
        if (norm) {
            fields.emplace_back(QStringLiteral("norm"), value);
        }
        InsertRow(database, QStringLiteral("norms"), fields);
        LogNorms(QStringLiteral("Добавлена норма для типа: ") + typeName +
                 QStringLiteral(" в группе ") + group.toUpper() + QStringLiteral(" продукт ") +
                 Text(productName).toUpper());
    }
}

// Without mapping, each entry becomes one norms row. With mapping, the work goes by group: a group
// the type already has gets one norm across all its stored products, and a group it lacks is
// filled product by product from the package.
void ImportProductNorms(jet::Database& database, const pugi::xml_node& list, int typeId,
                        const QString& typeName, double share, bool mapping) {
    if (!mapping) {
        for (const pugi::xml_node& entry : ChildElements(list)) {
            FieldList fields{{QStringLiteral("id_type_eating"), typeId}};
            if (const pugi::xml_node norm = FirstDescendant(entry, "norm")) {
                fields.emplace_back(QStringLiteral("norm"),
                                    PackageNumber(norm, jet::dbSingle) * share);
            }
            if (const pugi::xml_node group = FirstDescendant(entry, "gname")) {
                fields.emplace_back(QStringLiteral("gname"), Text(group));
            }
            if (const pugi::xml_node product = FirstDescendant(entry, "pname")) {
                fields.emplace_back(
                    QStringLiteral("id_product"),
                    LookupId(database, QStringLiteral("select * from products where pname = ?"),
                             {Text(product)}));
            }
            InsertRow(database, QStringLiteral("norms"), fields);
        }
        return;
    }
    LogNorms(kNormsLineEnd + kNormsLineEnd +
             QStringLiteral("Редактирование справочника суточные нормы типа довольствующихся ") +
             typeName + u':');
    // done holds the groups that need no more work, openGroup the new group now being filled, and
    // adding tells that one is open. Entries of a new group must stand together in the package:
    // for A, A, B, A the first two A entries are added, B closes A, and the last A is skipped.
    QStringList done;
    QString openGroup;
    bool adding = false;
    for (const pugi::xml_node& entry : ChildElements(list)) {
        const pugi::xml_node groupElement = FirstDescendant(entry, "gname");
        if (!groupElement) {
            continue;
        }
        const QString group = Text(groupElement);
        // Groups are compared as whole names, never as parts of one another.
        if (done.contains(group)) {
            continue;
        }
        // This test has to come before the query below. Once the first entry has been inserted the
        // group does have rows, and the second entry would otherwise overwrite their norms instead
        // of adding its own product.
        if (adding && group == openGroup) {
            AddProductNorm(database, typeId, group, entry, share, typeName);
            continue;
        }
        if (group != openGroup) {
            adding = false;
            if (!openGroup.isEmpty()) {
                done << openGroup;
                openGroup.clear();
            }
        }
        const int position = GroupPosition(group);
        // Returns an empty name past the end of a list, which covers both the position 31 of an
        // unknown group and a table shorter than NormGroupNames3.
        const auto nameAt = [](const QStringList& names, int at) {
            return at < names.size() ? names[at] : QString();
        };
        // The three name tables run in parallel, so one position gives the names the same group
        // may be stored under. Rows are matched by the names from the first two tables as well as
        // by the package's own name.
        jet::Recordset rows = database.OpenRecordset(
            QStringLiteral("select * from norms where id_type_eating = ? and "
                           "(gname = ? or gname = ? or gname = ? or gname = ?)"),
            {typeId, nameAt(NormGroupNames1(), position), nameAt(NormGroupNames2(), position),
             QString(), group});
        if (rows.EOF_()) {
            // A group new to the type: its first entry brings its product as the later ones do.
            openGroup = group;
            adding = true;
            AddProductNorm(database, typeId, group, entry, share, typeName);
            continue;
        }
        // The group is closed at its first entry, so that entry alone sets the norm. If it says 50
        // and the share is 0.6, each stored row of the group whose norm is not 30 is set to 30,
        // whatever its product.
        done << group;
        const pugi::xml_node norm = FirstDescendant(entry, "norm");
        const double value = PackageNumber(norm, jet::dbSingle) * share;
        // Rows of a group the name tables do not know keep their name.
        const QString newName = position < 31 ? NormGroupNames3()[position] : QString();
        for (; !rows.EOF_(); rows.MoveNext()) {
            // A row that already has this norm is left untouched, so its group name is not
            // rewritten either.
            if (rows.value(QStringLiteral("norm")).toDouble() == static_cast<float>(value)) {
                continue;
            }
            const int product = rows.value(QStringLiteral("id_product")).toInt();
            rows.Edit();
            if (!newName.isEmpty()) {
                rows.setValue(QStringLiteral("gname"), newName);
            }
            LogNorms(QStringLiteral("Изменена норма для типа: ") + typeName +
                     QStringLiteral(" в группе ") +
                     (newName.isEmpty() ? group : newName).toUpper() + QStringLiteral(" продукт ") +
                     ShortNameOf(database, QStringLiteral("products"), QStringLiteral("pname"),
                                 product));
            if (norm) {
                rows.setValue(QStringLiteral("norm"), value);
            }
            rows.Update();
        }
    }
    // Runs after the loop so that it removes the type's rows of this group whether they were
    // stored before or added from the package just now.
    database.Execute(QStringLiteral("DELETE FROM norms WHERE id_type_eating = ? AND gname = ?"),
                     {typeId, SausagesGroupName()});
    LogNorms(QStringLiteral("Удалена норма для типа: ") + typeName +
             QStringLiteral(" для группы КОЛБАСНЫЕ ИЗДЕЛИЯ"));
}

}  // namespace

// Entry point for the eater types of a package. Only direct children of root with the local name
// type_eating are taken, so a namespace prefix does not matter and other elements are passed over.
void ImportSanPinEaterTypes(jet::Database& database, const pugi::xml_node& root,
                            const SanPinOptions& options) {
    // The key set lives across the whole loop, and each short name is handed to it before that
    // type writes anything to the database.
    PackageKeys shortNames;
    for (const pugi::xml_node& child : ChildElements(root)) {
        if (LocalName(child) != QStringLiteral("type_eating")) {
            continue;
        }
        const pugi::xml_node shortName = FirstDescendant(child, "shname");
        shortNames.Add(shortName, Text(shortName));
        if (options.useMapping) {
            MapEaterType(database, child, options);
        } else {
            AddEaterType(database, child, options);
        }
    }
}

// Imports the norm lists of one existing type, for new and mapped types alike. Each list is
// optional, and a missing one leaves the matching table as it is.
void ImportEaterTypeNorms(jet::Database& database, const pugi::xml_node& typeElement, int typeId,
                          const SanPinOptions& options) {
    const QString typeName =
        ShortNameOf(database, QStringLiteral("type_eating"), QStringLiteral("shname"), typeId);
    // The share is a factor, so the percentage is divided by 100.0: 60 gives 0.6. Dividing by an
    // integer would cut it to 0 for anything below 100. Kept package values use 1.0 and pass
    // through unscaled.
    const double share =
        options.keepPackageValues ? 1.0 : PercentOfStay(options.stayRegime) / 100.0;
    if (const pugi::xml_node list = FirstDescendant(typeElement, "fnorms")) {
        ImportPhysiologicalNorms(database, list, typeId, typeName, share, options.useMapping);
    }
    if (const pugi::xml_node list = FirstDescendant(typeElement, "sobbluds")) {
        ImportDishVolumes(database, list, typeId, typeName, options.useMapping);
    }
    if (const pugi::xml_node list = FirstDescendant(typeElement, "normss")) {
        ImportProductNorms(database, list, typeId, typeName, share, options.useMapping);
    }
}

}  // namespace packages
