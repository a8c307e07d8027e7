/*
 * Builds the rows a record card is made of, by mode: the caption, the control, the column behind
 * it and the rules for what is typed. BuildFieldLayout picks the layout in one switch, where short
 * tables stand in place and longer or shared ones come from the helpers above it; several of these
 * query the database for the currency, the vitamins or the stored record. Each call returns a
 * fresh layout and nothing is kept between calls. Rows that other code must find carry a role, so
 * they can be looked up wherever they stand.
 */
#include "recordcard/field_layout.h"

#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/skipped_error.h"
#include "common/text_sizes.h"

namespace {

using K = ControlKind;

// Keeps the tables below to one short call per row. `locked` is written as 0 or 1 and becomes a
// bool, the role defaults to Plain, and the vitamin id and the figure kind start at their zero
// values; Holding or VitaminRows sets those two where a row needs them. The order of the values
// must follow the members of FieldRow, since they are matched by position.
FieldRow R(const QString& caption, int width, K kind, const QString& column, int size, int locked,
           int number, int required, FieldRole role = FieldRole::Plain) {
    return FieldRow{caption, width, kind, column, size, locked != 0, number, required, 0, role, {}};
}

// The row with the range of `kind` kept on its figure.
FieldRow Holding(FigureKind kind, FieldRow row) {
    // The row comes in by value, so a call can wrap R directly inside an initialiser list.
    row.figure = kind;
    return row;
}

// Gives `role` to the rows from `first` on.
std::vector<FieldRow> WithRoleFrom(std::vector<FieldRow> rows, std::size_t first, FieldRole role) {
    // This overwrites a role a row already has, so rows that need a role of their own must stand
    // before `first`. A `first` at or past the end changes nothing.
    for (std::size_t i = first; i < rows.size(); ++i) {
        rows[i].role = role;
    }
    return rows;
}

// One row per vitamin in the order of the vitamin table; `onCardsOnly` keeps those marked
// ispCard.
std::vector<FieldRow> VitaminRows(jet::Database& database, bool onCardsOnly) {
    // Declared outside the try block so that an error partway through the reading still leaves the
    // rows collected up to then for the caller.
    std::vector<FieldRow> rows;
    try {
        jet::Recordset rs = database.OpenRecordset(
            onCardsOnly ? QStringLiteral("select * from vitamin where ispCard=true;")
                        : QStringLiteral("select * from vitamin ;"));
        for (; !rs.EOF_(); rs.MoveNext()) {
            const QString name = rs.value(QStringLiteral("shname")).toString();
            // The column is the short name behind a "$", for example "$B1" for a vitamin with the
            // short name B1, which keeps it apart from the plain column names of the other rows.
            // The vitamin id set next ties the row to its stored amount, so two vitamins with
            // equal short names still differ.
            FieldRow row = R(name, 1, K::Text, QStringLiteral("$") + name, 0, 0, 2, 0,
                             FieldRole::VitaminAmount);
            row.vitaminId = rs.value(QStringLiteral("id")).toInt();
            row.figure = FigureKind::Grams;  // milligrams per 100 g or per day
            rows.push_back(row);
        }
    } catch (const jet::Error& error) {
        // Without the vitamin list the layout ends with its heading.
        LogSkippedError(error);
    }
    return rows;
}

QString Number(std::int32_t value) {
    return QString::number(value);
}

// The goods line shared by orders, receipts and stock lots. An order returns early with six rows;
// the other two modes use the twelve-row table at the end and differ there only in the caption of
// the unit. A change to that second table therefore reaches both receipts and stock.
std::vector<FieldRow> StoreRows(jet::Database& database, int mode) {
    // Looked up once and used in three captions, so price, sum and sum with VAT name the same
    // currency on one card.
    const QString currency = MainCurrencyShortName(database);
    const QString price = QStringLiteral("Цена, ") + currency;
    const QString sum = QStringLiteral("Сумма, ") + currency;
    const QString sumVat = QStringLiteral("Сумма с НДС, ") + currency;
    // In an order the sum is locked and not required, while quantity and price are typed. Receipts
    // and stock lots differ: there the sum is an open, required row.
    if (mode == ref_mode::Orders) {
        return {
            R("Продукт", 2, K::List, "id_product", 7, 0, 0, 1, FieldRole::Product),
            R("Ед.изм.", 2, K::List, "id_ed_izmer", 3, 0, 0, 1, FieldRole::Unit),
            Holding(FigureKind::Amount,
                    R("Количество", 2, K::Text, "quantity", 0, 0, 2, 1, FieldRole::Quantity)),
            Holding(FigureKind::Price, R(price, 2, K::Text, "cost", 0, 0, 2, 1, FieldRole::Price)),
            R(sum, 2, K::Text, "sum", 0, 1, 0, 0, FieldRole::LineSum),
            R("Склад", 2, K::List, "IDSS", 26, 0, 0, 1, FieldRole::Store),
        };
    }
    // Quantity, price and sum are all open here, and the locked row is the sum with VAT. Their
    // four roles let handlers reach each of them without relying on its position. The realisation
    // date is required, the production date is not.
    return {
        R("Продукт", 2, K::List, "id_product", 7, 0, 0, 1, FieldRole::Product),
        R(mode == ref_mode::Receipts ? QStringLiteral("Ед.изм. (фасовка)")
                                     : QStringLiteral("Ед.изм."),
          2, K::List, "id_ed_izmer", 3, 0, 0, 1, FieldRole::Unit),
        Holding(FigureKind::Amount,
                R("Количество", 2, K::Text, "quantity", 0, 0, 2, 1, FieldRole::Quantity)),
        Holding(FigureKind::Price, R(price, 2, K::Text, "cost", 0, 0, 2, 1, FieldRole::Price)),
        R(sum, 2, K::Text, "sum", 0, 0, 2, 1, FieldRole::LineSum),
        R(sumVat, 2, K::Text, "sum_NDS", 0, 1, 0, 0, FieldRole::SumWithVat),
        R("Температура хранения, °C", 2, K::Text, "temphr", 0, 0, 2, 0),
        R("Дата выработки", 2, K::Date, "date_izg", 0, 0, 0, 0),
        R("Реализовать до", 2, K::Date, "date_realization", 0, 0, 0, 1),
        R("Изготовитель", 2, K::Text, "izg", 0, 0, 0, 0),
        R("Номер документа о безопасности", 2, K::Text, "nom_sert", 0, 0, 0, 0),
        R("Склад", 2, K::List, "IDSS", 26, 0, 0, 1, FieldRole::Store),
    };
}

// Expenses and write-offs take goods from a lot, so the first row is kept in id_storage under the
// role Lot, not in id_product as on the other goods lines. Unit and store are locked text rows
// here instead of lists. The fourth row is the type of eaters for expenses; with another mode it
// is the free-text reason.
std::vector<FieldRow> StockLineRows(int mode) {
    return {
        R("Продукт", 2, K::List, "id_storage", 15, 0, 0, 1, FieldRole::Lot),
        R("Ед.изм.", 2, K::Text, "", 0, 1, 0, 0, FieldRole::Unit),
        Holding(FigureKind::Amount,
                R("Количество", 2, K::Text, "quantity", 0, 0, 2, 1, FieldRole::Quantity)),
        mode == ref_mode::Expenses ? R("Тип довольствующихся", 2, K::List, "id_type_eating", 18, 0,
                                       0, 1, FieldRole::EaterType)
                                   : R("Причина", 2, K::Text, "why", 255, 0, 0, 0),
        R("Склад", 2, K::Text, "IDSS", 50, 1, 0, 0, FieldRole::Store),
    };
}

// The first four rows serve both print dialogs. With `full` six more follow, ten in all, for the
// calculation basis and the nested dishes. The checks are told apart by role, since most of them
// have no column name.
std::vector<FieldRow> PrintRows(bool full) {
    std::vector<FieldRow> rows = {
        R("Печатать:", 1, K::Heading, "", 0, 0, 0, 0),
        R("выбранные технологические карты", 1, K::Check, "", 0, 0, 0, 0,
          FieldRole::PrintChosenCards),
        R("карты выбранной категории блюд", 0, K::Check, "", 0, 0, 0, 0,
          FieldRole::PrintCategoryCards),
        R("все технологические карты", 1, K::Check, "", 0, 0, 0, 0, FieldRole::PrintAllCards),
    };
    // The short form, used for the requirement print parameters, ends before this point, so code
    // looking for these roles must allow for their absence there.
    if (full) {
        rows.push_back(R("Рассчитывать:", 1, K::Heading, "", 0, 0, 0, 0));
        rows.push_back(
            R("на 100 грамм выхода", 1, K::Check, "", 0, 0, 0, 0, FieldRole::PerHundredGrams));
        rows.push_back(R("на выходы типов довольствующихся", 1, K::Check, "", 0, 0, 0, 0,
                         FieldRole::PerEaterOutputs));
        rows.push_back(R("Дополнительно:", 1, K::Heading, "", 0, 0, 0, 0));
        rows.push_back(R("включать рецептуры вложенных блюд", 1, K::Check, "vloj", 0, 0, 0, 0,
                         FieldRole::NestedRecipes));
        rows.push_back(R("печатать общий расход продуктов на блюдо с учетом вложенных блюд", 1,
                         K::Check, "genVloj", 0, 0, 0, 0, FieldRole::NestedTotal));
    }
    return rows;
}

// Seven fixed rows, then a heading and three name rows for each of the six people, 31 rows in all.
// The rows carry no special role, so a row is known by its column or its position.
std::vector<FieldRow> OrganisationRows() {
    std::vector<FieldRow> rows = {
        R("Наименование и местонахождение организации:", 0, K::Heading, "", 0, 0, 0, 0),
        R("", 2, K::LongText, "Naim", 0, 0, 0, 0),
        R("Структурное подразделение", 2, K::Text, "struktur", 255, 0, 0, 0),
        R("ОКПО", 2, K::Text, "okpo", 10, 0, 0, 0),
        R("ИНН", 2, K::Text, "inn", 10, 0, 1, 0),
        R("Время пребывания/режим питания:", 0, K::Heading, "", 0, 0, 0, 0),
        R("", 2, K::Text, "tupe_dou", 0, 1, 0, 0),
    };
    // Each suffix completes three column names: "Dir" gives FamDir, ImDir and OtchDir. Another
    // person needs one entry here and the three matching columns in the table the card is stored
    // in.
    const struct {
        const char* heading;
        const char* suffix;
    } people[] = {{"Руководитель:", "Dir"}, {"Ответственный исполнитель:", "Mat"},
                  {"Бухгалтер:", "B"},      {"Мед.сестра:", "MS"},
                  {"Кладовщик:", "K"},      {"Повар:", "P"}};
    for (const auto& person : people) {
        // The table holds plain char pointers, which QStringLiteral cannot take, so the text is
        // decoded from UTF-8 at run time.
        const QString suffix = QString::fromUtf8(person.suffix);
        rows.push_back(R(QString::fromUtf8(person.heading), 0, K::Heading, "", 0, 0, 0, 0));
        rows.push_back(R("Фамилия", 2, K::Text, QStringLiteral("Fam") + suffix, 100, 0, 0, 0));
        rows.push_back(R("Имя", 2, K::Text, QStringLiteral("Im") + suffix, 100, 0, 0, 0));
        rows.push_back(R("Отчество", 2, K::Text, QStringLiteral("Otch") + suffix, 100, 0, 0, 0));
    }
    return rows;
}

// The composition, the losses and the assessment below the general information take 0 on a
// new card.
std::vector<FieldRow> TechnologyCardRows(jet::Database& database) {
    // The 8 passed at the end is the index of the composition heading: the general heading and its
    // seven fields take 0 to 7. A row added to or removed from that first group must move this
    // number too, or the price would get the composition role or the heading would lose it. From
    // index 8 on each row gets the role, headings and the assessment text included, so a role
    // written into those rows would be lost.
    return WithRoleFrom(
        {
            R("Общая информация:", 2, K::Heading, "", 0, 0, 0, 0),
            R("Категория блюда", 2, K::List, "id_type_meal", 0, 0, 0, 1, FieldRole::DishCategory),
            R("Номер", 2, K::Text, "number", 10, 0, 0, 1, FieldRole::CardNumber),
            R("Наименование", 2, K::Text, "cname", 255, 0, 0, 2, FieldRole::DishName),
            R("Технология приготовления", 2, K::LongText, "description", 0, 0, 0, 0),
            R("Вид обработки", 2, K::List, "id_type_culinary", 4, 0, 0, 1),
            R("Сборник рецептур", 2, K::List, "id_receptur", 38, 0, 0, 1,
              FieldRole::RecipeCollection),
            Holding(FigureKind::Price, R(QStringLiteral("Цена, ") + MainCurrencyShortName(database),
                                         2, K::Text, "cost", 0, 0, 0, 0)),
            R("Химический состав:", 2, K::Heading, "", 0, 0, 0, 0),
            Holding(FigureKind::Grams, R("Белки на 100г, г", 2, K::Text, "protein", 0, 0, 2, 1)),
            Holding(FigureKind::Grams, R("Жиры на 100г, г", 2, K::Text, "fat", 0, 0, 2, 1)),
            Holding(FigureKind::Grams,
                    R("Углеводы на 100г, г", 2, K::Text, "carbohyd", 0, 0, 2, 1)),
            R("Калорийность на 100г, ккал", 2, K::Text, "calories", 0, 0, 2, 1),
            Holding(FigureKind::Grams, R("Ca на 100г, мг", 2, K::Text, "ca", 0, 0, 2, 0)),
            Holding(FigureKind::Grams, R("Fe на 100г, мг", 2, K::Text, "fe", 0, 0, 2, 0)),
            Holding(FigureKind::Grams, R("B1 на 100г, мг", 2, K::Text, "b1", 0, 0, 2, 0)),
            Holding(FigureKind::Grams, R("B2 на 100г, мг", 2, K::Text, "b2", 0, 0, 2, 0)),
            Holding(FigureKind::Grams, R("C на 100г, мг", 2, K::Text, "c", 0, 0, 2, 0)),
            R("Потери:", 2, K::Heading, "", 0, 0, 2, 0),
            Holding(FigureKind::Percent, R("Белки,%", 2, K::Text, "pr_protein", 0, 0, 2, 0)),
            Holding(FigureKind::Percent, R("Жиры,%", 2, K::Text, "pr_fat", 0, 0, 2, 0)),
            Holding(FigureKind::Percent, R("Углеводы,%", 2, K::Text, "pr_carbohyd", 0, 0, 2, 0)),
            // The energy loss of a card is pr_calories, the column its nutrition calculation reads.
            Holding(FigureKind::Percent,
                    R("Калорийность,%", 2, K::Text, "pr_calories", 0, 0, 2, 0)),
            Holding(FigureKind::Percent, R("Ca,%", 2, K::Text, "pr_ca", 0, 0, 2, 0)),
            Holding(FigureKind::Percent, R("Fe,%", 2, K::Text, "pr_fe", 0, 0, 2, 0)),
            Holding(FigureKind::Percent, R("B1,%", 2, K::Text, "pr_b1", 0, 0, 2, 0)),
            Holding(FigureKind::Percent, R("B2,%", 2, K::Text, "pr_b2", 0, 0, 2, 0)),
            Holding(FigureKind::Percent, R("С,%", 2, K::Text, "pr_c", 0, 0, 2, 0)),  // Cyrillic С
            R("Органолептическая оценка:", 2, K::Heading, "", 0, 0, 0, 0),
            R("", 2, K::LongText, "orgOc", 0, 0, 0, 0),
        },
        8, FieldRole::CardComposition);
}

std::vector<FieldRow> ProductRows(jet::Database& database) {
    // The fixed part of a product card, ending with the heading under which the vitamin rows
    // follow. Protein, fat and carbohydrates keep the range for grams, while the energy row is
    // written without a range kind. The currency goes into the middle of the planned price's
    // caption, before the words for the unit of measure.
    std::vector<FieldRow> rows = {
        R("Группа продуктов", 2, K::List, "id_product_group", 2, 0, 0, 1, FieldRole::ProductGroup),
        R("Наименование", 2, K::Text, "pname", kProductNameLength, 0, 0, 2),
        R("Ед.изм.", 2, K::List, "id_ed_izmer", 3, 0, 0, 1, FieldRole::Unit),
        R("Шифр продукта", 2, K::Text, "schif", 0, 0, 2, 0),
        Holding(FigureKind::Grams, R("Белки, г", 2, K::Text, "protein", 0, 0, 2, 0)),
        Holding(FigureKind::Grams, R("Жиры, г", 2, K::Text, "fat", 0, 0, 2, 0)),
        Holding(FigureKind::Grams, R("Углеводы, г", 2, K::Text, "carbohyd", 0, 0, 2, 0)),
        R("Калорийность, ккал", 2, K::Text, "calories", 0, 0, 2, 0),
        R("Срок хранения", 2, K::Text, "time_storage", 0, 0, 1, 1),
        R("Период срока хранения", 2, K::List, "time_period", 5, 0, 0, 1, FieldRole::StoragePeriod),
        R("Округлять до", 2, K::List, "rule_okr", 25, 0, 0, 1, FieldRole::Rounding),
        Holding(FigureKind::Percent, R("% несъедобной части", 2, K::Text, "procNe", 0, 0, 2, 0)),
        Holding(FigureKind::Price,
                R(QStringLiteral("Плановая цена, ") + MainCurrencyShortName(database) +
                      QStringLiteral(", на ед. измер."),
                  2, K::Text, "plpris", 0, 0, 2, 0)),
        R("Витамины и минералы:", 2, K::Heading, "", 0, 0, 2, 0),
    };
    // False asks for the whole vitamin table, so a product can hold amounts of vitamins that are
    // not marked ispCard. The number of rows on the card thus depends on the database.
    for (const FieldRow& row : VitaminRows(database, false)) {
        rows.push_back(row);
    }
    return rows;
}

std::vector<FieldRow> NormRows(jet::Database& database) {
    // The daily needs of one type of eaters. The nutrient columns have a leading n, such as
    // nprotein, where the product and technology cards use protein. As on the product card, the
    // energy row has no range kind.
    std::vector<FieldRow> rows = {
        R("Тип довольствующихся", 2, K::List, "id_type_eating", 18, 0, 0, 2, FieldRole::EaterType),
        R("Пищевая ценность:", 2, K::Heading, "", 0, 0, 0, 0),
        Holding(FigureKind::Grams, R("Белки, г", 2, K::Text, "nprotein", 15, 0, 0, 1)),
        Holding(FigureKind::Grams, R("Жиры, г", 2, K::Text, "nfat", 15, 0, 2, 1)),
        Holding(FigureKind::Grams, R("Углеводы, г", 2, K::Text, "ncarbohyd", 15, 0, 2, 1)),
        R("Калорийность, ккал", 2, K::Text, "ncalories", 15, 0, 2, 1),
        R("Витамины и минералы:", 2, K::Heading, "", 0, 0, 2, 0),
    };
    // True limits the rows to vitamins marked ispCard, unlike the product card, so clearing that
    // mark removes the vitamin's row from this card.
    for (const FieldRow& row : VitaminRows(database, true)) {
        rows.push_back(row);
    }
    return rows;
}

// Lays out a line of a recipe, which can be a product, a nested dish or a comment. It first reads
// which of these the stored line is, then sets up the rows in the product form, and last lets
// ApplyRecipeLineKind turn them into the right form.
void RecipeLine(jet::Database& database, const LayoutContext& context, FieldLayout& layout) {
    // The comment and nested-dish flags leave with the layout for the caller, while the variant
    // flag serves just the required mark of the main line, so it stays local.
    bool variant = false;
    // An id of 0 has no stored line to ask about, so no flag is read and the line is laid out with
    // the layout's initial flags and as no variant.
    if (context.recordId != 0) {
        const QString id = Number(context.recordId);
        layout.recipeLineIsComment =
            LookupValue(database, QStringLiteral(" select isComment from recipes where id= ") + id,
                        QStringLiteral("isComment"))
                .toBool();
        layout.recipeLineIsCard =
            LookupValue(database, QStringLiteral(" select isCard from recipes where id= ") + id,
                        QStringLiteral("isCard"))
                .toBool();
        // Compared with -1, the number Jet uses for true, where the two flags above are converted
        // by toBool.
        variant = LookupValue(
                      database,
                      QStringLiteral("select * from recipes where id=") + id + QStringLiteral(";"),
                      QStringLiteral("isvariant"))
                      .toInt() == -1;
    }
    // The item row stands here as a product list, the starting form. It has the role FreeText, not
    // Product, because the same row also serves for a nested dish or a comment, and
    // ApplyRecipeLineKind looks for it under that role.
    layout.rows = {
        Holding(FigureKind::Grams, R("Введите вес блюда для пересчета весов продуктов", 2, K::Text,
                                     "vih_kol", 20, 0, 1, 1, FieldRole::DishWeight)),
        R("Блюдо", 2, K::List, "id_card_recipes", 10, 0, 0, 1, FieldRole::Dish),
        R("Вложить блюдо", 2, K::Check, "isCard", 0, 0, 0, 1, FieldRole::NestedDish),
        R("Продукт", 2, K::List, "id_product", 7, 0, 0, 1, FieldRole::FreeText),
        Holding(FigureKind::Grams,
                R("Брутто", 2, K::Text, "brutto", 50, 0, 2, 1, FieldRole::GrossWeight)),
        Holding(FigureKind::Grams,
                R("Нетто", 2, K::Text, "netto", 50, 0, 2, 1, FieldRole::NetWeight)),
        R("Вариант", 2, K::Check, "isVariant", 0, 0, 0, 0, FieldRole::VariantLine),
        R("Комментарий", 2, K::Check, "isComment", 0, 0, 0, 0, FieldRole::CommentLine),
        R("Основной продукт/блюдо", 2, K::List, "id_MainCard", 23, 0, 0, 0, FieldRole::MainLine),
    };
    // Must come after the table is assigned, since it edits these rows in place and finds them by
    // their roles. With an empty table it would return without doing anything.
    ApplyRecipeLineKind(layout.rows, layout.recipeLineIsComment, layout.recipeLineIsCard, variant);
}

// Gross and net quantities of one product in a menu requirement, each as an amount per eater and a
// total. The columns come in the order k, kv, n, nv, the same order in which the card state keeps
// its shares for the types of eaters.
void MenuRequirementQuantities(jet::Database& database, const LayoutContext& context,
                               FieldLayout& layout) {
    // The name of the product's own unit, found by joining the product to its unit. It is needed
    // before the rows are built because it is part of both total captions.
    const QString unit =
        LookupValue(database,
                    QStringLiteral("select * from products,ed_izmer where products.id=") +
                        Number(context.reqProductId) +
                        QStringLiteral(" and products.id_ed_izmer=ed_izmer.id; "),
                    QStringLiteral("ename"))
            .toString();
    const QString total = QStringLiteral("Общее кол-во (") + unit + QStringLiteral(")");
    // Amounts per eater are in grams whatever the product's unit is, so these two rows keep the
    // range for grams. The totals are in the unit named in their caption and get no range kind
    // here. Both pairs have the same captions, so a search by caption cannot tell gross from net;
    // the roles can.
    layout.rows = {
        R("Брутто", 2, K::Heading, "", 0, 0, 0, 0),
        Holding(FigureKind::Grams,
                R("Кол-во на 1 (г.)", 2, K::Text, "k", 100, 0, 2, 0, FieldRole::GrossPerEater)),
        R(total, 2, K::Text, "kv", 100, 0, 2, 0, FieldRole::GrossTotal),
        R("Нетто", 2, K::Heading, "", 0, 0, 0, 0),
        Holding(FigureKind::Grams,
                R("Кол-во на 1 (г.)", 2, K::Text, "n", 100, 0, 2, 0, FieldRole::NetPerEater)),
        R(total, 2, K::Text, "nv", 100, 0, 2, 0, FieldRole::NetTotal),
    };
}

}  // namespace

// Switches a recipe line between product, nested dish and comment by rewriting four existing rows.
// It sets each affected value in both directions, so it can run again whenever a flag changes, and
// going back to a product restores the product's values. No row is added, removed or moved, so row
// positions held elsewhere stay valid.
void ApplyRecipeLineKind(std::vector<FieldRow>& rows, bool isComment, bool isCard, bool isVariant) {
    // The pointer refers into `rows` and holds only as long as the vector is not resized, which
    // this function never does.
    const auto at = [&rows](FieldRole role) -> FieldRow* {
        const std::optional<int> i = FieldWithRole(rows, role);
        return i ? &rows[static_cast<std::size_t>(*i)] : nullptr;
    };
    FieldRow* item = at(FieldRole::FreeText);
    FieldRow* gross = at(FieldRole::GrossWeight);
    FieldRow* net = at(FieldRole::NetWeight);
    FieldRow* main = at(FieldRole::MainLine);
    // All four rows are looked up before the first change, so a layout lacking one of them is left
    // wholly untouched instead of half converted.
    if (item == nullptr || gross == nullptr || net == nullptr || main == nullptr) {
        return;
    }
    FieldRow& line = *item;
    // A comment wins over a nested dish: with both flags set, the line becomes a comment. The
    // control stays a list in all three forms; what changes is the caption, the column and the
    // list number kept in `size`.
    if (isComment) {
        line.caption = QStringLiteral("Комментарий");
        line.column = QStringLiteral("comment");
        line.size = 24;
    } else {
        // A nested dish is stored in id_product just like a product, so the column alone does not
        // say which of the two an id means; the isCard flag of the line does. The list number
        // differs, 28 for dishes and 7 for products.
        line.caption = isCard ? QStringLiteral("Вложенное блюдо") : QStringLiteral("Продукт");
        line.column = QStringLiteral("id_product");
        line.size = isCard ? 28 : 7;
    }
    // Gross weight is demanded and read as a number for a product line alone. For a nested dish it
    // is optional while net weight stays required, and for a comment neither weight is required.
    const bool product = !isComment && !isCard;
    gross->required = product ? 1 : 0;
    gross->numberKind = product ? 2 : 0;
    net->required = isComment ? 0 : 1;
    // A variant has to name the main line it belongs to, and a comment has to name one as well.
    // For an ordinary product or nested dish the row may stay empty.
    main->required = (isVariant || isComment) ? 1 : 0;
}

// The context supplies what the mode alone does not settle: the record id, whether the card is a
// copy, the menu grouping, the working user and the like. Most cases ignore it. Besides the rows,
// the result carries the recipe line's flags and, for a day menu, the dish category.
FieldLayout BuildFieldLayout(jet::Database& database, int mode, const LayoutContext& context) {
    FieldLayout layout;
    // Most cases assign through this reference. RecipeLine and MenuRequirementQuantities are given
    // the whole layout instead and fill its rows themselves.
    auto& rows = layout.rows;
    // 1 means a menu grouped by dish categories; 2 means one grouped by meals.
    const bool byCategories = context.menuTypeStatus == 1;
    switch (mode) {
        case ref_mode::DishCategories:
            rows = {R("Категория блюд", 2, K::Text, "tname", 255, 0, 0, 2)};
            break;
        case ref_mode::CulinaryKinds:
            rows = {R("Вид обработки", 2, K::Text, "cname", 255, 0, 0, 2)};
            break;
        case ref_mode::EaterTypes:
            // The menu type is picked from list 19, which the plan menu, plan day and eater type
            // cards share, each under the role MenuType.
            rows = {
                R("Наименование", 2, K::Text, "ename", 255, 0, 0, 2),
                R("Краткое наименование", 2, K::Text, "shname", 31, 0, 0, 2, FieldRole::ShortName),
                R("Код категории", 2, K::Text, "kod", 10, 0, 0, 0),
                R("Тип меню", 2, K::List, "id_type_menu", 19, 0, 0, 1, FieldRole::MenuType),
                R("Стоит на довольствии", 1, K::Check, "status", 0, 0, 0, 0),
                R("Сотрудники", 1, K::Check, "Pes", 0, 0, 0, 0),
            };
            break;
        case ref_mode::Recipes:
            RecipeLine(database, context, layout);
            break;
        case ref_mode::Outputs:
            // One main output and two extra ones for a dish and a type of eaters. Just the main
            // output is required, and each has its own role so that the three similar rows can be
            // told apart.
            rows = {
                R("Блюдо", 2, K::List, "id_card_recipe", 10, 0, 0, 1, FieldRole::Dish),
                R("Типы довольствующихся", 2, K::List, "id_type_eating", 18, 0, 0, 1,
                  FieldRole::EaterType),
                Holding(FigureKind::Grams, R("Выход основного блюда, г", 2, K::Text, "output1", 50,
                                             0, 1, 1, FieldRole::MainOutput)),
                Holding(FigureKind::Grams, R("Выход1 доп. блюда, г", 2, K::Text, "output2", 50, 0,
                                             1, 0, FieldRole::FirstExtraOutput)),
                Holding(FigureKind::Grams, R("Выход2 доп. блюда, г", 2, K::Text, "output3", 50, 0,
                                             1, 0, FieldRole::SecondExtraOutput)),
            };
            break;
        case ref_mode::PlanMenus:
            // The menu type row has no column: it is not a field of the plan line, but the type
            // chosen there decides the grouping. By categories, the third row is stored in
            // id_type_meal and the dish comes from list 21; otherwise they are id_eating and list
            // 10. The third row has the role Meal in both forms, so a handler must check the
            // grouping before reading its id as a meal.
            rows = {
                R("Тип меню", 2, K::List, "", 19, 0, 0, 1, FieldRole::MenuType),
                R("День", 2, K::List, "id_day", 13, 0, 0, 1, FieldRole::PlanDay),
                byCategories
                    ? R("Категория блюда", 2, K::List, "id_type_meal", 0, 0, 0, 1, FieldRole::Meal)
                    : R("Прием пищи", 2, K::List, "id_eating", 9, 0, 0, 1, FieldRole::Meal),
                R("Блюдо", 2, K::List, "id_card_recipes", byCategories ? 21 : 10, 0, 0, 1,
                  FieldRole::Dish),
            };
            break;
        case ref_mode::Meals:
            rows = {R("Наименование", 2, K::Text, "ename", 100, 0, 0, 2)};
            // With norms edition 4 the card ends with the name, so code for this mode cannot count
            // on a second row.
            if (StoredNormsEdition(database) != 4) {
                rows.push_back(R("Время приема", 2, K::Time, "time", 0, 0, 0, 0));
            }
            break;
        case ref_mode::Norms:
            // The product group is optional and has the role FreeText, the one the item of a
            // recipe line also has, so code acting on that role must look at the mode as well. The
            // norm itself and the product are required.
            rows = {
                R("Тип довольствующихся", 2, K::List, "id_type_eating", 1, 0, 0, 1,
                  FieldRole::EaterType),
                R("Группа продуктов", 2, K::List, "gname", 12, 0, 0, 0, FieldRole::FreeText),
                Holding(FigureKind::Grams, R("Норма по группе продуктов", 2, K::Text, "norm", 0, 0,
                                             2, 1, FieldRole::GroupNorm)),
                R("Продукт", 2, K::List, "id_product", 7, 0, 0, 2, FieldRole::Product),
            };
            break;
        case ref_mode::ProductGroups:
            rows = {R("Наименование", 2, K::Text, "pname", 255, 0, 0, 2)};
            break;
        case ref_mode::DayMenus:
            // Unlike in the plan menu, both forms of the first row are stored in id_eating, so
            // that column holds a meal id or a dish category id depending on the grouping.
            // Changing the grouping without changing stored lines would give their ids another
            // meaning.
            rows = {
                context.menuTypeStatus == 2
                    ? R("Прием пищи", 2, K::List, "id_eating", 9, 0, 0, 1, FieldRole::Meal)
                    : R("Категория блюда", 2, K::List, "id_eating", 0, 0, 0, 1, FieldRole::Meal),
                R("Блюдо", 2, K::List, "id_card_recipe", byCategories ? 21 : 10, 0, 0, 1,
                  FieldRole::Dish),
                R("Тип довольствующихся", 2, K::List, "id_type_eating", 60, 0, 0, 1,
                  FieldRole::EaterType),
                Holding(FigureKind::Eaters, R("Количество довольствующихся", 2, K::Text, "quantity",
                                              0, 0, 1, 1, FieldRole::EatersQuantity)),
            };
            // The category of the dish on the stored line, found by joining the line to its card,
            // goes out with the layout because the rows themselves have no place for it. The value
            // passes through a double and is rounded half to even, which leaves a whole id as it
            // is; 2.5 would give 2 and 3.5 would give 4.
            layout.dishCategoryId = static_cast<std::int32_t>(jet::RoundHalfEven(
                LookupValue(
                    database,
                    QStringLiteral("select * from card_recipes as c,day_menu_point as d where "
                                   "d.id_card_recipe=c.id and d.id=") +
                        Number(context.recordId) + QStringLiteral(" ;"),
                    QStringLiteral("id_type_meal"))
                    .toDouble(),
                0));
            break;
        case ref_mode::Products:
            rows = ProductRows(database);
            break;
        case ref_mode::Vitamins:
            // This is where the vitamin rows of other cards come from: the short name becomes
            // their caption and, behind a "$", their column. The ispCard check decides whether the
            // vitamin appears among the physiological norms; product cards list it either way.
            rows = {
                R("Наименование", 2, K::Text, "vname", 255, 0, 0, 2),
                R("Краткое наименование", 2, K::Text, "shname", 10, 0, 0, 2),
                R("Участвует в расчетах", 2, K::Check, "ispCard", 0, 0, 0, 0),
            };
            break;
        case ref_mode::VitaminContents:
            // One vitamin amount of one product, entered as a line of its own. The product card
            // shows such amounts as a row for each vitamin instead.
            rows = {
                R("Продукт", 2, K::List, "id_product", 7, 0, 0, 1, FieldRole::Product),
                R("Витамин", 2, K::List, "id_vitamin", 14, 0, 0, 2, FieldRole::Vitamin),
                Holding(FigureKind::Grams,
                        R("Содержание на 100 г", 2, K::Text, "quantity", 0, 0, 2, 1)),
            };
            break;
        case ref_mode::Replacements:
            // Both products come from list 7, so only the roles Product and Substitute and the
            // column names tell the two rows apart. The two weights belong together: the first is
            // the weight of the substitute that stands for the second, the weight of the product.
            // Both are required.
            rows = {
                R("Продукт", 2, K::List, "id_product", 7, 0, 0, 1, FieldRole::Product),
                R("Продукт-заменитель", 2, K::List, "id_product_replace", 7, 0, 0, 2,
                  FieldRole::Substitute),
                Holding(FigureKind::Grams,
                        R("Вес заменителя, г", 2, K::Text, "repl_weight", 0, 0, 2, 1)),
                Holding(FigureKind::Grams,
                        R("На вес продукта, г", 2, K::Text, "pr_weight", 0, 0, 2, 1)),
            };
            break;
        case ref_mode::VitaminJournal:
            // The number of eaters and the vitamin amount are typed, while the total is locked and
            // not required. Entry and intake time are both required time rows, and their roles
            // keep them apart.
            rows = {
                R("Дата", 2, K::Date, "vdate", 0, 0, 0, 1),
                R("Витамин", 2, K::List, "id_vitamin", 14, 0, 0, 1, FieldRole::Vitamin),
                R("Блюдо", 2, K::List, "id_cards_recipes", 10, 0, 0, 1, FieldRole::Dish),
                Holding(FigureKind::Eaters,
                        R("Количество питающихся", 2, K::Text, "quantity_eatings", 0, 0, 1, 1,
                          FieldRole::EatersQuantity)),
                Holding(FigureKind::Grams, R("Количество витамина, г", 2, K::Text, "quantity_vita",
                                             0, 0, 2, 1, FieldRole::VitaminPerEater)),
                R("Общее количество, г", 2, K::Text, "qv", 0, 1, 0, 0, FieldRole::VitaminTotal),
                R("Время внесения", 2, K::Time, "time1", 0, 0, 0, 1, FieldRole::EntryTime),
                R("Время приема", 2, K::Time, "time2", 0, 0, 0, 1, FieldRole::IntakeTime),
                R("Примечание", 2, K::LongText, "notes", 0, 0, 0, 0),
            };
            break;
        // The braces are required: a switch may not jump past the initialised constant below into
        // a later case of the same scope.
        case ref_mode::Stock: {
            rows = StoreRows(database, ref_mode::Stock);
            // The id is tested first, so a new lot costs no query. For a stored lot the status
            // column of storage tells whether it counts as an opening lot.
            const bool openingLot = context.recordId != 0 &&
                                    LookupValue(database,
                                                QStringLiteral("select * from storage where id=") +
                                                    Number(context.recordId) + QStringLiteral(";"),
                                                QStringLiteral("status"))
                                        .toBool();
            // The delivery date and time are shown for a lot of the stock window when it is an
            // opening lot, a new one or a copy. A stored lot whose status is false, opened without
            // copying, gets neither row. They are appended last, so the positions of the twelve
            // rows before them do not depend on this test.
            if (context.stockWindowLot && (openingLot || context.recordId == 0 || context.copy)) {
                rows.push_back(R("Дата поставки", 2, K::Date, "rddate", 0, 0, 0, 0));
                rows.push_back(R("Время поставки", 2, K::Time, "rdtime", 0, 0, 0, 1));
            }
            break;
        }
        case ref_mode::Expenses:
        case ref_mode::WriteOffs:
            // Passing the mode on matters, since the fourth row differs between the two.
            rows = StockLineRows(mode);
            break;
        case ref_mode::Receipts:
        case ref_mode::Orders:
            // The mode chooses between the order's short table and the full one.
            rows = StoreRows(database, mode);
            break;
        case ref_mode::Suppliers:
            rows = {
                R("Наименование", 2, K::Text, "sname", 255, 0, 0, 2),
                R("Контактное лицо", 2, K::Text, "contact", 255, 0, 0, 0),
                R("Телефоны", 2, K::Text, "phone", 50, 0, 0, 0),
                R("Адрес", 2, K::LongText, "address", 0, 0, 0, 0),
                R("Директор", 2, K::Text, "director", 255, 0, 0, 0),
                R("Примечание", 2, K::LongText, "notes", 0, 0, 0, 0),
            };
            break;
        case ref_mode::Units:
            rows = {
                R("Наименование", 2, K::Text, "ename", 50, 0, 0, 2),
                R("Коэффициент пересчета в граммы", 2, K::Text, "koef", 0, 0, 2, 1,
                  FieldRole::UnitFactor),
            };
            // The unit with id 3 keeps its name; a copy of it may take another.
            if (context.recordId == 3 && !context.copy) {
                // Index 0 is the name row of the table just above, so the name must stay first.
                // The conversion factor to grams remains open even for this unit.
                rows[0].locked = true;
            }
            break;
        case ref_mode::PlanDays:
            // A day belongs to one menu type, so both the type and the name are required.
            rows = {
                R("Тип меню", 2, K::List, "id_type_menu", 19, 0, 0, 1, FieldRole::MenuType),
                R("Наименование", 2, K::Text, "dname", 255, 0, 0, 1, FieldRole::Name),
            };
            break;
        case ref_mode::TechCards:
            rows = TechnologyCardRows(database);
            break;
        case ref_mode::Organization:
            rows = OrganisationRows();
            break;
        case ref_mode::MenuTypes:
            // The grouping picked here is stored in the type's status column; it is what the plan
            // menu and day menu layouts branch on when they offer dish categories or meals.
            rows = {
                R("Наименование", 2, K::Text, "tname", 255, 0, 0, 1, FieldRole::Name),
                R("Сезон", 2, K::List, "sezon", 253, 0, 0, 0, FieldRole::Season),
                R("Формировать меню по:", 2, K::List, "status", 20, 0, 0, 1,
                  FieldRole::MenuGrouping),
                R("Сумма долей сут. потребности, %", 2, K::Text, "sumdolpotr", 20, 0, 2, 1),
            };
            // The number of days is asked when a menu type is created or copied and not when a
            // stored one is edited. The row has no column, so it is not a field of the menu type's
            // record and has to be found by its role.
            if (context.recordId == 0 || context.copy) {
                rows.push_back(
                    R("Количество дней", 2, K::Text, "", 2, 0, 1, 1, FieldRole::DayCount));
            }
            break;
        case ref_mode::Users: {
            // The role looked up is that of the user working in the program, not of the user being
            // edited. The name is bound as a parameter, so a quote in it cannot break the
            // statement; the queries with ids can append them directly because they are plain
            // integers.
            const int role =
                LookupValue(database, QStringLiteral("select role from users where naim=?;"),
                            {jet::Value(context.workingUser)}, QStringLiteral("role"))
                    .toInt();
            // The role row is open only when the working user's role is 0 and locked for the rest,
            // for example for a user with role 1. Both password rows name the same column PSSW, so
            // the new password and its confirmation must be told apart by role, not by column.
            rows = {
                R("Пользователь", 2, K::Text, "NAIM", 50, 0, 0, 2),
                R("Роль", 2, K::List, "ROLE", 16, role != 0 ? 1 : 0, 0, 1),
                R("Пароль", 1, K::Password, "PSSW", 15, 0, 0, 0, FieldRole::NewPassword),
                R("Подтверждение пароля", 1, K::Password, "PSSW", 15, 0, 0, 0,
                  FieldRole::PasswordConfirmation),
                R("Примечание", 2, K::LongText, "MEMO", 0, 0, 0, 0),
            };
            break;
        }
        case ref_mode::Stores:
            rows = {R("Наименование", 2, K::Text, "name", 50, 0, 0, 2)};
            break;
        case ref_mode::PhysiologicalNorms:
            rows = NormRows(database);
            break;
        case ref_mode::PrintParameters:
            rows = PrintRows(true);
            break;
        case ref_mode::Search:
            // These rows describe a search, not a record, so the three lists have no column.
            // HasUnsavedChanges leaves this mode out, and filling them in never makes closing the
            // card ask for saving.
            rows = {
                R("Найти:", 2, K::List, "", -1, 0, 0, 0, FieldRole::SearchText),
                R("Параметры:", 1, K::Heading, "", 0, 0, 0, 0),
                R("Поле", 1, K::List, "", 30, 0, 0, 1, FieldRole::SearchField),
                R("Направление", 1, K::List, "", 29, 0, 0, 1, FieldRole::SearchDirection),
                R("Только слово целиком", 2, K::Check, "wordAll", 0, 0, 0, 0, FieldRole::WholeWord),
                R("Во всех разделах", 2, K::Check, "allrazd", 0, 0, 0, 0, FieldRole::AllSections),
            };
            break;
        case ref_mode::Currencies:
            rows = {
                R("Наименование", 2, K::Text, "namev", 255, 0, 0, 2),
                R("Краткое наименование", 2, K::Text, "shnamev", 50, 0, 0, 2),
                R("Основная", 2, K::Check, "status", 0, 0, 0, 0),
            };
            break;
        case ref_mode::RecipeCollections:
            rows = {
                R("Наименование", 2, K::Text, "namev", 255, 0, 0, 2),
                R("Краткое наименование", 2, K::Text, "namesh", 50, 0, 0, 2),
            };
            break;
        case ref_mode::RequirementOutputs:
            // A single required weight in grams, without a role, so it is reached as the first and
            // only row.
            rows = {
                Holding(FigureKind::Grams, R("Выход блюда", 2, K::Text, "output", 100, 0, 1, 1))};
            break;
        case ref_mode::RequirementQuantities:
            MenuRequirementQuantities(database, context, layout);
            break;
        case ref_mode::OutputsCard:
            // No row is required here, so each may be left blank. The output rows have the same
            // three roles as in mode Outputs, and a lookup by role finds them in either layout,
            // although there the main output is required and these are read with another number
            // kind.
            rows = {
                R("Категория блюда", 2, K::List, "namev", 0, 0, 0, 0, FieldRole::DishCategory),
                R("Тип довольствующегося", 2, K::List, "shnamev", 18, 0, 0, 0,
                  FieldRole::EaterType),
                Holding(FigureKind::Grams,
                        R("Выход 1", 2, K::Text, "output1", 20, 0, 2, 0, FieldRole::MainOutput)),
                Holding(FigureKind::Grams, R("Выход 2", 2, K::Text, "output2", 20, 0, 2, 0,
                                             FieldRole::FirstExtraOutput)),
                Holding(FigureKind::Grams, R("Выход 3", 2, K::Text, "output3", 20, 0, 2, 0,
                                             FieldRole::SecondExtraOutput)),
            };
            break;
        case ref_mode::PlanCosts:
            // The planned cost of one type of eaters on one date. The date has a role of its own
            // so that handlers can find it, and the caption of the amount names the main currency.
            rows = {
                R("Тип довольствующегося", 2, K::List, "id_type_eating", 18, 0, 0, 1,
                  FieldRole::EaterType),
                R("Дата", 2, K::Date, "pldate", 0, 0, 0, 1, FieldRole::CostDate),
                Holding(FigureKind::Price,
                        R(QStringLiteral("Плановая стоимость, ") + MainCurrencyShortName(database),
                          2, K::Text, "stoim", 0, 0, 2, 1)),
            };
            break;
        case ref_mode::DishVolumes:
            // Either an exact volume or an interval. Rows 2 and 4 are the two options and share
            // the column status; the exact volume in row 3 and the lower limit in row 5 share
            // objemMin, and the upper limit in row 6 has objemMax. A column name therefore does
            // not identify one row, and these rows have no role, so their order must be kept.
            rows = {
                R("Тип довольствующегося", 2, K::List, "id_type_eating", 18, 0, 0, 2,
                  FieldRole::EaterType),
                R("Прием пищи", 2, K::List, "id_eating", 9, 0, 0, 2, FieldRole::Meal),
                R("Точно", 2, K::Option, "status", 0, 0, 0, 0),
                Holding(FigureKind::Grams, R("Объем блюд, г", 2, K::Text, "objemMin", 0, 0, 1, 0)),
                R("Интервал", 2, K::Option, "status", 0, 0, 0, 0),
                Holding(FigureKind::Grams,
                        R("Объем блюд (min), г", 2, K::Text, "objemMin", 0, 0, 1, 0)),
                Holding(FigureKind::Grams,
                        R("Объем блюд (max), г", 2, K::Text, "objemMax", 0, 0, 1, 0)),
            };
            break;
        case ref_mode::SeasonLosses:
            // The period is kept as day and month without a year. Both ends use the same lists,
            // 102 for days and 103 for months, and the same captions, so the four roles are what
            // tells the start from the end. All four are required.
            rows = {
                R("Продукт", 2, K::List, "id_product", 7, 0, 0, 1, FieldRole::Product),
                R("Период с:", 2, K::Heading, "", 0, 0, 0, 0),
                R("День", 1, K::List, "day_n", 102, 0, 0, 2, FieldRole::PeriodStartDay),
                R("Месяц", 1, K::List, "mes_n", 103, 0, 0, 2, FieldRole::PeriodStartMonth),
                R("Период по:", 2, K::Heading, "", 0, 0, 0, 0),
                R("День", 1, K::List, "day_o", 102, 0, 0, 2, FieldRole::PeriodEndDay),
                R("Месяц", 1, K::List, "mes_o", 103, 0, 0, 2, FieldRole::PeriodEndMonth),
                Holding(FigureKind::Percent,
                        R("Процент потерь (брутто), %", 2, K::Text, "proz", 0, 0, 1, 1)),
            };
            break;
        case ref_mode::RequirementPrintParameters:
            // The short form: the choice of cards to print, without the calculation and
            // nested-dish rows.
            rows = PrintRows(false);
            break;
        case ref_mode::EnergyDistribution:
            // The same exact-or-interval pattern as the dish volumes, one position earlier because
            // there is a single leading row: options in rows 1 and 3, the exact share in row 2,
            // the limits in rows 4 and 5. The exact share and the lower limit both use proz1, so
            // the order of the rows matters here too.
            rows = {
                R("Прием пищи", 1, K::List, "id_eating", 9, 0, 0, 2),
                R("Точно", 1, K::Option, "status", 0, 0, 0, 0),
                Holding(FigureKind::Percent, R("", 1, K::Text, "proz1", 0, 0, 1, 0)),
                R("Интервал", 1, K::Option, "status", 0, 0, 0, 0),
                Holding(FigureKind::Percent, R("от", 1, K::Text, "proz1", 0, 0, 1, 0)),
                Holding(FigureKind::Percent, R("до", 1, K::Text, "proz2", 0, 0, 1, 0)),
            };
            break;
        case ref_mode::Rooms:
            rows = {R("Наименование", 2, K::Text, "name", 255, 0, 0, 2)};
            break;
        case ref_mode::RoomEquipment:
            // The brand is locked and has no column, because it belongs to the equipment and not
            // to its place in a room; mode Equipment is where it is edited, as Marka. The
            // equipment row has a role so that handlers can find the chosen item.
            rows = {
                R("Помещение", 2, K::List, "idRoom", 58, 0, 0, 1),
                R("Оборудование", 2, K::List, "idObor", 59, 0, 0, 1, FieldRole::Equipment),
                R("Марка", 2, K::Text, "", 255, 1, 0, 0),
                R("Примечание", 2, K::LongText, "Prim", 0, 0, 0, 0),
            };
            break;
        case ref_mode::Equipment:
            rows = {
                R("Наименование", 2, K::Text, "naim", 255, 0, 0, 2),
                R("Марка", 2, K::Text, "Marka", 255, 0, 0, 1),
            };
            break;
        case ref_mode::NormLines:
            // One meal's part of a norm, in grams; both rows are required.
            rows = {
                R("Прием пищи", 2, K::List, "id_eating", 9, 0, 0, 2, FieldRole::Meal),
                Holding(FigureKind::Grams,
                        R("Норма по приему пищи", 2, K::Text, "kol", 255, 0, 2, 1)),
            };
            break;
        // A mode without a layout gives no rows and raises no error, so callers must cope with an
        // empty card.
        default:
            break;
    }
    return layout;
}
