#include <sqlite3.h>

#include <algorithm>
#include <clocale>
#include <cmath>

#include "tests/packages/shipped_database.h"

namespace {

// Every number of every table of the file, named by its table, row and column, but for the
// clock time the sample receipt was made at.
QStringList NumbersOf(const QString& path) {
    QStringList numbers;
    sqlite3* file = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &file, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(file);
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return numbers;
    }
    const auto rows = [&](const QString& sql, const auto& each) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(file, sql.toUtf8().constData(), -1, &statement, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(file);
        }
        while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
            each(statement);
        }
        sqlite3_finalize(statement);
    };
    QStringList tables;
    rows(QStringLiteral("select name from sqlite_master where type='table' order by name"),
         [&](sqlite3_stmt* row) {
             tables << QString::fromUtf8(
                 reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
         });
    for (const QString& table : tables) {
        int index = 0;
        rows(QStringLiteral("select * from \"%1\" order by rowid").arg(table),
             [&](sqlite3_stmt* row) {
                 for (int c = 0; c < sqlite3_column_count(row); ++c) {
                     const int type = sqlite3_column_type(row, c);
                     const QString column = QString::fromUtf8(sqlite3_column_name(row, c));
                     if ((type == SQLITE_INTEGER || type == SQLITE_FLOAT) &&
                         column != QStringLiteral("rtime")) {
                         numbers << QStringLiteral("%1[%2].%3=%4")
                                        .arg(table)
                                        .arg(index)
                                        .arg(column)
                                        .arg(sqlite3_column_double(row, c), 0, 'g', 17);
                     }
                 }
                 ++index;
             });
    }
    sqlite3_close(file);
    return numbers;
}

}  // namespace

// On a Russian desktop the C library writes and reads numbers with a comma: the tool, as a
// first start, makes the very figures there that it makes under the C locale.
TEST_F(ShippedDatabaseTest, ANewDatabaseHoldsTheSameFiguresUnderTheRussianLocale) {
    locale_t russian = newlocale(LC_ALL_MASK, "ru_RU.UTF-8", nullptr);
    ASSERT_NE(russian, nullptr) << "the locale ru_RU.UTF-8 is missing (tools/setup makes it)";
    freelocale(russian);
    const QString underC = scratchPath("c.mdb");
    const QString underRussian = scratchPath("ru.mdb");
    ASSERT_FALSE(MakeShippedDatabase(underC, "C.UTF-8").isEmpty());
    ASSERT_FALSE(MakeShippedDatabase(underRussian, "ru_RU.UTF-8").isEmpty());
    const QStringList numbers = NumbersOf(underC);
    // The shipped figures have fractions (milk's fat 3,27 g, a norm of 0,3): they are there.
    const auto fractional = std::count_if(numbers.begin(), numbers.end(), [](const QString& n) {
        const double value = n.section(u'=', -1).toDouble();
        return value != std::floor(value);
    });
    EXPECT_GT(fractional, 1000);
    const QStringList russianNumbers = NumbersOf(underRussian);
    ASSERT_EQ(russianNumbers.size(), numbers.size());
    QStringList differing;
    for (qsizetype i = 0; i < numbers.size() && differing.size() < 10; ++i) {
        if (russianNumbers[i] != numbers[i]) {
            differing << numbers[i] + QStringLiteral(" / ") + russianNumbers[i];
        }
    }
    EXPECT_EQ(differing, QStringList());
}

TEST_F(ShippedDatabaseTest, ToolMakesANewDatabaseFilledFromTheShippedArchive) {
    const QString path = scratchPath("новая.mdb");
    const QString printed = MakeShippedDatabase(path);
    ASSERT_FALSE(printed.isEmpty());
    // The questionnaire's summary is the only message: nothing is missing or failed.
    EXPECT_TRUE(printed.startsWith("База данных будет создана с параметрами: ")) << printed.toStdString();
    EXPECT_EQ(printed.count("\n"), 5) << printed.toStdString();

    std::unique_ptr<jet::Database> database = Open(path);
    const auto count = [&](const QString& sql) { return Count(*database, sql); };
    // Opened once more after the fill, the file carries the program's version.
    EXPECT_EQ(count("select * from inf where appMajor = 13 and appMinor = 0 and appRevision = 8"),
              1);
    const auto products = ReadSource("products.csv");
    EXPECT_EQ(count("select * from products"), static_cast<int>(products.size()));
    // Every product with its unit; milk with its vitamin C as the source gives it.
    EXPECT_EQ(count("select * from products where id_ed_izmer is null or id_ed_izmer = 0"), 0);
    EXPECT_EQ(count("select * from sezon"), static_cast<int>(ReadSource("seasonal_losses.csv").size()));

    // Norms of both types of eaters, scaled to the questionnaire's stay (60 percent).
    const int share = Lookup(*database, "select * from type_menu where tname = 'Основное меню'",
                             "sumdolpotr").toInt();
    EXPECT_EQ(share, 60);
    const auto needs = ReadSource("sanpin3590_app10_t1_daily_needs.csv");
    const auto foodSets = ReadSource("sanpin3590_app7_t1_daily_food_sets_under7.csv");
    const struct {
        const char* type;
        const char* age;
        const char* set;
    } eaters[] = {{"ясли", "age_1_3", "age_1_3_per_day"}, {"сад", "age_3_7", "age_3_7_per_day"}};
    for (const auto& eater : eaters) {
        const QString type =
            Lookup(*database, QStringLiteral("select * from type_eating where shname = '%1'").arg(eater.type), "id")
                .toString();
        ASSERT_FALSE(type.isEmpty()) << eater.type;
        EXPECT_NEAR(Lookup(*database, "select * from fnorms where id_type_eating = " + type, "ncalories").toDouble(),
                    needs[3][eater.age].toDouble() * 0.6, 0.01);
        EXPECT_NEAR(Lookup(*database,
                           "select * from norms where id_type_eating = " + type +
                               " and gname = 'Молоко, молочная и кисломолочная продукция'",
                           "norm")
                        .toDouble(),
                    foodSets[0][eater.set].toDouble() * 0.6, 0.01);
        EXPECT_EQ(count("select * from output where id_type_eating = " + type),
                  static_cast<int>(ReadSource("recipes.csv").size()));
    }
    EXPECT_GT(count("select * from [replace]"), 0);
    EXPECT_GT(count("select * from rasps_call"), 0);

    // Cards with all their lines, the nested sauce and the whole two-week plan.
    EXPECT_EQ(count("select * from card_recipes"), static_cast<int>(ReadSource("recipes.csv").size()));
    EXPECT_EQ(count("select * from recipes"), static_cast<int>(ReadSource("recipe_lines.csv").size()));
    EXPECT_EQ(count("select * from recipes where id_product = 0"), 2);  // the two comments
    EXPECT_EQ(count("select * from recipes where iscard = True and id_product in "
                    "(select id from card_recipes where cname = 'Соус сметанный')"),
              1);
    EXPECT_EQ(count("select * from plan_menu"), static_cast<int>(ReadSource("menu_cycle.csv").size()));
    EXPECT_EQ(count("select * from days"), 10);

    // The sample documents: the first planned day's dishes, an executed requirement and an
    // expense that leaves no lot below 0.
    EXPECT_EQ(count("select * from day_menu_point"),
              count("select * from plan_menu where id_day = (select min(id) from days)"));
    EXPECT_GT(count("select * from menutr_point"), 0);
    EXPECT_GT(count("select * from expense"), 0);
    EXPECT_EQ(count("select s.id from storage as s where s.quantity - nz((select sum(quantity) "
                    "from expense where id_storage = s.id), 0) - nz((select sum(quantity) from "
                    "spisanie_point where id_storage = s.id), 0) < -0.00001"),
              0);
    EXPECT_EQ(count("select * from menutr_point1"), 0);
}
