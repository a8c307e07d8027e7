/*
 * Feeds small XML texts to the package reader and checks what comes out: elements by path and
 * position, decoded text, refusal codes, and numbers and flags read from text. Tests of good input
 * go through Load, which parses into a document the test owns and returns its root. Tests of
 * refusals call LoadXmlText or LoadXmlFile directly and look at the XmlError they fill.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "packages/xml_package.h"

using namespace packages;

namespace {

// The returned node is only a handle into the document, so the document must outlive it. EXPECT is
// used because a fatal ASSERT cannot leave a function that returns a value.
pugi::xml_node Load(pugi::xml_document& document, const QByteArray& xml) {
    XmlError error;
    EXPECT_TRUE(LoadXmlText(xml, document, error)) << error.reason.toStdString();
    return PackageRoot(document);
}

// Child elements of the root by position: name 0, the recipe without an attribute 1, the recipe
// with an id 2, plans 3. The tests index by these positions, so an element added in between shifts
// them.
const QByteArray kRecipes = R"(<?xml version="1.0" encoding="UTF-8"?>
<entities>
  <!-- a comment does not count as a child -->
  <name>Сборник</name>
  <recipe><name>Первый</name>
    <ingredient><name>мука</name></ingredient>
    <ingredient><name>сахар</name><product><fat>1</fat></product></ingredient>
  </recipe>
  <recipe id="7"><name>Второй</name></recipe>
  <plans><planStr><day><dname>День 1</dname></day></planStr></plans>
</entities>)";

}  // namespace

TEST(XmlPathTest, FindsByFullPathWithinTheStartElement) {
    pugi::xml_document document;
    const pugi::xml_node root = Load(document, kRecipes);
    EXPECT_EQ(FindElementByPath(root, "entities"), root);
    const pugi::xml_node first = ChildElements(root)[1];
    const pugi::xml_node second = ChildElements(first)[2];
    // From the second ingredient, its own name and not the first one's.
    EXPECT_EQ(Text(FindElementByPath(second, "entities/recipe/ingredient/name")), "сахар");
    // The earlier of two elements at one path.
    EXPECT_EQ(Text(FindElementByPath(root, "entities/recipe/name")), "Первый");
    // The first recipe carrying the attribute, passing over the one without.
    EXPECT_EQ(Text(ChildAt(FindElementByPath(root, "entities/recipe/@id"), 0)), "Второй");
    // None of these finds an element: an empty path, an attribute with no element before it, a
    // wrong letter case, a path without the root's own name, and fat sought directly under recipe
    // although it lies two levels deeper.
    for (const char* nothing : {"", "@id", "Entities/recipe", "recipe/name", "entities/recipe/fat"}) {
        EXPECT_FALSE(FindElementByPath(root, nothing)) << nothing;
    }
    EXPECT_EQ(ElementPath(FindElementByPath(root, "entities/plans/planStr")), "entities/plans/planStr");
    EXPECT_FALSE(HasAttributes(root));
    EXPECT_TRUE(HasAttributes(ChildElements(root)[2]));
}

TEST(XmlPathTest, PositionsCountElementsNotWhitespaceOrComments) {
    pugi::xml_document document;
    const pugi::xml_node root = Load(document, kRecipes);
    EXPECT_EQ(ChildText(root, 0), "Сборник");
    EXPECT_EQ(LocalName(ChildAt(root, 1)), "recipe");
    // Text content is the whole text below, untrimmed.
    pugi::xml_document spaced;
    EXPECT_EQ(Text(Load(spaced, "<a><b> x </b><c>y</c></a>")), " x y");
}

TEST(XmlLoadTest, ReadsWindows1251AndReportsMalformedFiles) {
    pugi::xml_document document;
    const QByteArray cp1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                              "<entities><name>\xCC\xEE\xEB\xEE\xEA\xEE \xB8</name></entities>";
    EXPECT_EQ(ChildText(Load(document, cp1251), 0), "Молоко ё");

    XmlError error;
    // The element a is still open when entities closes, so parsing fails. A file that does not
    // exist also gives a non-zero code, so one test of the code covers both.
    EXPECT_FALSE(LoadXmlText("<entities><a></entities>", document, error));
    EXPECT_NE(error.code, 0);
    EXPECT_TRUE(FormatErrorMessage(error).startsWith("Обнаружены ошибки в формате файла. "));
    EXPECT_TRUE(FormatErrorMessage(error).endsWith(" Файл не был открыт."));
    EXPECT_FALSE(LoadXmlFile("/nonexistent/Продукты.xml", document, error));
    EXPECT_NE(error.code, 0);
}

TEST(XmlLoadTest, ReadsTheDeclaredEncodingAndRefusesAnyOther) {
    const struct {
        QByteArray xml;
        const char* name;
    } readable[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><e><n>Молоко ё</n></e>", "Молоко ё"},
        {"\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><e><n>Молоко ё</n></e>", "Молоко ё"},
        {"<e><n>Молоко ё</n></e>", "Молоко ё"},
        {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?><e><n>\xED\xCF\xCC\xCF\xCB\xCF \xA3\xB3</n></e>",
         "Молоко ёЁ"},
        {"<?xml version=\"1.0\" encoding=\"cp1251\"?><e><n>\xCC\xEE\xEB\xEE\xEA\xEE \xB8</n></e>",
         "Молоко ё"},
        // A DOCTYPE that declares no entities is passed over.
        {"<!DOCTYPE e><e><n>Молоко ё</n></e>", "Молоко ё"},
    };
    for (const auto& r : readable) {
        pugi::xml_document document;
        EXPECT_EQ(ChildText(Load(document, r.xml), 0), QString::fromUtf8(r.name)) << r.xml.toStdString();
    }
    // The UTF-16 sample needs its explicit length of 10, because a plain string would end at its
    // first zero byte. The KOI8-R sample holds UTF-8 text whose bytes are KOI8-R characters too,
    // so only the content gives the mismatch away. Among the invalid bytes, C0 AF is an overlong
    // form, ED A0 80 a surrogate, D0 a lead byte with no continuation, and 98 has no character in
    // windows-1251.
    const struct {
        QByteArray xml;
        int code;
    } refused[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-5\"?><e/>", kWrongEncoding},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><e/>", kWrongEncoding},
        {QByteArray("\xFF\xFE<\0e\0/\0>\0", 10), kWrongEncoding},
        {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?><e>Молоко</e>", kWrongEncoding},
        {"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?><e/>", kWrongEncoding},
        {"<e>\xCC\xEE\xEB\xEE\xEA\xEE</e>", kInvalidBytes},
        {"<e>\xC0\xAF</e>", kInvalidBytes},
        {"<e>\xED\xA0\x80</e>", kInvalidBytes},
        {"<e>\xD0</e>", kInvalidBytes},
        {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><e>\x98</e>", kInvalidBytes},
        {"<!DOCTYPE e [<!ENTITY a \"b\">]><e>&a;</e>", kEntityDeclarations},
        {"<!DOCTYPE e [<!ENTITY % p SYSTEM \"http://127.0.0.1/x\"> %p;]><e/>", kEntityDeclarations},
    };
    for (const auto& r : refused) {
        pugi::xml_document document;
        XmlError error;
        EXPECT_FALSE(LoadXmlText(r.xml, document, error)) << r.xml.toStdString();
        EXPECT_EQ(error.code, r.code) << r.xml.toStdString();
        // A refusal leaves no root element, so a caller cannot go on with a half-read tree.
        EXPECT_FALSE(document.document_element());
    }
}

TEST(XmlLoadTest, RefusesNestingPastTheLimitWithoutRecursion) {
    const auto nested = [](int depth) {
        return QByteArray("<a>").repeated(depth) + "text" + QByteArray("</a>").repeated(depth);
    };
    pugi::xml_document document;
    XmlError error;
    EXPECT_TRUE(LoadXmlText(nested(kMaxPackageDepth), document, error));
    EXPECT_EQ(Text(document.document_element()), "text");
    // The first depth tests the exact edge of the limit; 75000 levels could exhaust the stack of a
    // check that recursed once per level.
    for (const int depth : {kMaxPackageDepth + 1, 75000}) {
        EXPECT_FALSE(LoadXmlText(nested(depth), document, error));
        EXPECT_EQ(error.code, kNestingTooDeep);
    }
    // An element after the text of the deepest allowed one is one level too deep.
    EXPECT_FALSE(LoadXmlText(QByteArray("<a>").repeated(kMaxPackageDepth) + "text<b/>" +
                                 QByteArray("</a>").repeated(kMaxPackageDepth),
                             document, error));
    EXPECT_EQ(error.code, kNestingTooDeep);
}

TEST(XmlLoadTest, NamesTheFileOfARefusal) {
    QTemporaryDir folder;
    const QString path = folder.filePath("Продукты.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"KOI8-U\"?><entities/>");
    file.close();
    pugi::xml_document document;
    XmlError error;
    EXPECT_FALSE(LoadXmlFile(path, document, error));
    // The message carries the code, the file name without its folder, and the encoding name as the
    // file spells it.
    EXPECT_EQ(FormatErrorMessage(error),
              QStringLiteral("Обнаружены ошибки в формате файла. %1 «Продукты.xml»: Кодировка «KOI8-U» "
                             "не поддерживается. Файл не был открыт.")
                  .arg(kWrongEncoding));
}

TEST(NumberReaderTest, TakesTheLeadingNumber) {
    const struct {
        const char* text;
        bool commaIsPoint;
        double number;
    } cases[] = {
        {"12,5 г", true, 12.5}, {"0,75", true, 0.75},  {"2,5", false, 2},   {" 47.5", true, 47.5},
        {"abc", true, 0},       {"", true, 0},         {"-5", true, -5},    {"1 400", true, 1400},
    };
    // What follows the number is ignored, so "12,5 г" gives 12.5, and "2,5" gives 2 when the comma
    // is not a point. A space between digits is skipped, making "1 400" 1400, and text without a
    // number gives 0.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ReadNumber(c.text, c.commaIsPoint), c.number) << c.text;
    }
    // 35.625 is exact in binary and so a true half: it goes to the even 35.62, where rounding half
    // up would give 35.63.
    EXPECT_DOUBLE_EQ(RoundHalfEven(35.625, 2), 35.62);
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.675, 4), 0.675);
    for (const char* yes : {"true", "TRUE", "1", "-1"}) {
        EXPECT_TRUE(ReadFlag(yes)) << yes;
    }
    for (const char* no : {"false", "0", "да", ""}) {
        EXPECT_FALSE(ReadFlag(no)) << no;
    }
}
