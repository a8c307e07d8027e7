/*
 * Imports a small package of reference lists into a database and compares the resulting tables,
 * then imports again to show that existing rows are left alone. The package is built to be
 * awkward: its lists stand out of order, a unit and a vitamin are unknown, a field is empty and
 * one season has zero dates. A second test gives two unusable files, one broken and one with a
 * foreign root, and expects a message and no writes.
 */
#include "packages/products_package.h"
#include "tests/packages/package_fixture.h"

using namespace packages;

namespace {

// The lists stand in another order than they are loaded in: products find their unit and
// vitamins all the same.
const QByteArray kProducts = R"(<?xml version="1.0" encoding="UTF-8"?>
<entities>
  <products>
    <product><pname>Картофель</pname><fat>0,1</fat><protein>2</protein><calories>77</calories>
      <time_storage>2</time_storage><ename>кг</ename>
      <products_group><pname>Картофель</pname></products_group>
      <vitamin_quantitys><v><shname>C</shname><quantity>19,7</quantity></v>
        <v><shname>ZZ</shname><quantity>1</quantity></v></vitamin_quantitys>
      <sezons><s><day_n>1</day_n><mes_n>8</mes_n><day_o>31</day_o><mes_o>9</mes_o><proz>25,5</proz></s>
        <s><day_n>0</day_n><mes_n>0</mes_n><day_o>31</day_o><mes_o>1</mes_o><proz>35</proz></s></sezons>
    </product>
    <!-- a comment between rows -->
    <product><pname>Молоко "Домик"</pname><fat></fat><ename>л</ename>
      <products_group><pname>Картофель</pname></products_group></product>
    <product><pname>Соль</pname><ename>пуд</ename><products_group><pname>Соль</pname></products_group></product>
  </products>
  <vitamins><vitamin><vname>Витамин C</vname><shname>C</shname><ispCard>true</ispCard></vitamin></vitamins>
  <ed_izmers><e><ename>кг</ename><koef>1000</koef></e><e><ename>л</ename><koef>1000</koef></e></ed_izmers>
  <eatings><e><ename>Завтрак</ename><time>08:30</time></e></eatings>
  <type_culinarys><t><cname>Варка</cname></t></type_culinarys>
</entities>)";

}  // namespace

TEST_F(PackageTest, ProductsPackageFillsTheReferenceBooksInItsOwnOrder) {
    // Keeps the counter's value at each call, so the check below proves both the number of steps
    // and their order: five lists, five steps.
    std::vector<int> steps;
    ASSERT_TRUE(ImportProductsPackage(*database_, WritePackage("Продукты.xml", kProducts),
                                      [&] { steps.push_back(++progressSteps_); }));
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5}));
    // The unknown unit пуд and the unknown vitamin ZZ are passed over without a message.
    EXPECT_EQ(messages(), QStringList());

    // Left joins keep Соль in the result although its unit was not found; an inner join would drop
    // it. Its missing figures and the empty fat of the milk stay empty and do not become 0, while
    // the comma in 0,1 is read as a decimal sign.
    EXPECT_EQ(Rows("select p.pname, e.ename, g.pname as gname, p.fat, p.time_storage from "
                   "(products p left join ed_izmer e on p.id_ed_izmer = e.id) left join "
                   "product_group g on p.id_product_group = g.id order by p.id",
                   {"pname", "ename", "gname", "fat", "time_storage"}),
              (QStringList{"Картофель|кг|Картофель|0.1|2", "Молоко \"Домик\"|л|Картофель||",
                           "Соль||Соль||"}));
    // Two products name the group Картофель, and it is made once.
    EXPECT_EQ(Count("select * from product_group"), 2);
    // Contents by the vitamin's short name (0 when there is none), seasons with real days only.
    EXPECT_EQ(
        Rows("select id_vitamin, quantity from vitamin_quantity order by id",
             {"id_vitamin", "quantity"}),
        (QStringList{Lookup("select * from vitamin where shname='C'", "id").toString() + "|19.7",
                     "0|1"}));
    // The season that starts on day 0 of month 0 is left out, so one row of the two remains.
    EXPECT_EQ(Rows("select * from sezon", {"day_n", "mes_n", "day_o", "mes_o", "proz"}),
              QStringList{"1|8|31|9|25.5"});
    EXPECT_EQ(Lookup("select * from eating where ename='Завтрак'", "time").toString(), "08:30:00");
    EXPECT_EQ(Count("select * from type_culinary where cname='Варка'"), 1);

    // Imported again: nothing is added, and the progress still moves.
    const int products = Count("select * from products");
    // Counted after the first import, as the base for the repeated ones.
    const int vitamins = Count("select * from vitamin");
    ASSERT_TRUE(
        ImportProductsPackage(*database_, WritePackage("Продукты.xml", kProducts), CountSteps()));
    EXPECT_EQ(Count("select * from products"), products);
    // A name the database has, in another letter case, writes nothing either.
    ASSERT_TRUE(
        ImportProductsPackage(*database_,
                              WritePackage("Продукты.xml",
                                           "<entities><products><product><pname>КАРТОФЕЛЬ</pname>"
                                           "<fat>9</fat></product></products></entities>"),
                              CountSteps()));
    EXPECT_EQ(Count("select * from products"), products);
    // The row already there wins: the 9 from the new package does not replace 0.1.
    EXPECT_EQ(Lookup("select * from products where pname='Картофель'", "fat").toString(), "0.1");
    EXPECT_EQ(Count("select * from vitamin"), vitamins);
    EXPECT_EQ(Count("select * from vitamin_quantity"), 2);
    // Three imports of five steps each. The last package has only a products list, so a step is
    // reported for absent lists too.
    EXPECT_EQ(progressSteps_, 15);
}

TEST_F(PackageTest, ProductsPackageThatDoesNotReadWritesNothing) {
    // Compared with a count taken beforehand, so the check does not depend on which units the
    // database starts with.
    const int units = Count("select * from ed_izmer");
    // The root is never closed, but the unit before the break is complete. It must not be written:
    // the file has to read to its end before anything is stored.
    EXPECT_FALSE(ImportProductsPackage(
        *database_, WritePackage("Продукты.xml", "<entities><ed_izmers><e><ename>кг</ename></e>"),
        CountSteps()));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Обнаружены ошибки в формате файла. -"));
    // This one is well formed and holds a valid unit; only the name of the root is wrong, and that
    // is enough to refuse it.
    EXPECT_FALSE(ImportProductsPackage(
        *database_,
        WritePackage("Продукты.xml",
                     "<root><ed_izmers><e><ename>кг</ename></e></ed_izmers></root>"),
        CountSteps()));
    EXPECT_EQ(messages()[1],
              "Не заполнены справочники. Файл «Продукты.xml» не является пакетом справочников: его "
              "корневой элемент «root», а должен быть «entities».");
    EXPECT_EQ(Count("select * from ed_izmer"), units);
    // Neither refusal reached the first step, so the progress listener was not called.
    EXPECT_EQ(progressSteps_, 0);
}
