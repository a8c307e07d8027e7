/*
 * Imports small XML packages held as literals into a test database, then reads the stored rows
 * back through SQL and compares them as joined text. WritePackage supplies the package file,
 * ImportRecipeCollection loads it with the given options, and messages() holds what the import
 * reported. One literal covers nested cards, comments, variants and plans, the other gives
 * products with the contents from which a card's figures are computed. Expected keys are looked up
 * after the import, since the database gives them out.
 */
#include "packages/recipe_collection.h"
#include "packages/xml_package.h"
#include "tests/packages/package_fixture.h"

using namespace packages;

namespace {

// The nested card comes after the card that holds it: the holder goes into the second pass.
const QByteArray kCollection = R"(<?xml version="1.0" encoding="UTF-8"?>
<entities>
  <name>Проба</name>
  <type_eating><shname>сад</shname><ename>Сад</ename><pes>0</pes><kod></kod>
    <type_menu><tname>Основное</tname><status>2</status><id>77</id><status_diet>1</status_diet></type_menu></type_eating>
  <type_eating><shname>ясли</shname><ename>Ясли</ename>
    <type_menu><tname></tname><sezon>0</sezon></type_menu></type_eating>
  <recipe><name>Тефтели</name><number>14</number><type>Вторые блюда</type><sub-type>Запекание</sub-type>
    <author><namev>Проба полная</namev><x/><namesh>Проба</namesh></author>
    <weight><type>сад</type><output1>80</output1><output2>40</output2></weight>
    <weight><type>нет</type><output1>1</output1></weight>
    <nutrition><fat>12,5</fat><b9>0,3</b9></nutrition>
    <ingredient><name>Говядина</name><isCard>0</isCard><brutto>75,5</brutto><netto>55</netto>
      <product><ed_izmer><n>кг</n><k>1000</k></ed_izmer><product_group>Мясо</product_group><fat>16</fat>
        <time_storage>2,5</time_storage><C>1,5</C></product></ingredient>
    <ingredient><isComment>1</isComment><MainCard>Говядина</MainCard><comment>мякоть</comment></ingredient>
    <ingredient><name>Соус</name><isCard>1</isCard><Vloj_Number>12</Vloj_Number><brutto>50</brutto></ingredient>
  </recipe>
  <recipe><name>Соус</name><number>12</number><type>Соусы</type>
    <author><namev>Проба полная</namev><x/><namesh>Проба</namesh></author>
    <ingredient><name>Сметана "15%"</name><isCard>0</isCard><netto>100</netto>
      <product><ed_izmer><n>кг</n></ed_izmer><product_group>Молоко</product_group></product></ingredient>
    <ingredient><name>Сливки</name><isVariant>1</isVariant><MainCard>Сметана "15%"</MainCard></ingredient>
    <ingredient><name>Сметана "15%"</name><isCard>false</isCard></ingredient>
  </recipe>
  <plans>
    <planStr><type_menu_Name>Основное</type_menu_Name><day><n>День 1</n></day>
      <eating><n>Обед</n><t>12:00</t></eating><cards><cname>Тефтели</cname><number>14</number></cards></planStr>
    <planStr><type_menu_Name>Основное</type_menu_Name><day><n>День 1</n></day>
      <eating><n>Обед</n></eating><cards><cname>Соус</cname></cards></planStr>
    <planStr><type_menu_Name>Нет такого</type_menu_Name><day><n>День 9</n></day>
      <eating><n>Обед</n></eating><cards><cname>Соус</cname><number>12</number></cards></planStr>
  </plans>
</entities>)";

}  // namespace

class RecipeCollectionTest : public PackageTest {
protected:
    // Takes a complete query whose result has an id column. A query that can match several rows
    // has to choose one itself, as the sour cream lookup does with top 1 and an order.
    int Id(const QString& sql) { return Lookup(sql, "id").toInt(); }
};

// Ordering by id shows the order of writing. The sauce card is stored ahead of the meatballs that
// use it, so its sour cream also precedes their beef among the products. A time_storage of 2,5 is
// stored as 2, and a product without one gets 0. The menu type with an empty name gets sumdolpotr
// 100 and sezon 1 although the package says sezon 0; the named one leaves both columns empty.
TEST_F(RecipeCollectionTest, CollectionBringsTypesCardsLinesAndPlans) {
    CollectionOptions options;
    options.stayRegime = 4;
    options.fillPlans = true;
    ASSERT_TRUE(ImportRecipeCollection(*database_, WritePackage("Сборник.xml", kCollection), options,
                                       CountSteps()));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(progressSteps_, 3);

    // An element naming the key column chooses nothing; the general menu type is "Общее".
    EXPECT_EQ(Rows("select t.shname, m.tname, m.status, m.sumdolpotr, m.sezon from type_eating t "
                   "inner join type_menu m on t.id_type_menu = m.id order by t.id",
                   {"shname", "tname", "status", "sumdolpotr", "sezon"}),
              (QStringList{"сад|Основное|2||", "ясли|Общее|0|100|1"}));
    EXPECT_EQ(Count("select * from type_menu where id = 77"), 0);

    const int sauce = Id("select * from card_recipes where cname = 'Соус'");
    const int meatballs = Id("select * from card_recipes where cname = 'Тефтели'");
    // A line holding a nested card stores that card's key, so the sauce needs its key before the
    // meatballs' lines are written, although it stands second in the package.
    ASSERT_LT(sauce, meatballs);
    // Both cards name the same author, and one row serves them.
    EXPECT_EQ(Count("select * from receptur where namesh = 'Проба'"), 1);
    // The package writes decimal commas: 12,5 has to arrive as the number 12.5.
    EXPECT_EQ(Lookup("select * from card_recipes where id = " + QString::number(meatballs), "fat").toDouble(), 12.5);
    // This card has no such element in the package; the column then holds a single space, not an
    // empty text.
    EXPECT_EQ(Lookup("select * from card_recipes where id = " + QString::number(sauce), "orgOc").toString(), " ");
    // The meatballs have two weights. The one for сад is kept, the one for нет is dropped because
    // no eater type has that short name.
    EXPECT_EQ(Rows("select * from output order by id", {"id_card_recipe", "output1", "output2"}),
              QStringList{QString::number(meatballs) + "|80|40"});
    // Children of the nutrition element go to different places: fat fills a column of the card,
    // while b9 becomes a card_vitamin row joined to the vitamin of that name.
    EXPECT_EQ(Rows("select v.vname, c.kol from card_vitamin c inner join vitamin v on c.id_vitamin = v.id "
                   "where c.id_card_recipes = " + QString::number(meatballs),
                   {"vname", "kol"}),
              QStringList{"b9|0.3"});

    // The missing product is made once with its unit, group and contents.
    EXPECT_EQ(Rows("select p.pname, p.time_storage, g.pname as gname from products p inner join "
                   "product_group g on p.id_product_group = g.id order by p.id",
                   {"pname", "time_storage", "gname"}),
              (QStringList{"Сметана \"15%\"|0|Молоко", "Говядина|2|Мясо"}));
    // Lines: product, comment on it, nested card; product, variant of it, product.
    const int beefLine = Id("select r.id from recipes r inner join products p on r.id_product = p.id "
                            "where p.pname = 'Говядина'");
    // Two lines of the sauce card use the sour cream, one before the variant and one after it. The
    // variant must hang on the first, hence top 1 by id. The asterisk is the Jet wildcard.
    const int creamLine = Id("select top 1 r.id from recipes r inner join products p on r.id_product = p.id "
                             "where p.pname like 'Сметана*' order by r.id");
    // id_product has two meanings: a product's key, or the key of a card when isCard is set, as
    // for the sauce. id_MainCard is the key of another line in recipes, not of a product or card.
    // Jet stores true as -1, and a missing brutto is read back as 0.
    EXPECT_EQ(Rows("select * from recipes where id_card_recipes = " + QString::number(meatballs) + " order by id",
                   {"isComment", "isCard", "id_product", "id_MainCard", "comment", "brutto"}),
              (QStringList{"0|0|" + Lookup("select * from products where pname='Говядина'", "id").toString() +
                               "|0||75.5",
                           "-1|0|0|" + QString::number(beefLine) + "|мякоть|0",
                           "0|-1|" + QString::number(sauce) + "|0||50"}));
    // The last line spells its isCard flag as false rather than 0, and both spellings must give 0.
    EXPECT_EQ(Rows("select * from recipes where id_card_recipes = " + QString::number(sauce) + " order by id",
                   {"isVariant", "isCard", "id_MainCard"}),
              (QStringList{"0|0|0", "-1|0|" + QString::number(creamLine), "0|0|0"}));

    // Plans: the row of an unknown menu type writes nothing, not even its day; each row reads
    // its own card fields.
    EXPECT_EQ(Rows("select d.dname, e.ename, p.id_card_recipes from (plan_menu p inner join days d "
                   "on p.id_day = d.id) inner join eating e on p.id_eating = e.id order by p.id",
                   {"dname", "ename", "id_card_recipes"}),
              QStringList{"День 1|Обед|" + QString::number(meatballs)});
    // День 1 stands in two plan rows and is still a single day. The second of those rows has a
    // card name but no number, and it must not borrow number 14 from the row before it.
    EXPECT_EQ(Count("select * from days"), 1);
}

// A package without eater types is still imported with success, but its cards are left out and the
// user is told so.
TEST_F(RecipeCollectionTest, PlansOnlyWhenAskedAndCardsOnlyWithTypesOfEaters) {
    // The table may already have rows, so the count is compared with this one and not with zero.
    const int collections = Count("select * from receptur");
    QByteArray withoutTypes = kCollection;
    // Both tags are renamed so that the XML stays well formed and the import merely finds no eater
    // types. The replacement works on a copy; kCollection keeps its text for the checks below.
    withoutTypes.replace("<type_eating>", "<type_eatingX>").replace("</type_eating>", "</type_eatingX>");
    ASSERT_TRUE(ImportRecipeCollection(*database_, WritePackage("Сборник.xml", withoutTypes), {}));
    EXPECT_EQ(messages(), QStringList{"База данных будет создана без данных о технологических картах."});
    EXPECT_EQ(Count("select * from card_recipes"), 0);
    EXPECT_EQ(Count("select * from receptur"), collections);
    EXPECT_EQ(Count("select * from plan_menu"), 0);

    // The check for plans needs only a parsed document, no database and no import.
    pugi::xml_document document;
    XmlError error;
    ASSERT_TRUE(LoadXmlText(kCollection, document, error));
    EXPECT_TRUE(PackageHasPlans(PackageRoot(document)));
    // Season names are given with their parentheses here.
    EXPECT_EQ(SeasonNumber("(зимний)"), 5);
    EXPECT_EQ(SeasonNumber("(летне-осенний)"), 8);
}

namespace {

// A card without its figures, one with them, and the products of the first.
const QByteArray kFigures = R"(<?xml version="1.0" encoding="UTF-8"?>
<entities>
  <name>Проба</name>
  <type_eating><shname>сад</shname><ename>Сад</ename><type_menu><tname>Основное</tname></type_menu></type_eating>
  <recipe><name>Каша</name><number>1</number><type>Каши</type>
    <ingredient><name>Крупа</name><isCard>0</isCard><brutto>40</brutto><netto>40</netto>
      <product><protein>10</protein><fat>2</fat><carbohyd>70</carbohyd><calories>340</calories></product></ingredient>
    <ingredient><name>Молоко</name><isCard>0</isCard><brutto>60</brutto><netto>60</netto>
      <product><protein>3</protein><fat>3,5</fat><carbohyd>4,5</carbohyd><calories>60</calories></product></ingredient>
  </recipe>
  <recipe><name>Чай</name><number>2</number><type>Напитки</type>
    <nutrition><calories>30</calories></nutrition>
    <ingredient><name>Молоко</name><isCard>0</isCard><netto>100</netto></ingredient>
  </recipe>
</entities>)";

}  // namespace

// The porridge has no figures, so they come from its lines: protein 0.4 * 10 + 0.6 * 3 = 5.8,
// calories 0.4 * 340 + 0.6 * 60 = 172. The tea gives calories alone, and that is enough to leave
// the whole card as it is: its 100 g of milk would make 60, yet 30 stays and the other columns
// remain empty.
TEST_F(RecipeCollectionTest, ACardWithoutFiguresGetsThemFromItsLines) {
    ASSERT_TRUE(ImportRecipeCollection(*database_, WritePackage("Сборник.xml", kFigures), {}));
    EXPECT_EQ(messages(), QStringList());
    // Per 100 g: 40 g of the grain and 60 g of milk. What the package gives is kept as given.
    EXPECT_EQ(Rows("select * from card_recipes order by id", {"cname", "protein", "fat", "carbohyd", "calories"}),
              (QStringList{"Каша|5.8|2.9|30.7|172", "Чай||||30"}));
}

TEST_F(RecipeCollectionTest, ACardWhoseFiguresCannotBeComputedIsNamed) {
    // A vitamin name the composition query cannot take makes every computation fail.
    database_->Execute("INSERT INTO vitamin (vname, shname, ispCard) VALUES ('Сломанный', 'x]y', True)");
    ASSERT_TRUE(ImportRecipeCollection(*database_, WritePackage("Сборник.xml", kFigures), {}));
    // Only the porridge is named. The tea brings its own calories, so nothing is computed for it
    // and nothing can fail.
    EXPECT_EQ(messages(), QStringList{"Не удалось рассчитать пищевую ценность технологических карт:\nКаша"});
    // A failed computation costs a card its figures, not its place: the import succeeds and both
    // cards are stored.
    EXPECT_EQ(Count("select * from card_recipes"), 2);
}
