/*
 * Checks the database that the command-line tool builds from the shipped archive against the CSV
 * sources of the same data. MakeShippedDatabase runs the tool, and each test opens a database of
 * its own and reads it directly. One test recomputes a card's nutritive figures from its lines,
 * one sums portion masses into the volume range of a lunch, and one opens, edits and saves each
 * product on its card form. The last works through the program's global state, which has to be set
 * before a card is created.
 */
#include <QApplication>
#include <cmath>
#include <memory>

#include "cards/product_card.h"
#include "cards/product_fields.h"
#include "common/shared_state.h"
#include "tests/packages/shipped_database.h"

namespace {

double Number(const QString& text) {
    return text.isEmpty() ? 0 : text.toDouble();
}

}  // namespace

// The package gives the cards no nutritive value: the import computes it from the lines.
TEST_F(ShippedDatabaseTest, EveryCardWithLinesCarriesItsComputedFigures) {
    const QString path = scratchPath("новая.mdb");
    // The tool's output is empty after a failure, so the test stops here before opening a database
    // that may not exist.
    ASSERT_FALSE(MakeShippedDatabase(path).isEmpty());
    std::unique_ptr<jet::Database> database = Open(path);
    // Calories have to be above zero, whereas protein and carbohydrate need only be present, since
    // zero is a valid amount for them.
    EXPECT_EQ(Count(*database, "select * from card_recipes c where c.calories is null or c.calories <= 0 "
                               "or c.protein is null or c.carbohyd is null"),
              0);
    EXPECT_EQ(Count(*database, "select * from card_recipes"), static_cast<int>(ReadSource("recipes.csv").size()));

    // One worked card: per 100 g of the dish, its products' composition (per 100 g, carbohydrate
    // less fibre as the package gives it) times the lines' net grams per 100 g.
    const QString worked = "Каша гречневая молочная";
    QMap<QString, QMap<QString, QString>> products;
    for (const auto& row : ReadSource("products.csv")) {
        products[row["pname"]] = row;
    }
    // Recipe lines name an item, not a product; this table leads from the item to the product's
    // name.
    QMap<QString, QString> productOfItem;
    for (const auto& row : ReadSource("recipe_item_to_pname.csv")) {
        productOfItem[row["recipe_item"]] = row["pname"];
    }
    QString number;
    for (const auto& row : ReadSource("recipes.csv")) {
        if (row["name"] == worked) {
            number = row["card_no"];
        }
    }
    struct Figure {
        QString what;     // the card's column, or a vitamin's short name
        QString column;   // its column of products.csv
        bool vitamin;
    };
    // The four fixed figures are columns of the card. The vitamins come from their own source, so
    // one added there is checked without a change here.
    std::vector<Figure> figures = {{"fat", "fat_g", false},
                                   {"protein", "protein_g", false},
                                   {"carbohyd", "carbohydrate_g", false},
                                   {"calories", "energy_kcal", false}};
    for (const auto& row : ReadSource("vitamins.csv")) {
        figures.push_back({row["shname"], row["products_column"], true});
    }
    int lines = 0;
    QMap<QString, double> expected;
    for (const auto& line : ReadSource("recipe_lines.csv")) {
        if (line["card_no"] != number) {
            continue;
        }
        // The sum below knows only products. A nested card among the lines would need its own
        // composition, so the worked card must not have one.
        ASSERT_EQ(line["line_kind"], "product");
        ++lines;
        // The [] operator of QMap creates an empty entry for an unknown key, so a broken link
        // between item and product shows up as an empty map, which the next line catches.
        const auto& product = products[productOfItem[line["item"]]];
        ASSERT_FALSE(product.isEmpty()) << line["item"].toStdString();
        for (const Figure& figure : figures) {
            double per100 = figure.column.isEmpty() ? 0 : Number(product[figure.column]);
            if (figure.what == "carbohyd") {
                // Fibre is taken off carbohydrate and the result is held at zero: 60 less 10 gives
                // 50, while 2 less 3 gives 0 and not -1.
                per100 = std::max(0.0, per100 - Number(product["fiber_g"]));
            }
            // A line of 20 net grams with 10 g of fat per 100 g adds 20 * 10 / 100 = 2. A figure
            // seen for the first time starts from 0.
            expected[figure.what] += Number(line["netto_per100"]) * per100 / 100;
        }
    }
    // If the card's name or number were not found, no line would match and the sums would stay
    // empty; this stops the test before they are compared.
    ASSERT_GT(lines, 3);
    const QString card =
        Lookup(*database, "select * from card_recipes where cname = '" + worked + "'", "id").toString();
    for (const Figure& figure : figures) {
        SCOPED_TRACE(figure.what.toStdString());
        // Card figures are columns of card_recipes, but a vitamin is a row of card_vitamin found
        // through its short name.
        const jet::Value stored =
            figure.vitamin ? Lookup(*database,
                                    "select kol from card_vitamin cv inner join vitamin v on cv.id_vitamin = v.id "
                                    "where v.shname = '" + figure.what + "' and cv.id_card_recipes = " + card,
                                    "kol")
                           : Lookup(*database, "select * from card_recipes where id = " + card, figure.what);
        // A null has to fail by itself, or a missing figure could be confused with an expected
        // zero.
        ASSERT_FALSE(stored.isNull());
        EXPECT_NEAR(stored.toDouble(), expected[figure.what], 0.01);
    }
    // Keeps the comparison from passing with zeros on both sides.
    EXPECT_GT(expected["calories"], 50);
}

// Each meal of the scheme has the volume range its dishes' portion masses give, for both
// types of eaters; lunch holds starter, first and second course, side dish and drink.
TEST_F(ShippedDatabaseTest, EveryMealHasItsDishVolumeRange) {
    const QString path = scratchPath("новая.mdb");
    ASSERT_FALSE(MakeShippedDatabase(path).isEmpty());
    std::unique_ptr<jet::Database> database = Open(path);
    const auto meals = ReadSource("meals.csv");
    const auto portions = ReadSource("sanpin3590_app9_t1_portion_masses.csv");
    for (const auto& eater : ReadSource("eater_types.csv")) {
        const QString type = Lookup(*database, "select * from type_eating where shname = '" + eater["shname"] + "'",
                                    "id")
                                 .toString();
        ASSERT_FALSE(type.isEmpty());
        for (const auto& meal : meals) {
            SCOPED_TRACE((eater["shname"] + " " + meal["ename"]).toStdString());
            jet::Recordset range = database->OpenRecordset(
                "select s.* from sobblud s inner join eating e on s.id_eating = e.id where e.ename = '" +
                meal["ename"] + "' and s.id_type_eating = " + type);
            ASSERT_FALSE(range.EOF_());
            EXPECT_GT(range.value("objemMin").toDouble(), 0);
            EXPECT_GT(range.value("objemMax").toDouble(), range.value("objemMin").toDouble());
            // Moving on must reach the end at once, for a second row would give the meal two
            // ranges.
            range.MoveNext();
            EXPECT_TRUE(range.EOF_()) << "one range a meal";
        }
        double lower = 0;
        double upper = 0;
        for (const auto& row : portions) {
            // Rows 2 to 6 of the portion table make up the lunch. The eater's own row names the
            // two columns to add up, so both types share this loop.
            if (row["no"].toInt() >= 2 && row["no"].toInt() <= 6) {
                lower += row[eater["portion_min_column"]].toDouble();
                upper += row[eater["portion_max_column"]].toDouble();
            }
        }
        const QString lunch = "select s.* from sobblud s inner join eating e on s.id_eating = e.id where "
                              "e.ename = 'Обед' and s.id_type_eating = " + type;
        // The stored limits must equal the sums exactly, without the tolerance that the computed
        // figures get.
        EXPECT_EQ(Lookup(*database, lunch, "objemMin").toDouble(), lower);
        EXPECT_EQ(Lookup(*database, lunch, "objemMax").toDouble(), upper);
    }
}

// A shipped product can be changed and saved on its card: none lacks what the card requires.
TEST_F(ShippedDatabaseTest, EveryShippedProductSavesAfterAnEdit) {
    const QString path = scratchPath("новая.mdb");
    ASSERT_FALSE(MakeShippedDatabase(path).isEmpty());
    // The card fills its lists from the program's database.
    SetAppDatabase(Open(path));
    // The program's state now holds the database, so this pointer only refers to it and must not
    // delete it.
    jet::Database* database = &AppDatabase();
    // The list is read to its end and the recordset closed before the first card opens, so the
    // edits do not run under an open query.
    std::vector<std::pair<std::int32_t, QString>> products;
    for (jet::Recordset rows = database->OpenRecordset("select id, pname from products order by id");
         !rows.EOF_(); rows.MoveNext()) {
        products.emplace_back(rows.value("id").toInt(), rows.value("pname").toString());
    }
    ASSERT_EQ(products.size(), ReadSource("products.csv").size());
    QStringList refused;
    for (const auto& [id, name] : products) {
        // The card learns from these globals which product to show, so they are set anew before
        // each Create.
        ProductCardId = id;
        ProductCardGroupId = 0;
        CopyRowFlag = false;
        std::unique_ptr<FrmProd> card(FrmProd::Create(*database));
        ASSERT_TRUE(card) << name.toStdString();
        card->show();
        // Lets the events raised by showing the card run before a field is changed.
        QApplication::processEvents();
        card->fields()->setText(cards::kProductPlannedPrice, "12,5");
        // Messages pile up over the loop; this mark separates those of the current product.
        const qsizetype before = messages().size();
        // A refusal is noted with its messages and the loop goes on, so one run names all the
        // products that cannot be saved.
        if (!card->Ok_Click()) {
            refused << name + ": " + messages().mid(before).join(" / ");
        }
    }
    EXPECT_EQ(refused, QStringList());
    // Reads the price back from the table, since a card that reports success might still have
    // stored nothing.
    EXPECT_EQ(Count(*database, "select * from products where plpris = 12.5"), static_cast<int>(products.size()));
}
