/*
 * Runs the import of a norms package against a database seeded with a few products, meals and
 * vitamins, and compares the resulting rows. Two ways of importing are covered: adding, where the
 * package brings new eater types, and mapping, where its norms go to a type that already exists
 * and each change is logged. The stay regime in the options sets the percentage by which norms are
 * scaled. Other tests cover repeated short names, a failure in mid-import and malformed XML.
 */
#include <QTextStream>

#include "common/action_log.h"
#include "packages/sanpin_package.h"
#include "platform/settings/program_folder.h"
#include "tests/packages/package_fixture.h"

using namespace packages;

namespace {

// The entries differ on purpose in letter case, flag spelling and completeness. As a flag only the
// word true counts, in any case seen here: TRUE and True set it, while 1 and да leave it clear.
// Верблюжатина, Нет такого and the vitamin ZZ are not among the rows SetUp adds, and some entries
// lack the name they need to be stored.
const QByteArray kNorms = R"(<?xml version="1.0" encoding="UTF-8"?>
<entities>
  <vitamins><v><vname>ВИТАМИН C</vname><flag>True</flag></v><v><vname>Кальций</vname><flag>да</flag></v></vitamins>
  <rasps_calls>
    <r><status>TRUE</status><proz1>20</proz1><proz2>25</proz2><IDRC>999</IDRC><eating><n>ЗАВТРАК</n><t>08:30</t></eating></r>
    <r><eating><n>Полдник "поздний"</n><t>16:00</t></eating><status>1</status><proz1>10</proz1><proz2>10</proz2></r>
    <r><status>true</status><proz1>5</proz1></r>
  </rasps_calls>
  <replaces>
    <p><pname>ГОВЯДИНА</pname><pname_replace>Кролик</pname_replace><pr_weight>100</pr_weight><repl_weight>98,5</repl_weight></p>
    <p><pname>Говядина</pname><pname_replace>Верблюжатина</pname_replace><pr_weight>100</pr_weight><repl_weight>107</repl_weight></p>
    <p><pname>Говядина</pname><pr_weight>100</pr_weight></p>
  </replaces>
  <type_eating><shname>сад</shname><ename>Дети 3-7 лет</ename>
    <type_menu><tname>Основное</tname><status>2</status><x/><sezon>0</sezon></type_menu>
    <fnorms><f><nfat>47,5</nfat><ncalories>1400</ncalories>
      <fnorms_vits><v><shname>C</shname><kol>0,9</kol></v><v><shname>ZZ</shname><kol>1</kol></v></fnorms_vits></f></fnorms>
    <sobbluds><s><ename>Завтрак</ename><objemmin>150</objemmin><objemmax></objemmax></s></sobbluds>
    <normss><n><gname>Мясо 1-й категории</gname><pname>Говядина</pname><norm>20</norm></n>
      <n><gname>Мясо 1-й категории</gname><pname>Кролик</pname><norm>15</norm></n>
      <n><gname>Мясо 1-й категории</gname><pname>Нет такого</pname><norm>20</norm></n></normss>
  </type_eating>
</entities>)";

}  // namespace

class SanPinPackageTest : public PackageTest {
protected:
    // The base SetUp comes first because the inserts need its database. What is added here decides
    // which names of the package are known.
    void SetUp() override {
        PackageTest::SetUp();
        for (const char* product : {"Говядина", "Кролик"}) {
            database_->Execute("INSERT INTO products (pname) VALUES (?)", {QString::fromUtf8(product)});
        }
        // Завтрак exists in advance and the late Полдник does not, so one import shows both a meal
        // that is found and a meal that is added.
        database_->Execute("INSERT INTO eating (ename) VALUES ('Завтрак')");
        database_->Execute("INSERT INTO vitamin (vname, shname) VALUES ('Витамин C', 'C')");
        database_->Execute("INSERT INTO vitamin (vname, shname) VALUES ('Кальций', 'Ca')");
    }
    // Table and field names cannot be bound as parameters, so they go into the text in brackets,
    // while the name itself is bound. The result is 0 when nothing matches. The import also writes
    // 0 for an unknown product, so a failed lookup can look like a valid expectation.
    int Id(const QString& table, const QString& field, const QString& name) {
        return LookupId(*database_, QStringLiteral("select * from [%1] where [%2] = ?").arg(table, field),
                        {name});
    }
    // The end of the recordset is tested before the value is read, since an empty result has no
    // current row. With several matches the first one counts.
    static int LookupId(jet::Database& database, const QString& sql, const std::vector<jet::Value>& values) {
        jet::Recordset rows = database.OpenRecordset(sql, values);
        return rows.EOF_() ? 0 : rows.value("id").toInt();
    }
    // A log that cannot be opened reads as empty text. A check that some line is absent would then
    // pass by itself, so it needs a check for a present line beside it.
    QString ChangeLog() {
        QFile file(settings::ProgramPath(kNormsChangeLogFile));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// Norms are multiplied by 0.75: calories 1400 become 1050, vitamin C 0.9 becomes 0.675, a product
// norm of 15 becomes 11.25. Dish volumes, meal percentages and replacement weights are not norms
// of this kind and stay as given.
TEST_F(SanPinPackageTest, AddingModeScalesTheNormsToTheStay) {
    // With each flag set beforehand, a vitamin the package does not flag shows whether the import
    // clears it.
    database_->Execute("UPDATE vitamin SET ispCard = True");
    SanPinOptions options;
    options.stayRegime = 0;  // 75 percent
    ASSERT_TRUE(
        ImportSanPinPackage(*database_, WritePackage("СанПиН.xml", kNorms), options, CountSteps()));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(progressSteps_, 1);

    const int type = Id("type_eating", "shname", "сад");
    ASSERT_NE(type, 0);
    // The percentage of the stay is stored with the menu type. A sezon of 0 in the package is read
    // back as empty.
    EXPECT_EQ(Rows("select * from type_menu where tname='Основное'", {"status", "sumdolpotr", "sezon"}),
              QStringList{"2|75|"});
    // 47.5 * 0.75 is 35.625, expected here as 35.62.
    EXPECT_EQ(Rows("select * from fnorms", {"id_type_eating", "nfat", "ncalories"}),
              QStringList{QString::number(type) + "|35.62|1050"});
    // The vitamin ZZ is unknown, yet its row is kept with key 0 and its amount scaled like the
    // others.
    EXPECT_EQ(Rows("select * from fnorms_vit order by idfv", {"id_vitamin", "kol"}),
              (QStringList{QString::number(Id("vitamin", "shname", "C")) + "|0.675", "0|0.75"}));
    // An empty maximum stays empty and does not turn into 0.
    EXPECT_EQ(Rows("select * from sobblud", {"objemMin", "objemMax"}), QStringList{"150|"});
    // Every entry is a row; a product the database lacks stays 0.
    EXPECT_EQ(Rows("select * from norms order by id", {"id_product", "norm", "gname"}),
              (QStringList{QString::number(Id("products", "pname", "Говядина")) + "|15|Мясо 1-й категории",
                           QString::number(Id("products", "pname", "Кролик")) + "|11.25|Мясо 1-й категории",
                           "0|15|Мясо 1-й категории"}));
    // Only pairs of two known products; weights with a decimal comma.
    EXPECT_EQ(Rows("select * from [replace]", {"pr_weight", "repl_weight"}), QStringList{"100|98.5"});
    // The meal found whatever its letter case, a new one added with its time; a row without a
    // meal is dropped, and an element naming the key column chooses nothing.
    EXPECT_EQ(Rows("select e.ename, r.status, r.proz1, r.proz2 from rasps_call r inner join eating e "
                   "on r.id_eating = e.id order by r.idrc",
                   {"ename", "status", "proz1", "proz2"}),
              (QStringList{"Завтрак|-1|20|25", "Полдник \"поздний\"|0|10|10"}));
    EXPECT_EQ(Count("select * from rasps_call where idrc = 999"), 0);
    // Flags as the package gives them, every other vitamin cleared.
    EXPECT_EQ(Rows("select shname from vitamin where ispCard = True", {"shname"}), QStringList{"C"});
}

// Flags are cleared only on the strength of a vitamin list. Without one the package says nothing
// about them, and they must survive.
TEST_F(SanPinPackageTest, VitaminFlagsStayWhenThePackageHasNoVitamins) {
    database_->Execute("UPDATE vitamin SET ispCard = True");
    // SetUp has added two vitamins, so this count is above zero and the comparison below cannot
    // pass on an empty set.
    const int counted = Count("select * from vitamin where ispCard = True");
    ASSERT_TRUE(ImportSanPinPackage(*database_, WritePackage("СанПиН.xml", "<entities/>"), {}));
    EXPECT_EQ(Count("select * from vitamin where ispCard = True"), counted);
}

// Four imports of the same type leave three rows. By default the second import reuses the existing
// сад; with keepPackageValues each import adds a type under the next free number, so the fourth
// has to pass over сад (1).
TEST_F(SanPinPackageTest, TakenShortNameKeepsOrRenamesTheType) {
    const QByteArray type = "<entities><type_eating><shname>сад</shname></type_eating></entities>";
    ASSERT_TRUE(ImportSanPinPackage(*database_, WritePackage("a.xml", type), {}));
    ASSERT_TRUE(ImportSanPinPackage(*database_, WritePackage("a.xml", type), {}));
    EXPECT_EQ(Rows("select shname from type_eating order by id", {"shname"}), QStringList{"сад"});
    SanPinOptions keep;
    keep.keepPackageValues = true;
    ASSERT_TRUE(ImportSanPinPackage(*database_, WritePackage("a.xml", type), keep));
    ASSERT_TRUE(ImportSanPinPackage(*database_, WritePackage("a.xml", type), keep));
    EXPECT_EQ(Rows("select shname from type_eating order by id", {"shname"}),
              (QStringList{"сад", "сад (1)", "сад (2)"}));
}

// An import is all or nothing: when one table fails, the rows of the others must be gone as well.
TEST_F(SanPinPackageTest, FailingPackageLeavesNothingHalfWritten) {
    // The package has dish volumes, so the missing table is certain to raise a database error
    // during the import.
    database_->Execute("DROP TABLE sobblud");
    EXPECT_THROW(ImportSanPinPackage(*database_, WritePackage("СанПиН.xml", kNorms), {}), jet::Error);
    for (const char* table : {"[replace]", "type_eating", "fnorms", "rasps_call"}) {
        EXPECT_EQ(Count(QStringLiteral("select * from %1").arg(table)), 0) << table;
    }
    // The unclosed element is an error of the file, not of the database: it gives false and a
    // message where the case above throws.
    EXPECT_FALSE(ImportSanPinPackage(*database_, WritePackage("СанПиН.xml", "<entities>"), {}));
    EXPECT_TRUE(messages().back().startsWith("Обнаружены ошибки в формате файла."));
}

// Each row set up here stands for one outcome: a norm to change, a group to delete, physiological
// norms to replace and a replacement pair that already matches the package.
TEST_F(SanPinPackageTest, MappingModeMovesAnExistingTypeAndLogsEveryChange) {
    database_->Execute("INSERT INTO type_menu (tname, sumdolpotr) VALUES ('Старое', 50)");
    // The subquery takes the highest key, which belongs to the menu type inserted just above.
    database_->Execute("INSERT INTO type_eating (shname, ename, id_type_menu) VALUES "
                       "('Сад', 'Сад', (select max(id) from type_menu))");
    const int type = Id("type_eating", "shname", "Сад");
    const int beef = Id("products", "pname", "Говядина");
    const int rabbit = Id("products", "pname", "Кролик");
    // The group has another name than in the package but means the same one, so this row is
    // renamed and its norm goes from 60 to 20.
    database_->Execute("INSERT INTO norms (id_type_eating, id_product, gname, norm) VALUES (?, ?, ?, 60)",
                       {type, beef, QStringLiteral("Мясо бескостное")});
    // The package has no sausages group, so this row is removed. The rabbit norm of 15 that the
    // package lists under meat is not added in its place.
    database_->Execute("INSERT INTO norms (id_type_eating, id_product, gname, norm) VALUES (?, ?, ?, 7)",
                       {type, rabbit, QStringLiteral("Колбасные изделия")});
    database_->Execute("INSERT INTO fnorms (id_type_eating, nfat) VALUES (?, 1)",
                       {type});
    database_->Execute(
        "INSERT INTO [replace] (id_product, id_product_replace, pr_weight, repl_weight) VALUES (?, ?, 100, 98.5)",
        {beef, rabbit});

    SanPinOptions options;
    options.useMapping = true;
    // Without a mapping this would add a numbered type; with one the count of types stays at 1.
    options.keepPackageValues = true;
    options.stayRegime = 4;
    options.eaterTypeMapping = QString::number(type) + "||сад/*/";
    ASSERT_TRUE(ImportSanPinPackage(*database_, WritePackage("СанПиН.xml", kNorms), options));

    // No type is added; the mapped one takes the package's norms.
    EXPECT_EQ(Count("select * from type_eating"), 1);
    // The menu type keeps its old name although the package calls its own Основное; only the
    // percentage moves, from 50 to 100.
    EXPECT_EQ(Lookup("select * from type_menu where tname='Старое'", "sumdolpotr").toInt(), 100);
    EXPECT_EQ(Rows("select * from fnorms", {"nfat", "ncalories"}), QStringList{"47.5|1400"});
    // The group under its other name takes the package's name and norm; sausages are gone.
    EXPECT_EQ(Rows("select * from norms order by id", {"id_product", "gname", "norm"}),
              QStringList{QString::number(beef) + "|Мясо 1-й категории|20"});
    // The unchanged pair writes nothing; replacement weights compare as stored.
    EXPECT_EQ(Count("select * from [replace]"), 1);
    const QString log = ChangeLog();
    // Names appear in capitals in the lines on norms, while the new meal is logged as the package
    // spells it. Only presence is checked, not order.
    for (const char* line :
         {"Редактирование справочника Физиологические нормы для типа довольствующихся САД:",
          "Новая физиологическая норма для типа: САД витамин C",
          "Новый суммарный объем блюд для типа: САД прием пищи ЗАВТРАК",
          "Изменена норма для типа: САД в группе МЯСО 1-Й КАТЕГОРИИ продукт ГОВЯДИНА",
          "Удалена норма для типа: САД для группы КОЛБАСНЫЕ ИЗДЕЛИЯ",
          "Новый прием пищи: Полдник \"поздний\"", "Прием пищи: ЗАВТРАК"}) {
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
    }
    // Both phrases belong to changes in the replacement table. The stored pair equals the
    // package's, and the pair with an unknown product is skipped, so neither may appear.
    EXPECT_FALSE(log.contains("Строка отредактирована"));
    EXPECT_FALSE(log.contains("Добавлена новая строка"));
}
