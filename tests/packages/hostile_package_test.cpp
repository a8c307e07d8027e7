/*
 * Feeds malformed, out-of-range or self-contradicting XML packages to three importers and checks
 * that each is refused with one precise message and leaves the database as it was. Small builders
 * splice a fragment into an otherwise valid package, which the fixture writes out and hands to the
 * importer a case names. Text snapshots of the tables, compared before and after, show whether a
 * refused import left anything behind. The cases run in turn on one database, so each relies on
 * the earlier ones having changed nothing. Further tests import mended packages, and check which
 * messages appear when the shipped collection archive cannot be read.
 */
#include <functional>
#include <string>

#include "packages/products_package.h"
#include "packages/recipe_collection.h"
#include "packages/sanpin_package.h"
#include "packages/shipped_fill.h"
#include "packages/xml_package.h"
#include "tests/packages/package_fixture.h"

using namespace packages;

namespace {

// Lets one table of cases drive three import functions with different parameter lists;
// HostilePackageTest::Import turns the value into the call.
enum class Importer { Products, Norms, Collection };

// A valid row stands before each hostile one, so that a refusal has something to undo.
QByteArray ProductsWith(const QByteArray& rows) {
    // The fragment lands as raw text inside the products element, after Морковь. A case may
    // therefore close products, add a sibling section and open products again, as the ed_izmers
    // case does. Vitamin C is declared here so that fragments can refer to it by its short name.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><entities>"
           "<vitamins><v><vname>Витамин C</vname><shname>C</shname></v></vitamins>"
           "<products><p><pname>Морковь</pname><fat>0,1</fat><calories>35</calories>"
           "<vitamin_quantitys><v><shname>C</shname><quantity>5</quantity></v></vitamin_quantitys>"
           "</p>" +
           rows + "</products></entities>";
}

// Builds a second product, Свёкла, with a single field set: ProductField("calories", "-5") adds
// <p><pname>Свёкла</pname><calories>-5</calories></p>. Neither argument is escaped, so a value
// holding markup would change the structure of the document.
QByteArray ProductField(const char* field, const char* value) {
    return ProductsWith(QByteArray("<p><pname>Свёкла</pname><") + field + '>' + value + "</" +
                        field + "></p>");
}

// The first argument goes straight under entities after the сад type, so it can hold another
// type_eating or a different section such as rasps_calls. The second goes into replaces, after the
// valid Говядина to Кролик row.
QByteArray NormsWith(const QByteArray& type, const QByteArray& replacement = {}) {
    return "<entities><replaces><p><pname>Говядина</pname><pname_replace>Кролик</pname_replace>"
           "<pr_weight>100</pr_weight><repl_weight>98</repl_weight></p>" +
           replacement +
           "</replaces>"
           "<type_eating><shname>сад</shname><ename>Сад</ename>"
           "<normss><n><gname>Мясо</gname><pname>Говядина</pname><norm>20</norm></n></normss>"
           "</type_eating>" +
           type + "</entities>";
}

// The fragment follows the card Каша number 1, which it may repeat to provoke a duplicate or name
// as an ingredient. Names there differ in case on purpose: "каша" with number 1 has to count as
// the same card.
QByteArray CollectionWith(const QByteArray& recipes) {
    return "<entities><name>Проба</name><type_eating><shname>сад</shname><ename>Сад</ename>"
           "<type_menu><tname>Основное</tname></type_menu></type_eating>"
           "<recipe><name>Каша</name><number>1</number><weight><type>сад</type><output1>150</"
           "output1>"
           "</weight><ingredient><name>Крупа</name><netto>40</netto></ingredient></recipe>" +
           recipes + "</entities>";
}

// The p elements sit below entities and products, so the document is depth + 2 levels deep:
// Nested(63) gives 65 levels, one past the limit of 64 that the message names.
QByteArray Nested(int depth) {
    QByteArray xml = "<entities><products>";
    for (int i = 0; i < depth; ++i) {
        xml += "<p>";
    }
    // Each opened element is closed again, which keeps the document well formed and leaves its
    // depth as the only reason to refuse it.
    for (int i = 0; i < depth; ++i) {
        xml += "</p>";
    }
    return xml + "</products></entities>";
}

// Snapshot sees only what is listed here. If an importer starts to write another table, add it, or
// rows left there by a refused import go unnoticed.
const char* const kTouchedTables[] = {
    "vitamin",          "ed_izmer",     "eating",  "type_culinary", "product_group", "products",
    "vitamin_quantity", "sezon",        "replace", "type_menu",     "type_eating",   "fnorms",
    "fnorms_vit",       "sobblud",      "norms",   "rasps_call",    "receptur",      "type_meal",
    "card_recipes",     "card_vitamin", "output",  "recipes",       "days",          "plan_menu"};

}  // namespace

class HostilePackageTest : public PackageTest {
protected:
    void SetUp() override {
        PackageTest::SetUp();
        // NormsWith refers to these two products by name but carries no section describing them,
        // so they are put in the table beforehand. They are also part of the snapshot taken before
        // the first case.
        for (const char* product : {"Говядина", "Кролик"}) {
            database_->Execute("INSERT INTO products (pname) VALUES (?)",
                               {QString::fromUtf8(product)});
        }
    }

    // Every row of every table an import writes, all columns, in key order.
    QStringList Snapshot() {
        QStringList rows;
        for (const char* table : kTouchedTables) {
            // The brackets make the engine read names such as replace or output as tables,
            // whatever else those words mean in its SQL.
            jet::Recordset recordset =
                database_->OpenRecordset(QStringLiteral("select * from [%1]").arg(table));
            QStringList tableRows;
            for (; !recordset.EOF_(); recordset.MoveNext()) {
                QStringList values;
                for (int i = 0; i < recordset.fieldCount(); ++i) {
                    values << recordset.value(i).toString();
                }
                tableRows << values.join(u'|');
            }
            // The query has no order by, so the rows are sorted as text to make two snapshots
            // comparable whatever order the engine returns. It is text order: a row starting "10|"
            // comes before one starting "2|". Sorting happens per table, before the rows join the
            // common list.
            tableRows.sort();
            // A heading such as "products:2" keeps the tables apart, so a row moving from one
            // table to another shows as a difference, and a failure tells where the count changed.
            rows << QString::fromLatin1(table) + u':' + QString::number(tableRows.size());
            rows += tableRows;
        }
        return rows;
    }

    // Passes on the importer's own result, true for success. Each call gets CountSteps(), which
    // ties the import to the progressSteps_ check at the end of the refusal test.
    bool Import(Importer importer, const QString& path) {
        switch (importer) {
            case Importer::Products:
                return ImportProductsPackage(*database_, path, CountSteps());
            case Importer::Norms:
                return ImportSanPinPackage(*database_, path, {}, CountSteps());
            case Importer::Collection:
                return ImportRecipeCollection(*database_, path, {}, CountSteps());
        }
        // Reached only by a value outside the enumerators. With no default label in the switch, a
        // compiler can warn when a new importer has no branch.
        return false;
    }
};

TEST_F(HostilePackageTest, RefusedPackageNamesFileElementAndValueAndWritesNothing) {
    // The named text is matched as a part of the message, so it may be just the quoted value or
    // may include the reason. It is UTF-8, like the XML. Literals are split after some hex
    // escapes, as in "\xAE" "3,2%", because a hex escape swallows following hex digits and would
    // take the 3 as well. The bytes EF BF BD expected in messages are the replacement character
    // U+FFFD, shown in place of the invisible or control character.
    const struct {
        const char* what;
        Importer importer;
        QByteArray xml;
        int code;
        std::string named;  // the element or the value the message names
    } cases[] = {
        {"energy past Single", Importer::Products, ProductField("calories", "1e309"), kRefusedValue,
         "«entities/products/p/calories», значение «1e309»"},
        {"shelf life with a fraction its column would round away", Importer::Products,
         ProductField("time_storage", "2,5"), kRefusedValue,
         "time_storage», значение «2,5»: допустимо только целое число."},
        {"past any double", Importer::Products, ProductField("fat", "1e400"), kRefusedValue,
         "«1e400»"},
        {"infinity", Importer::Products, ProductField("protein", "Infinity"), kRefusedValue,
         "«Infinity»"},
        {"not a number", Importer::Products, ProductField("carbohyd", "NaN"), kRefusedValue,
         "«NaN»"},
        {"negative energy", Importer::Products, ProductField("calories", "-5"), kRefusedValue,
         "«-5»"},
        {"negative price", Importer::Products, ProductField("plpris", "-0,5"), kRefusedValue,
         "«-0,5»"},
        {"storage time past Long", Importer::Products,
         ProductField("time_storage", "99999999999999999999"), kRefusedValue,
         "time_storage», значение «99999999999999999999»"},
        {"negative vitamin content", Importer::Products,
         ProductsWith("<p><pname>Свёкла</pname><vitamin_quantitys><v><shname>C</shname>"
                      "<quantity>-1</quantity></v></vitamin_quantitys></p>"),
         kRefusedValue, "quantity», значение «-1»"},
        {"season day past Long", Importer::Products,
         ProductsWith("<p><pname>Свёкла</pname><sezons><s><day_n>1e10</day_n><day_o>1</day_o>"
                      "</s></sezons></p>"),
         kRefusedValue, "day_n», значение «1e10»"},
        {"unit factor past Single", Importer::Products,
         ProductsWith("</products><ed_izmers><e><ename>пуд</ename><koef>1e39</koef></e></ed_izmers>"
                      "<products>"),
         kRefusedValue, "«1e39»"},
        {"two vitamins with one short name", Importer::Products,
         "<entities><vitamins><v><vname>Витамин C</vname><shname>C</shname></v>"
         "<v><vname>Аскорбинка</vname><shname>c</shname></v></vitamins></entities>",
         kRepeatedKey, "shname», значение «c»: повторяется"},
        {"one product twice", Importer::Products, ProductsWith("<p><pname>МОРКОВЬ</pname></p>"),
         kRepeatedKey, "«МОРКОВЬ»"},
        {"product name longer than the cards edit", Importer::Products,
         ProductsWith("<p><pname>" + QByteArray(256, 'x') + "</pname></p>"), kRefusedValue,
         "pname», значение «" + std::string(80, 'x') + "…»: текст длиннее 255 символов"},
        {"product name turned around by a bidirectional override", Importer::Products,
         ProductsWith("<p><pname>Дрожжи \xE2\x80\xAE" "3,2%</pname></p>"), kRefusedValue,
         "pname», значение «Дрожжи \xEF\xBF\xBD" "3,2%»: текст содержит невидимые или управляющие "
         "символы."},
        {"card name with a control character", Importer::Collection,
         CollectionWith("<recipe><name>Чай\x07</name></recipe>"), kRefusedValue,
         "name», значение «Чай\xEF\xBF\xBD»: текст содержит невидимые или управляющие символы."},
        {"one eater type twice", Importer::Norms,
         NormsWith("<type_eating><shname>ясли</shname></type_eating>"
                   "<type_eating><shname>ясли</shname></type_eating>"),
         kRepeatedKey, "shname», значение «ясли»"},
        {"negative norm", Importer::Norms,
         NormsWith("<type_eating><shname>ясли</shname><normss><n><gname>Мясо</gname>"
                   "<pname>Кролик</pname><norm>-20</norm></n></normss></type_eating>"),
         kRefusedValue, "norm», значение «-20»"},
        {"energy norm past Single", Importer::Norms,
         NormsWith("<type_eating><shname>ясли</shname><fnorms><f><ncalories>1e309</ncalories></f>"
                   "</fnorms></type_eating>"),
         kRefusedValue, "ncalories», значение «1e309»"},
        {"replacement weight not a number", Importer::Norms,
         NormsWith({},
                   "<p><pname>Кролик</pname><pname_replace>Говядина</pname_replace>"
                   "<pr_weight>NaN</pr_weight></p>"),
         kRefusedValue, "pr_weight», значение «NaN»"},
        {"meal share past Long", Importer::Norms,
         NormsWith("<rasps_calls><r><eating><n>Завтрак</n></eating><proz1>99999999999</proz1></r>"
                   "</rasps_calls>"),
         kRefusedValue, "proz1», значение «99999999999»"},
        {"seasonal loss past the whole", Importer::Products,
         ProductsWith("<p><pname>Свёкла</pname><sezons><s><day_n>1</day_n><mes_n>0</mes_n>"
                      "<day_o>28</day_o><mes_o>1</mes_o><proz>150</proz></s></sezons></p>"),
         kRefusedValue, "proz», значение «150»: число вне допустимого диапазона (от 0 до 100)."},
        {"meal share past the whole", Importer::Norms,
         NormsWith("<rasps_calls><r><eating><n>Завтрак</n></eating><proz1>101</proz1></r>"
                   "</rasps_calls>"),
         kRefusedValue, "proz1», значение «101»: число вне допустимого диапазона (от 0 до 100)."},
        {"dish volume of tonnes", Importer::Norms,
         NormsWith("<type_eating><shname>ясли</shname><sobbluds><s><ename>Обед</ename>"
                   "<objemmin>1e20</objemmin></s></sobbluds></type_eating>"),
         kRefusedValue,
         "objemmin», значение «1e20»: число вне допустимого диапазона (от 0 до 100000)."},
        {"card naming itself", Importer::Collection,
         CollectionWith("<recipe><name>Соус</name><number>2</number><ingredient><name>Соус</name>"
                        "<isCard>1</isCard></ingredient></recipe>"),
         kCardContainsItself, "«Соус»: технологическая карта содержит саму себя"},
        {"cards holding each other", Importer::Collection,
         CollectionWith("<recipe><name>А</name><ingredient><name>Б</name><isCard>1</isCard>"
                        "</ingredient></recipe><recipe><name>Б</name><ingredient><name>А</name>"
                        "<isCard>true</isCard></ingredient></recipe>"),
         kCardContainsItself, "содержит саму себя"},
        {"one card twice", Importer::Collection,
         CollectionWith("<recipe><name>каша</name><number>1</number></recipe>"), kRepeatedKey,
         "«каша № 1»"},
        {"card number past its column", Importer::Collection,
         CollectionWith("<recipe><name>Чай</name><number>99999999999</number></recipe>"),
         kRefusedValue, "number», значение «99999999999»: текст длиннее 10 символов"},
        {"negative output", Importer::Collection,
         CollectionWith("<recipe><name>Чай</name><weight><type>сад</type><output1>-150</output1>"
                        "</weight></recipe>"),
         kRefusedValue, "output1», значение «-150»"},
        {"output of a portion of tonnes", Importer::Collection,
         CollectionWith("<recipe><name>Чай</name><weight><type>сад</type><output1>100001</output1>"
                        "</weight></recipe>"),
         kRefusedValue, "output1», значение «100001»: число вне допустимого диапазона"},
        {"output with a fraction its column would round away", Importer::Collection,
         CollectionWith("<recipe><name>Чай</name><weight><type>сад</type><output1>150,5</output1>"
                        "</weight></recipe>"),
         kRefusedValue, "output1», значение «150,5»: допустимо только целое число."},
        {"output below a gram, which would be none", Importer::Collection,
         CollectionWith("<recipe><name>Чай</name><weight><type>сад</type><output2>0.4</output2>"
                        "</weight></recipe>"),
         kRefusedValue, "output2», значение «0.4»: допустимо только целое число."},
        {"card number of 100 000 characters, echoed cut", Importer::Collection,
         CollectionWith("<recipe><name>Чай</name><number>" + QByteArray(100000, '7') +
                        "</number></recipe>"),
         kRefusedValue, "значение «" + std::string(80, '7') + "…»: текст длиннее 10 символов"},
        {"ingredient weight past Single", Importer::Collection,
         CollectionWith(
             "<recipe><name>Чай</name><ingredient><name>Вода</name><brutto>1e309</brutto>"
             "</ingredient></recipe>"),
         kRefusedValue, "brutto», значение «1e309»"},
        {"product of a card with a negative energy", Importer::Collection,
         CollectionWith("<recipe><name>Чай</name><ingredient><name>Сахар</name><product>"
                        "<calories>-399</calories></product></ingredient></recipe>"),
         kRefusedValue, "calories», значение «-399»"},
        {"nested 75,000 levels", Importer::Collection, Nested(75000), kNestingTooDeep, "глубже 64"},
        {"nested 65 levels", Importer::Products, Nested(63), kNestingTooDeep, "глубже 64"},
        {"declared an encoding not read", Importer::Products,
         "<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?><entities/>", kWrongEncoding,
         "«ISO-8859-5» не поддерживается"},
        {"UTF-8 declared windows-1251", Importer::Products,
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?><entities><products><p><pname>Свёкла"
         "</pname></p></products></entities>",
         kWrongEncoding, "windows-1251, но записан в UTF-8"},
        {"invalid UTF-8", Importer::Products, ProductsWith("<p><pname>\xD0\x9C\xFF</pname></p>"),
         kInvalidBytes, "кодировки UTF-8"},
        {"entities declared", Importer::Collection,
         "<!DOCTYPE e [<!ENTITY g \"Зонд\"><!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>" +
             CollectionWith("<recipe><name>&g;&xxe;</name></recipe>"),
         kEntityDeclarations, "Объявления сущностей"},
    };
    // Taken once, not per case, so a leftover from one case also fails those after it. The first
    // failing trace names the case that caused it.
    const QStringList before = Snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up over the whole loop, so the count is remembered and exactly one more is
        // required: a silent refusal and a doubled message both fail.
        const qsizetype shown = messages().size();
        EXPECT_FALSE(Import(c.importer, WritePackage("Пакет.xml", c.xml)));
        // An assertion that stops the test, because without a new message back() below would read
        // that of an earlier case, or an empty list.
        ASSERT_EQ(messages().size(), shown + 1);
        const QString message = messages().back();
        // The message opens with the numeric code of the case and the file name, so a refusal for
        // a different reason fails here even if it quotes the same value.
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("Обнаружены ошибки в формате файла. %1 «Пакет.xml»: ").arg(c.code)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromStdString(c.named))) << message.toStdString();
        // Guards against echoing input at full length. The card number of 100 000 digits must
        // appear as its first 80 characters and an ellipsis, which leaves ample room below 500.
        EXPECT_LT(message.size(), 500);
        EXPECT_EQ(Snapshot(), before);
    }
    // No refused import may have reported progress, so the refusal has to come before the first
    // step. Being checked after the loop, a failure here does not tell which case was at fault.
    EXPECT_EQ(progressSteps_, 0);
}

// The fixtures above are hostile by one value only: the same packages with it mended import.
TEST_F(HostilePackageTest, MendedFixturesImport) {
    // Zero is the edge of the accepted range: the refusal cases turn down -5 in the same field.
    EXPECT_TRUE(ImportProductsPackage(*database_,
                                      WritePackage("Пакет.xml", ProductField("calories", "0"))));
    EXPECT_TRUE(ImportSanPinPackage(
        *database_,
        WritePackage("Пакет.xml",
                     NormsWith("<type_eating><shname>ясли</shname><normss><n>"
                               "<gname>Мясо</gname><pname>Кролик</pname><norm>20</norm>"
                               "</n></normss></type_eating>")),
        {}));
    // Соус now holds Каша, a card of the same package, instead of itself, so a card used as an
    // ingredient is accepted as long as no cycle arises.
    EXPECT_TRUE(ImportRecipeCollection(
        *database_,
        WritePackage("Пакет.xml",
                     CollectionWith("<recipe><name>Соус</name><ingredient><name>Каша</name>"
                                    "<isCard>1</isCard></ingredient></recipe>")),
        {}));
    // Comparing the whole list, rather than its size, makes a failure print the messages that were
    // shown.
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(Count("select * from products where pname = 'Свёкла'"), 1);
    // One norm comes from the сад type built into NormsWith and one from the added ясли type.
    EXPECT_EQ(Count("select * from norms"), 2);
    // Only the Каша line inside Соус is marked as a card; Крупа inside Каша is an ordinary
    // ingredient.
    EXPECT_EQ(Count("select * from recipes where iscard = True"), 1);
}

// A collection archive whose package cannot be read is told by the package's own error when a
// new database looks for its plans, not as an archive that is missing.
TEST_F(HostilePackageTest, AnUnreadableCollectionIsToldByItsOwnError) {
    ASSERT_TRUE(QDir(programFolder()).mkpath("Примеры"));
    // The collection XML breaks off with entities still open, while the products package beside it
    // is complete, so the error can only concern Сборник.xml.
    WriteArchive(programFolder() + "/Примеры/Сборник блюд.zip",
                 {{"Сборник.xml", "<entities><name>Проба"}, {"Продукты.xml", ProductsWith("")}});
    // False alone would not tell an unreadable collection from one without plans; the messages
    // checked below make the difference.
    EXPECT_FALSE(ShippedCollectionHasPlans());
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith("Обнаружены ошибки в формате файла.") &&
                messages().last().contains("Сборник.xml"))
        << messages().join('\n').toStdString();
    // Looks through the whole list, not just the last entry, so a "not found" message shown
    // earlier fails too.
    EXPECT_TRUE(messages().filter("Файл не был найден").isEmpty());
}

// A damaged collection archive is told, with what to do, by its name; not as a ZIP archive
// being made, nor then as missing.
TEST_F(HostilePackageTest, ADamagedCollectionArchiveIsToldByItsName) {
    ASSERT_TRUE(QDir(programFolder()).mkpath("Примеры"));
    const QString archive = programFolder() + "/Примеры/Сборник блюд.zip";
    {
        // The inner scope destroys the QFile, which flushes and closes it before the archive is
        // read.
        QFile file(archive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file exists and is not empty, but 500 letters x hold no ZIP structure at all.
        file.write(QByteArray(500, 'x'));
    }
    EXPECT_FALSE(ShippedCollectionHasPlans());
    // The path is expected with the platform's own separators, so on Windows with backslashes,
    // although it was put together with forward slashes.
    const QString told = QStringLiteral(
                             "Архив %1 поврежден или не является архивом, и справочные "
                             "пакеты из него не прочитаны. Замените его исправной "
                             "копией из установочного пакета программы.")
                             .arg(QDir::toNativeSeparators(archive));
    // Needed before the next check, which would pass on an empty list as 0 equals 0.
    ASSERT_FALSE(messages().isEmpty());
    // The sizes match only if every message contains the expected text: two messages with one
    // about something else give 1 against 2. Repeats of the right message are accepted.
    EXPECT_EQ(messages().filter(told).size(), messages().size())
        << messages().join('\n').toStdString();
}
