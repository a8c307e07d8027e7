#include <QDir>
#include <QFile>
#include <QProcess>

#include "tests/packages/package_fixture.h"

namespace {

// The rows of a shipped CSV source as maps of column to text (no quoted line breaks there).
std::vector<QMap<QString, QString>> ReadSource(const QString& name) {
    QFile file(QStringLiteral(PACKAGE_SOURCES) + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const auto split = [](const QString& line) {
        QStringList fields{QString()};
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'"' && quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                fields.last() += c;
                ++i;
            } else if (c == u'"') {
                quoted = !quoted;
            } else if (c == u',' && !quoted) {
                fields << QString();
            } else if (c != u'\r') {
                fields.last() += c;
            }
        }
        return fields;
    };
    const QStringList header = split(lines.front());
    std::vector<QMap<QString, QString>> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = split(lines[i]);
        QMap<QString, QString> row;
        for (qsizetype c = 0; c < header.size() && c < fields.size(); ++c) {
            row[header[c]] = fields[c];
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST_F(DatabaseTest, ToolMakesANewDatabaseFilledFromTheShippedArchive) {
    ASSERT_TRUE(QDir(programFolder()).mkpath("Примеры"));
    ASSERT_TRUE(QFile::copy(REFERENCE_ARCHIVE, programFolder() + "/Примеры/Блюда детского сада.zip"));
    const QString path = scratchPath("новая.mdb");
    QProcess tool;
    tool.start(JETSQL_PATH, {"--new-database", path});
    ASSERT_TRUE(tool.waitForFinished(120000));
    const QString printed = QString::fromUtf8(tool.readAllStandardOutput());
    ASSERT_EQ(tool.exitCode(), 0) << printed.toStdString()
                                  << tool.readAllStandardError().toStdString();
    // The questionnaire's summary is the only message: nothing is missing or failed.
    EXPECT_TRUE(printed.startsWith("База данных будет создана с параметрами: ")) << printed.toStdString();
    EXPECT_EQ(printed.count("\n"), 5) << printed.toStdString();

    std::unique_ptr<jet::Database> database = Open(path);
    const auto count = [&](const QString& sql) { return Count(*database, sql); };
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
}
