/*
 * Turns an XML recipe collection into database rows: eater types with their menu types, technology
 * cards with outputs, vitamins and composition lines, and menu plans when asked for.
 * ImportRecipeCollection runs these steps in one transaction, and ImportRecipeCardFile runs the
 * cards alone. The order matters, because later steps find earlier rows by name: card outputs need
 * eater types, a card needs its nested cards, and plans need cards and menu types. Related rows
 * such as products, units, groups and vitamins are looked up first and added when missing.
 * Nutrition of cards that bring none is computed after the last card is in.
 */
#include "packages/recipe_collection.h"

#include <vector>

#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/table_registry.h"
#include "packages/card_nesting.h"
#include "packages/collection_nutrition.h"
#include "packages/package_entities.h"
#include "packages/package_values.h"
#include "packages/recipe_elements.h"
#include "packages/table_rows.h"
#include "packages/xml_package.h"
#include "platform/jet/recordset.h"

namespace packages {

namespace {

// A technology card's number holds at most this many characters (its column's width).
constexpr int kCardNumberSize = 10;

// Stands in for a blank menu type name both in the search and in the insert, so that a later
// unnamed type can find the row added for an earlier one.
const QString kGeneralMenuType = QStringLiteral("Общее");

// The path is spelled from the entities root even though the search starts at an inner node, as in
// entities/recipe/orgocen for a recipe element.
QString PathText(const pugi::xml_node& start, const char* path) {
    return Text(FindElementByPath(start, QString::fromUtf8(path)));
}

// Sets the fields the table has; a column the schema lacks is passed over.
void KeepExisting(const jet::Recordset& layout, FieldList& fields) {
    std::erase_if(fields, [&](const auto& field) { return layout.fieldIndex(field.first) < 0; });
}

// Opens the table with a condition that matches no row, just to learn its columns, and drops the
// fields it lacks before inserting. Use it where the schema may lack some of the columns.
int InsertExisting(jet::Database& database, const QString& table, FieldList fields,
                   const QString& key = QStringLiteral("id")) {
    jet::Recordset layout =
        database.OpenRecordset(QStringLiteral("select * from [%1] where 1=0").arg(table));
    KeepExisting(layout, fields);
    return InsertRow(database, table, fields, key);
}

// A blank name gives 0 and adds nothing. Otherwise the result is the id of the row found, or of a
// new row that holds just this one field.
int FindOrAdd(jet::Database& database, const QString& table, const QString& field,
              const QString& name) {
    if (name.isEmpty()) {
        return 0;
    }
    const int id = LookupId(
        database, QStringLiteral("select * from [%1] where [%2] = ?").arg(table, field), {name});
    return id != 0 ? id : InsertRow(database, table, {{field, name}});
}

// Resolves the menu type of an eater type to an id, adding the type when it is not found. Without
// a tname element the result is 0; a blank tname means the general type, which gets fixed fields,
// while a named type takes its columns from the children of the element.
int MenuTypeOfEaters(jet::Database& database, const pugi::xml_node& menu, int stayRegime) {
    const pugi::xml_node nameElement =
        FindElementByPath(menu, QStringLiteral("entities/type_eating/type_menu/tname"));
    if (!nameElement) {
        return 0;
    }
    const QString readName = Text(nameElement);
    const bool general = readName.isEmpty();
    const QString name = general ? kGeneralMenuType : readName;
    const pugi::xml_node seasonElement =
        FindElementByPath(menu, QStringLiteral("entities/type_eating/type_menu/sezon"));
    const int season = static_cast<int>(PackageNumber(seasonElement, jet::dbLong, false));
    // The season takes part as a positive number or as 0: a sezon of 3 passes 3, a blank or absent
    // one passes 0.
    const int found = MenuTypeIdByName(database, name, seasonElement && season > 0 ? season : 0);
    if (found != 0) {
        return found;
    }
    jet::Recordset layout =
        database.OpenRecordset(QStringLiteral("select * from type_menu where 1=0"));
    FieldList fields;
    if (general) {
        fields = {{QStringLiteral("tname"), kGeneralMenuType}, {QStringLiteral("status"), 0}};
        // stayRegime is an index into NormPercents. A value outside the table leaves sumdolpotr
        // out instead of reading past the end.
        if (stayRegime >= 0 && stayRegime < static_cast<int>(NormPercents.size())) {
            fields.emplace_back(QStringLiteral("sumdolpotr"),
                                NormPercents[static_cast<std::size_t>(stayRegime)]);
        }
        if (seasonElement) {
            // A season element that is blank or zero is stored as 1, a sezon of 2 stays 2, and
            // without the element the column is left out.
            fields.emplace_back(QStringLiteral("sezon"), season == 0 ? 1 : season);
        }
    } else {
        // A child chooses a column only among the table's own, never its key.
        for (const pugi::xml_node& child : ChildElements(menu)) {
            const QString column = LocalName(child);
            // status_diet is passed over even where the table has such a column.
            if (column == QStringLiteral("status_diet") ||
                !IsFreeColumn(layout, column, {QStringLiteral("id")})) {
                continue;
            }
            const jet::Value value = ConvertForField(layout, layout.fieldIndex(column), child);
            // A value that converts to null is left out of the insert.
            if (!value.isNull()) {
                fields.emplace_back(column, value);
            }
        }
    }
    KeepExisting(layout, fields);
    return InsertRow(database, QStringLiteral("type_menu"), fields);
}

// A recipe waiting to be imported. The flag decides in which of the two passes of ImportRecipeList
// it is written.
struct RecipeEntry {
    pugi::xml_node recipe;
    bool hasNestedCard = false;
};

double IngredientNumber(const pugi::xml_node& ingredient, const char* name, jet::DataType type) {
    return PackageNumber(IngredientElement(ingredient, name), type);
}

// These names are columns of card_recipes. Any other element under a card's nutrition is taken for
// the short name of a vitamin, so a new nutrient column has to be listed here.
bool IsNutrient(const QString& name) {
    static const QStringList nutrients = {QStringLiteral("fat"), QStringLiteral("protein"),
                                          QStringLiteral("carbohyd"), QStringLiteral("calories")};
    return nutrients.contains(name);
}

// A missing vitamin is added with the short name as its full name too. The counted flag goes into
// ispCard of a new row only: true when a card's nutrition names the vitamin, false when an
// ingredient's product does. A vitamin already stored keeps its flag.
int VitaminId(jet::Database& database, const QString& shortName, bool counted) {
    const int id =
        LookupId(database, QStringLiteral("select * from vitamin where shname = ?"), {shortName});
    if (id != 0) {
        return id;
    }
    return InsertRow(database, QStringLiteral("vitamin"),
                     {{QStringLiteral("vname"), shortName},
                      {QStringLiteral("shname"), shortName},
                      {QStringLiteral("ispCard"), counted}});
}

// Adds the product of an ingredient, with its unit, group and vitamins, when no product has that
// name. Nested cards and comments have no product and are passed over. A product already stored
// keeps its figures, whatever the package says.
void CreateMissingProduct(jet::Database& database, const pugi::xml_node& ingredient) {
    if (IngredientFlag(ingredient, "isCard") || IngredientFlag(ingredient, "isComment")) {
        return;
    }
    const QString name = IngredientText(ingredient, "name");
    if (name.isEmpty() ||
        RowExists(database, QStringLiteral("select * from products where pname = ?"), {name})) {
        return;
    }
    const pugi::xml_node product =
        FindElementByPath(ingredient, QStringLiteral("entities/recipe/ingredient/product"));
    const auto part = [&](const char* partName) {
        return FindElementByPath(product, QStringLiteral("entities/recipe/ingredient/product/") +
                                              QString::fromLatin1(partName));
    };
    FieldList fields{{QStringLiteral("pname"), name}};
    const pugi::xml_node unit = part("ed_izmer");
    // The unit is read by position: child 0 is its name, child 1 its coefficient. The coefficient
    // is used just when the unit has to be added.
    const QString unitName = ChildText(unit, 0);
    if (!unitName.isEmpty()) {
        int unitId = LookupId(database, QStringLiteral("select * from ed_izmer where ename = ?"),
                              {unitName});
        if (unitId == 0) {
            unitId = InsertRow(
                database, QStringLiteral("ed_izmer"),
                {{QStringLiteral("ename"), unitName},
                 {QStringLiteral("koef"), PackageNumber(ChildAt(unit, 1), jet::dbSingle)}});
        }
        fields.emplace_back(QStringLiteral("id_ed_izmer"), unitId);
    }
    const int group = FindOrAdd(database, QStringLiteral("product_group"), QStringLiteral("pname"),
                                Text(part("product_group")));
    // A blank group name gives 0, and the column is then left out.
    if (group != 0) {
        fields.emplace_back(QStringLiteral("id_product_group"), group);
    }
    for (const char* decimal : {"fat", "protein", "carbohyd", "calories", "plpris", "procNe"}) {
        fields.emplace_back(QString::fromLatin1(decimal),
                            PackageNumber(part(decimal), jet::dbSingle));
    }
    // Read as whole numbers without taking a comma for a point, unlike the decimals above; a
    // fraction refuses the package.
    for (const char* whole : {"time_storage", "time_period", "rule_okr"}) {
        fields.emplace_back(QString::fromLatin1(whole),
                            static_cast<int>(PackageNumber(part(whole), jet::dbLong, false)));
    }
    const QString cipher = Text(part("schif"));
    // A blank schif is stored as one space rather than as an empty text.
    fields.emplace_back(QStringLiteral("schif"), cipher.isEmpty() ? QStringLiteral(" ") : cipher);
    const int productId = InsertExisting(database, QStringLiteral("products"), fields);
    // The product's elements that are not vitamins. Whatever else stands under the product becomes
    // a vitamin quantity, with the element name as the vitamin's short name, so a new product
    // field must be added here as well as above.
    static const QStringList ownParts = {
        QStringLiteral("fat"),      QStringLiteral("protein"),       QStringLiteral("carbohyd"),
        QStringLiteral("calories"), QStringLiteral("time_storage"),  QStringLiteral("time_period"),
        QStringLiteral("schif"),    QStringLiteral("plpris"),        QStringLiteral("rule_okr"),
        QStringLiteral("procNe"),   QStringLiteral("product_group"), QStringLiteral("ed_izmer")};
    for (const pugi::xml_node& child : ChildElements(product)) {
        const QString shortName = LocalName(child);
        if (ownParts.contains(shortName)) {
            continue;
        }
        InsertRow(database, QStringLiteral("vitamin_quantity"),
                  {{QStringLiteral("id_product"), productId},
                   {QStringLiteral("id_vitamin"), VitaminId(database, shortName, false)},
                   {QStringLiteral("quantity"), PackageNumber(child, jet::dbSingle)}});
    }
}

// Finds a card by name, narrowed by number and numrec when their flags are set. The flags are
// separate from the texts so that a caller can compare a number even when it is blank. Each added
// condition appends its value at once, which keeps the values in the order of the question marks:
// with both flags the query takes name, number, numrec.
int CardIdByName(jet::Database& database, const QString& name, const QString& number,
                 bool withNumber, const QString& numrec, bool withNumrec) {
    QString sql = QStringLiteral("select * from card_recipes where cname = ?");
    std::vector<jet::Value> parameters{name};
    if (withNumber) {
        sql += QStringLiteral(" and number = ?");
        parameters.emplace_back(number);
    }
    if (withNumrec) {
        sql += QStringLiteral(" and numrec = ?");
        parameters.emplace_back(numrec);
    }
    return LookupId(database, sql, parameters);
}

// The card id becomes the first parameter, so the first question mark of the query must be the one
// for id_card_recipes.
int LineOfCard(jet::Database& database, int cardId, const QString& sql,
               const std::vector<jet::Value>& parameters) {
    std::vector<jet::Value> all{cardId};
    all.insert(all.end(), parameters.begin(), parameters.end());
    return LookupId(database, sql, all);
}

// Writes one line of a card's composition. A comment or a variant points to its main line through
// id_MainCard, which is found among the lines of this card already written. The main ingredient
// therefore has to come earlier in the recipe; otherwise the link is 0. Products and nested cards
// must be in their tables before the call.
void WriteCompositionLine(jet::Database& database, const pugi::xml_node& ingredient, int cardId) {
    const bool isComment = IngredientFlag(ingredient, "isComment");
    bool isVariant = false;
    bool isCard = false;
    int product = 0;
    int mainLine = 0;
    const QString main = IngredientText(ingredient, "MainCard");
    // id_product holds a product id or a nested card id, depending on isCard. Product 7 and card 7
    // are both stored as 7, so the iscard condition keeps the two apart.
    const auto productLineOf = [&](const QString& productName, bool productLinesOnly) {
        return LineOfCard(
            database, cardId,
            QStringLiteral("select recipes.id as id from recipes, products where "
                           "recipes.id_product = products.id and recipes.id_card_recipes = ? "
                           "and products.pname = ?") +
                (productLinesOnly ? QStringLiteral(" and recipes.iscard = False") : QString()),
            {productName});
    };
    // The counterpart for a main line that is a nested card, with iscard = True to leave out a
    // product that has the same id.
    const auto cardLineOf = [&](int nestedCard, bool cardLinesOnly) {
        return LineOfCard(
            database, cardId,
            QStringLiteral("select * from recipes where id_card_recipes = ? and id_product = ?") +
                (cardLinesOnly ? QStringLiteral(" and iscard = True") : QString()),
            {nestedCard});
    };
    // A comment's main name is tried as a product first and then as a card by name alone, since
    // comments are not asked for a card number.
    if (isComment) {
        if (RowExists(database, QStringLiteral("select * from products where pname = ?"), {main})) {
            mainLine = productLineOf(main, false);
        } else if (!main.isEmpty()) {
            mainLine = cardLineOf(CardIdByName(database, main, {}, false, {}, false), false);
        }
    } else {
        isVariant = IngredientFlag(ingredient, "isVariant");
        if (isVariant) {
            const QString number = IngredientText(ingredient, "MainCard_Number");
            const QString numrec = IngredientText(ingredient, "MainCard_Numrec");
            // A main line with a number is a card, so products are tried just for a blank number.
            // When that finds no line, the search by card below still runs.
            if (number.isEmpty() &&
                RowExists(database, QStringLiteral("select * from products where pname = ?"),
                          {main})) {
                mainLine = productLineOf(main, true);
            }
            if (mainLine == 0 && !main.isEmpty()) {
                // The number is compared even when blank, numrec just when the package gives one.
                mainLine = cardLineOf(
                    CardIdByName(database, main, number, true, numrec, !numrec.isEmpty()), true);
            }
        }
        isCard = IngredientFlag(ingredient, "isCard");
        const QString name = IngredientText(ingredient, "name");
        if (isCard) {
            const QString number = IngredientText(ingredient, "Vloj_Number");
            const QString numrec = IngredientText(ingredient, "Vloj_Numrec");
            // numrec narrows the search only together with a number: a blank Vloj_Number with a
            // Vloj_Numrec of 5 is searched by name alone.
            product = CardIdByName(database, name, number, !number.isEmpty(), numrec,
                                   !number.isEmpty() && !numrec.isEmpty());
        } else {
            // CreateMissingProduct has run for the whole recipe by now, so a named product is
            // found here.
            product = LookupId(database, QStringLiteral("select * from products where pname = ?"),
                               {name});
        }
    }
    // A comment keeps 0 as its product and False for the variant and card flags.
    FieldList fields{{QStringLiteral("id_card_recipes"), cardId},
                     {QStringLiteral("isComment"), isComment},
                     {QStringLiteral("isVariant"), isVariant},
                     {QStringLiteral("isCard"), isCard},
                     {QStringLiteral("id_product"), product},
                     {QStringLiteral("id_MainCard"), mainLine},
                     {QStringLiteral("comment"), IngredientText(ingredient, "comment")}};
    for (const char* weight : {"brutto", "netto", "brutto2", "netto2"}) {
        fields.emplace_back(QString::fromLatin1(weight),
                            IngredientNumber(ingredient, weight, jet::dbSingle));
    }
    // Read for a whole-number column, so a fraction here refuses the package, while the weights
    // above may have one.
    fields.emplace_back(QStringLiteral("vih_kol"),
                        IngredientNumber(ingredient, "vih_kol", jet::dbLong));
    InsertExisting(database, QStringLiteral("recipes"), fields);
}

}  // namespace

// Gives the number of a season from its caption in brackets: its place in the list counted from 1,
// or 8 for any other text. "(летний)" stands at index 3 and gives 4. The result is compared with
// type_menu.sezon, so reordering the list would match other menu types.
int SeasonNumber(const QString& seasonText) {
    static const QStringList seasons = {
        QStringLiteral("(осенне-зимний)"), QStringLiteral("(весенне-летний)"),
        QStringLiteral("(весенний)"),      QStringLiteral("(летний)"),
        QStringLiteral("(зимний)"),        QStringLiteral("(осенний)"),
        QStringLiteral("(зимне-весенний)")};
    const qsizetype position = seasons.indexOf(seasonText);
    return position < 0 ? 8 : static_cast<int>(position) + 1;
}

// Adds the eater types of the package whose short name the table lacks; stored ones are left as
// they are. Must run before the cards, whose outputs refer to eater types by short name.
void ImportEaterTypes(jet::Database& database, const pugi::xml_node& root, int stayRegime) {
    jet::Recordset layout =
        database.OpenRecordset(QStringLiteral("select * from type_eating where 1=0"));
    PackageKeys shortNames;
    for (const pugi::xml_node& type : ChildElements(root)) {
        if (LocalName(type) != QStringLiteral("type_eating")) {
            continue;
        }
        FieldList fields;
        QString shortName;
        for (const pugi::xml_node& child : ChildElements(type)) {
            const QString name = LocalName(child);
            const QString text = Text(child);
            if (name == QStringLiteral("shname")) {
                // A short name given twice refuses the whole package, also when the type is stored
                // already.
                shortNames.Add(child, text);
                shortName = text;
                fields.emplace_back(name, text);
            } else if (name == QStringLiteral("ename")) {
                fields.emplace_back(name, text);
            } else if (name == QStringLiteral("status") || name == QStringLiteral("pes")) {
                fields.emplace_back(name, ReadFlag(text));
            } else if (name == QStringLiteral("kod") && !text.isEmpty()) {
                fields.emplace_back(name, text);
            } else if (name == QStringLiteral("type_menu")) {
                // The menu type is found or added while the children are read, before the test for
                // a stored eater type below.
                fields.emplace_back(QStringLiteral("id_type_menu"),
                                    MenuTypeOfEaters(database, child, stayRegime));
            }
        }
        if (RowExists(database, QStringLiteral("select * from type_eating where shname = ?"),
                      {shortName})) {
            continue;
        }
        KeepExisting(layout, fields);
        InsertRow(database, QStringLiteral("type_eating"), fields);
    }
}

// Writes one card and all that belongs to it and returns its id. The children are gathered first,
// because outputs and vitamins need the card's id and the card needs the ids of its meal type,
// culinary type and collection. Returns 0 without writing when there are no eater types, which
// tells ImportRecipeList to stop.
int ImportRecipeCard(jet::Database& database, const pugi::xml_node& recipe) {
    if (!RowExists(database, QStringLiteral("select * from type_eating"), {})) {
        ui::MsgBox(QStringLiteral("База данных будет создана без данных о технологических картах."),
                   ui::Icon::Warning);
        return 0;
    }
    QString name;
    QString number;
    QString numrec;
    QString category;
    QString culinary;
    pugi::xml_node author;
    // The amounts of one eater type, held until the card has an id. A type of 0 means no eater
    // type was found.
    struct Output {
        int type = 0;
        double output1 = 0, output2 = 0, output3 = 0;
    };
    std::vector<Output> outputs;
    for (const pugi::xml_node& child : ChildElements(recipe)) {
        const QString part = LocalName(child);
        if (part == QStringLiteral("name")) {
            name = PackageName(child);
        } else if (part == QStringLiteral("number")) {
            // A number longer than ten characters refuses the package; it is not cut, since nested
            // cards and plans find the card by it.
            number = PackageText(child, kCardNumberSize);
        } else if (part == QStringLiteral("numrec")) {
            numrec = Text(child);
        } else if (part == QStringLiteral("type")) {
            category = PackageName(child);
        } else if (part == QStringLiteral("sub-type")) {
            culinary = PackageName(child);
        } else if (part == QStringLiteral("author")) {
            author = child;
        } else if (part == QStringLiteral("weight")) {
            Output output;
            for (const pugi::xml_node& value : ChildElements(child)) {
                const QString field = LocalName(value);
                if (field == QStringLiteral("type")) {
                    output.type = LookupId(
                        database, QStringLiteral("select * from type_eating where shname = ?"),
                        {Text(value)});
                } else if (field == QStringLiteral("output1")) {
                    // Outputs are whole grams: a fraction, or a number outside the range for
                    // grams, refuses the package.
                    output.output1 = PackageFigure(value, jet::dbLong, FigureKind::Grams);
                } else if (field == QStringLiteral("output2")) {
                    output.output2 = PackageFigure(value, jet::dbLong, FigureKind::Grams);
                } else if (field == QStringLiteral("output3")) {
                    output.output3 = PackageFigure(value, jet::dbLong, FigureKind::Grams);
                }
            }
            outputs.push_back(output);
        }
    }
    // The collection is found by its short name, and made from both names when missing.
    int collection = 0;
    const QString shortName = Text(FirstDescendant(author, "namesh"));
    // Without a short name the card belongs to no collection, and 0 is stored.
    if (!shortName.isEmpty()) {
        collection = LookupId(database, QStringLiteral("select * from receptur where namesh = ?"),
                              {shortName});
        if (collection == 0) {
            collection =
                InsertRow(database, QStringLiteral("RECEPTUR"),
                          {{QStringLiteral("namev"), Text(FirstDescendant(author, "namev"))},
                           {QStringLiteral("namesh"), shortName}},
                          QStringLiteral("ID"));
        }
    }
    // Building this list may itself add a meal type or a culinary type through FindOrAdd. A blank
    // category or culinary type gives 0, and a blank number is stored as "б/н".
    FieldList card{
        {QStringLiteral("cname"), name},
        {QStringLiteral("id_type_meal"),
         FindOrAdd(database, QStringLiteral("type_meal"), QStringLiteral("tname"), category)},
        {QStringLiteral("id_type_culinary"),
         FindOrAdd(database, QStringLiteral("type_culinary"), QStringLiteral("cname"), culinary)},
        {QStringLiteral("Description"), PathText(recipe, "entities/recipe/instructions")},
        {QStringLiteral("number"), number.isEmpty() ? QStringLiteral("б/н") : number},
        {QStringLiteral("id_receptur"), collection},
    };
    // A blank evaluation is stored as one space, the same as a product's schif.
    const QString evaluation = PathText(recipe, "entities/recipe/orgocen");
    card.emplace_back(QStringLiteral("orgOc"),
                      evaluation.isEmpty() ? QStringLiteral(" ") : evaluation);
    // Left out when blank, so such a card is not given an empty numrec.
    if (!numrec.isEmpty()) {
        card.emplace_back(QStringLiteral("numrec"), numrec);
    }
    for (const char* zero : {"cost", "pr_fat", "pr_protein", "pr_carbohyd", "pr_call"}) {
        card.emplace_back(QString::fromLatin1(zero), 0);
    }
    const pugi::xml_node nutrition =
        FindElementByPath(recipe, QStringLiteral("entities/recipe/nutrition"));
    // Without a nutrition element the four nutrients start at 0. ImportRecipeList notes such a
    // card and has its nutrition computed at the end.
    if (!nutrition) {
        for (const char* nutrient : {"fat", "protein", "carbohyd", "calories"}) {
            card.emplace_back(QString::fromLatin1(nutrient), 0);
        }
    }
    // Vitamin rows point to the card, so the pairs of vitamin id and quantity wait here until the
    // card is inserted.
    std::vector<std::pair<int, double>> vitamins;
    for (const pugi::xml_node& child : ChildElements(nutrition)) {
        const QString part = LocalName(child);
        if (IsNutrient(part)) {
            card.emplace_back(part, PackageNumber(child, jet::dbSingle));
        } else {
            // Marks a vitamin that has to be added as counted, since a card's nutrition names it.
            vitamins.emplace_back(VitaminId(database, part, true),
                                  PackageNumber(child, jet::dbSingle));
        }
    }
    // From here on the rows refer to this id, so the card has to be inserted before them.
    const int cardId = InsertExisting(database, QStringLiteral("card_recipes"), card);
    for (const auto& [vitamin, quantity] : vitamins) {
        InsertRow(database, QStringLiteral("CARD_VITAMIN"),
                  {{QStringLiteral("id_card_recipes"), cardId},
                   {QStringLiteral("id_vitamin"), vitamin},
                   {QStringLiteral("kol"), quantity},
                   {QStringLiteral("kolpr"), 0}},
                  QStringLiteral("IDcv"));
    }
    for (const Output& output : outputs) {
        // The eater type of this output is not in the table, so there is nothing to attach the
        // amounts to.
        if (output.type < 1) {
            continue;
        }
        InsertRow(database, QStringLiteral("output"),
                  {{QStringLiteral("id_card_recipe"), cardId},
                   {QStringLiteral("id_type_eating"), output.type},
                   {QStringLiteral("output1"), output.output1},
                   {QStringLiteral("output2"), output.output2},
                   {QStringLiteral("output3"), output.output3}});
    }
    const std::vector<pugi::xml_node> parts = ChildElements(recipe);
    // The missing products of all ingredients are added before the first line is written, so that
    // a line can find its own product and its main one by name.
    for (const pugi::xml_node& ingredient : parts) {
        if (LocalName(ingredient) == QStringLiteral("ingredient")) {
            CreateMissingProduct(database, ingredient);
        }
    }
    for (const pugi::xml_node& ingredient : parts) {
        if (LocalName(ingredient) == QStringLiteral("ingredient")) {
            WriteCompositionLine(database, ingredient, cardId);
        }
    }
    return cardId;
}

// Picks the recipes out of the package and imports them in two passes, cards without nested cards
// first. A package without recipes is reported to the user but not refused, so the steps after
// this one still run.
void ImportRecipeList(jet::Database& database, const pugi::xml_node& root) {
    std::vector<RecipeEntry> entries;
    const std::vector<pugi::xml_node> children = ChildElements(root);
    // The first child names the collection and is never a recipe.
    for (std::size_t i = 1; i < children.size(); ++i) {
        if (LocalName(children[i]) != QStringLiteral("recipe")) {
            continue;
        }
        RecipeEntry entry{children[i]};
        bool named = false;
        for (const pugi::xml_node& part : ChildElements(children[i])) {
            if (LocalName(part) == QStringLiteral("name")) {
                named = true;
            } else if (LocalName(part) == QStringLiteral("ingredient") &&
                       IngredientFlag(part, "isCard")) {
                entry.hasNestedCard = true;
            }
        }
        // A recipe that has neither a name element nor a nested card is not taken for a card.
        if (named || entry.hasNestedCard) {
            entries.push_back(entry);
        }
    }
    if (entries.empty()) {
        ui::MsgBox(QStringLiteral("В файле нет данных о технологических картах. Заполнение "
                                  "технологических карт невозможно."),
                   ui::Icon::Information);
        CurrentMainWindowPort().SetStatusText(
            QStringLiteral("База данных будет создана без справочника технологических карт."));
        return;
    }
    std::vector<std::int32_t> withoutNutrition;
    // A composition line finds its nested card by name among the stored cards. If "Soup" comes
    // first in the file and contains the card "Broth", Broth is written in the first pass and Soup
    // in the second. Within a pass the order of the file is kept.
    for (const bool nestedPass : {false, true}) {
        for (const RecipeEntry& entry : entries) {
            if (entry.hasNestedCard != nestedPass) {
                continue;
            }
            const int cardId = ImportRecipeCard(database, entry.recipe);
            // No eater types are stored. That would hold for the remaining cards too, so one
            // message is enough and the list ends here.
            if (cardId == 0) {
                return;
            }
            // The card was stored with zero nutrients. Its figures are computed after both passes,
            // when its nested cards have theirs or are in this list too.
            if (!FindElementByPath(entry.recipe, QStringLiteral("entities/recipe/nutrition"))) {
                withoutNutrition.push_back(cardId);
            }
        }
    }
    // Every card is in now, so a card's nested cards are there to be expanded.
    ReportUncomputedCards(ComputeCardNutrition(database, withoutNutrition));
}

// Writes a plan_menu row for each plan row whose parts can be resolved. Children are taken in file
// order, and a day belongs to a menu type, so type_menu_Name has to come before day in the row.
void ImportCollectionPlans(jet::Database& database, const pugi::xml_node& root) {
    for (const pugi::xml_node& plans : ChildElements(root)) {
        if (LocalName(plans) != QStringLiteral("plans")) {
            continue;
        }
        for (const pugi::xml_node& row : ChildElements(plans)) {
            // Set to 0 anew for each row, so a part that is missing does not take its value from
            // the row before.
            int menuType = 0;
            int day = 0;
            int meal = 0;
            int category = 0;
            int card = 0;
            for (const pugi::xml_node& child : ChildElements(row)) {
                const QString part = LocalName(child);
                if (part == QStringLiteral("type_menu_Name")) {
                    const QString caption = Text(child);
                    // The marker has 7 characters, and the season starts one further, after a
                    // space. In "Детское Сезон: (летний)" it is found at 7, so the name is the
                    // first 7 characters, and the text from 15 on, "(летний)", gives season 4.
                    const qsizetype season = caption.indexOf(QStringLiteral(" Сезон:"));
                    if (season >= 0) {
                        menuType = LookupId(
                            database,
                            QStringLiteral("select * from type_menu where tname = ? and sezon = ?"),
                            {caption.left(season), SeasonNumber(caption.mid(season + 8))});
                    } else if (!caption.isEmpty()) {
                        menuType = LookupId(
                            database, QStringLiteral("select * from type_menu where tname = ?"),
                            {caption});
                    }
                } else if (part == QStringLiteral("day") && menuType != 0) {
                    // The first child of the day element holds its name; a blank one leaves the
                    // day unresolved.
                    const QString dayName = Text(
                        ChildElements(child).empty() ? pugi::xml_node() : ChildElements(child)[0]);
                    if (dayName.isEmpty()) {
                        continue;
                    }
                    day = LookupId(
                        database,
                        QStringLiteral("select * from days where dname = ? and id_type_menu = ?"),
                        {dayName, menuType});
                    // A day the menu type does not have yet is added, so later rows with the same
                    // name share it.
                    if (day == 0) {
                        day = InsertRow(database, QStringLiteral("days"),
                                        {{QStringLiteral("dname"), dayName},
                                         {QStringLiteral("id_type_menu"), menuType}});
                    }
                } else if (part == QStringLiteral("eating")) {
                    // The first child is the meal's name, the second its time. The time is used
                    // just for a meal that has to be added.
                    const std::vector<pugi::xml_node> parts = ChildElements(child);
                    const QString mealName = parts.empty() ? QString() : Text(parts[0]);
                    if (mealName.isEmpty()) {
                        continue;
                    }
                    meal =
                        LookupId(database, QStringLiteral("select * from eating where ename = ?"),
                                 {mealName});
                    if (meal == 0) {
                        FieldList fields{{QStringLiteral("ename"), mealName}};
                        if (parts.size() > 1 && !Text(parts[1]).isEmpty()) {
                            jet::Recordset layout = database.OpenRecordset(
                                QStringLiteral("select * from eating where 1=0"));
                            // The text is converted by the type of the time column, which is why
                            // the empty layout is opened.
                            fields.emplace_back(
                                QStringLiteral("time"),
                                ConvertForField(layout, layout.fieldIndex(QStringLiteral("time")),
                                                parts[1]));
                        }
                        meal = InsertRow(database, QStringLiteral("eating"), fields);
                    }
                } else if (part == QStringLiteral("type_meal")) {
                    const std::vector<pugi::xml_node> parts = ChildElements(child);
                    // A category is looked up but not added: an unknown one stays 0.
                    if (!parts.empty() && !Text(parts[0]).isEmpty()) {
                        category = LookupId(
                            database, QStringLiteral("select * from type_meal where tname = ?"),
                            {Text(parts[0])});
                    }
                } else if (part == QStringLiteral("cards")) {
                    const QString numrec = Text(FirstDescendant(child, "numrec"));
                    // The number is compared even when blank, numrec just when given, the same as
                    // for the main card of a variant.
                    card = CardIdByName(database, Text(FirstDescendant(child, "cname")),
                                        Text(FirstDescendant(child, "number")), true, numrec,
                                        !numrec.isEmpty());
                }
            }
            // A row of an unknown menu type, card or day writes nothing.
            if (menuType == 0 || card == 0 || day == 0 || (meal == 0 && category == 0)) {
                continue;
            }
            // Either the meal or the category may still be 0 here: a row with a category and no
            // meal is stored with id_eating 0.
            InsertRow(database, QStringLiteral("plan_menu"),
                      {{QStringLiteral("id_day"), day},
                       {QStringLiteral("id_eating"), meal},
                       {QStringLiteral("id_card_recipes"), card},
                       {QStringLiteral("id_type_meal"), category}});
        }
    }
}

// Looks for a plan row, not just for the plans element, so an empty plans element counts as no
// plans.
bool PackageHasPlans(const pugi::xml_node& root) {
    return static_cast<bool>(FindElementByPath(root, QStringLiteral("entities/plans/planStr")));
}

// Opens the file and fills the database in one transaction, so a refusal in any step undoes the
// steps before it. An unreadable package or a refused one gives false.
bool ImportRecipeCollection(jet::Database& database, const QString& path,
                            const CollectionOptions& options, const ProgressListener& progress) {
    pugi::xml_document document;
    const pugi::xml_node root = OpenPackageEntities(
        path, document, QStringLiteral("Не заполнены справочники технологических карт."));
    if (!root) {
        return false;
    }
    const bool filled = FillInOneTransaction(database, path, [&] {
        // The check comes before the first write, because cards are found by name and nested cards
        // are expanded later. The eater types follow, since card outputs refer to them, and the
        // plans come last, since they refer to cards and menu types.
        RefuseRepeatedOrCircularCards(root);
        ImportEaterTypes(database, root, options.stayRegime);
        ImportRecipeList(database, root);
        if (options.fillPlans) {
            ImportCollectionPlans(database, root);
        }
    });
    if (!filled) {
        return false;
    }
    // Three steps after the transaction, whether or not the plans were asked for; a refused
    // package moves the progress by none.
    for (int i = 0; i < 3; ++i) {
        AdvanceFillProgress(progress);
    }
    return true;
}

// Imports the cards alone, without eater types or plans. The database must have eater types
// already; otherwise ImportRecipeCard warns and no card is written.
bool ImportRecipeCardFile(jet::Database& database, const QString& path) {
    pugi::xml_document document;
    const pugi::xml_node root = OpenPackageEntities(
        path, document, QStringLiteral("Технологические карты не импортированы."));
    if (!root) {
        return false;
    }
    return FillInOneTransaction(database, path, [&] {
        RefuseRepeatedOrCircularCards(root);
        ImportRecipeList(database, root);
    });
}

}  // namespace packages
