/*
 * Tests the storage side of the product card without a window: checking entered values, reading a
 * product into display texts and list ids, and saving it with its vitamin amounts. Tests mostly
 * start from the stored product 10 or the complete Kefir() values and alter the part in question.
 * Form fields and nutrient entries match the values by position, so a refusal's index points into
 * the same lists, and the entries must be read again once a test adds a vitamin. Results are
 * confirmed by querying the tables after a save, including what must have stayed unchanged.
 */
#include <gtest/gtest.h>

#include "tests/cards/product_fixture.h"

using namespace cards;

namespace {

// The value goes in exactly as the message is expected to echo it: callers pass it already
// trimmed, shortened or with replacement characters.
QString Wrong(const QString& value, const QString& caption) {
    return "Значение \"" + value + "\" поля \"" + caption +
           "\" не корректно. Измените введенное значение.";
}

}  // namespace

TEST_F(ProductTest, RefusesInFieldOrderThenNutrients) {
    // The index counts within the fields or within the nutrients, and the flag says which: 0 is
    // the product group when it is false and proteins when it is true.
    struct Case {
        const char* what;
        std::function<void(ProductCardValues&)> change;
        QString message;
        int index;
        bool nutrient;
    };
    // The first two cases hold two faults each and expect only the earlier one, which fixes the
    // order of checking. In the echo, control and direction characters become U+FFFD, outer spaces
    // go, and long text is cut: 101 characters come back as the first 80 and an ellipsis. Number
    // limits differ by field: shelf life refuses "12,5" because it must be whole, a price refuses
    // 1e20 though a double can hold it, and 1e309 is past the range of a double.
    const Case cases[] = {
        {"no group and no name",
         [](ProductCardValues& v) {
             v.fields[0] = {"", false, 0};
             v.fields[1].text = "";
         },
         "Необходимо обязательно выбрать строку в списке \"Группа продуктов\".", 0, false},
        {"blank name before the unit",
         [](ProductCardValues& v) {
             // Spaces alone count as blank, so this gives the message for a field not filled in.
             v.fields[1].text = "  ";
             v.fields[2] = {};
         },
         "Необходимо обязательно заполнить поле \"Наименование\".", 1, false},
        {"name holding a right-to-left override",
         [](ProductCardValues& v) { v.fields[1].text = "Дрожжи \u202e3,2%"; },
         Wrong("Дрожжи \ufffd3,2%", "Наименование"), 1, false},
        {"code holding a tab", [](ProductCardValues& v) { v.fields[3].text = "12\t34"; },
         Wrong("12\ufffd34", "Шифр продукта"), 3, false},
        {"typed unit not in the list",
         [](ProductCardValues& v) {
             // Text alone is not a choice: without a selected list row the answer is the same as
             // for an empty list.
             v.fields[2] = {"литр", false, 0};
         },
         "Необходимо обязательно выбрать строку в списке \"Ед.изм.\".", 2, false},
        {"code too long for its column",
         [](ProductCardValues& v) { v.fields[3].text = QString(101, 'x'); },
         Wrong(QString(80, 'x') + u'…', "Шифр продукта"), 3, false},
        {"code of 100 000 characters, echoed cut",
         [](ProductCardValues& v) { v.fields[3].text = QString(100000, u'я'); },
         Wrong(QString(80, u'я') + u'…', "Шифр продукта"), 3, false},
        {"blank shelf life", [](ProductCardValues& v) { v.fields[4].text = ""; },
         "Необходимо обязательно заполнить поле \"Срок хранения\".", 4, false},
        {"shelf life in letters", [](ProductCardValues& v) { v.fields[4].text = " abc "; },
         Wrong("abc", "Срок хранения"), 4, false},
        {"fractional shelf life", [](ProductCardValues& v) { v.fields[4].text = "12,5"; },
         Wrong("12,5", "Срок хранения"), 4, false},
        {"no period unit", [](ProductCardValues& v) { v.fields[5] = {}; },
         "Необходимо обязательно выбрать строку в списке \"Период срока хранения\".", 5, false},
        {"inedible share above 100", [](ProductCardValues& v) { v.fields[7].text = "150"; },
         Wrong("150", "% несъедобной части"), 7, false},
        {"negative inedible share", [](ProductCardValues& v) { v.fields[7].text = "-5"; },
         Wrong("-5", "% несъедобной части"), 7, false},
        {"price in letters", [](ProductCardValues& v) { v.fields[8].text = "дорого"; },
         Wrong("дорого", "Плановая цена,  за единицу измерения"), 8, false},
        {"price of 1e20", [](ProductCardValues& v) { v.fields[8].text = "1e20"; },
         Wrong("1e20", "Плановая цена,  за единицу измерения"), 8, false},
        {"negative price", [](ProductCardValues& v) { v.fields[8].text = "-62,5"; },
         Wrong("-62,5", "Плановая цена,  за единицу измерения"), 8, false},
        {"VAT past its double's range", [](ProductCardValues& v) { v.fields[9].text = "1e309"; },
         Wrong("1e309", "Процент НДС, %"), 9, false},
        {"blank proteins", [](ProductCardValues& v) { v.nutrients[0] = " "; },
         "Необходимо обязательно заполнить поле \"Белки, г\".", 0, true},
        {"negative fats", [](ProductCardValues& v) { v.nutrients[1] = "-1"; },
         Wrong("-1", "Жиры, г"), 1, true},
        {"calories in letters", [](ProductCardValues& v) { v.nutrients[3] = "abc"; },
         Wrong("abc", "Калорий, ккал"), 3, true},
        {"vitamin in letters", [](ProductCardValues& v) { v.nutrients[5] = "1,2,3"; },
         Wrong("1,2,3", "C"), 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from a fresh set of valid values keeps one case's fault out of the next.
        ProductCardValues values = Kefir();
        c.change(values);
        // Id 0 without the copy flag checks a new product. No stored product is named "Кефир", so
        // the altered part is the only cause for refusal.
        const auto refusal = CheckProductCard(db(), formFields_, entries_, values, 0, false);
        ASSERT_TRUE(refusal.has_value());
        // The bound holds even for the code of 100 000 characters, because the echo is shortened
        // before it enters the message.
        EXPECT_LT(refusal->message.size(), 200);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->index, c.index);
        EXPECT_EQ(refusal->nutrient, c.nutrient);
    }
}

TEST_F(ProductTest, AcceptsNegativeUncheckedNumbersAndBlankOptionalOnes) {
    ProductCardValues values = Kefir();
    // The limit itself is allowed: 100 passes here, while 150 is refused in the test above.
    values.fields[7].text = "100";
    values.fields[8].text = "";
    values.fields[9].text = "";
    values.nutrients[3] = "-1";  // calories are not checked for sign
    // A blank vitamin passes, whereas blank proteins are refused.
    values.nutrients[4] = "";
    EXPECT_FALSE(CheckProductCard(db(), formFields_, entries_, values, 0, false).has_value());
}

TEST_F(ProductTest, NameIsUniqueIgnoringLetterCase) {
    // The quotes in this name matter because the comparison must find it as typed, whatever
    // quoting a query needs.
    Run({"INSERT INTO products (id, pname) VALUES (11, 'Сыр \"Российский\"')"});
    struct Case {
        QString name;
        std::int32_t productId;
        bool copy;
        bool taken;
    };
    // Product 10 may keep its own name in any letter case, since its own row is left out of the
    // search. With the copy flag the same id and name are refused, because the copy would stand
    // beside its source. "молоко " is taken because the trailing space is ignored, and a longer
    // name that merely starts with "Молоко" is free.
    const Case cases[] = {
        {"МОЛОКО", 0, false, true},
        {"молоко ", 0, false, true},
        {"Молоко", 10, false, false},
        {"мОлОко", 10, false, false},
        {"Молоко", 10, true, true},
        {"Молоко топлёное", 0, false, false},
        {"сыр \"российский\"", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ProductCardValues values = Kefir();
        values.fields[1].text = c.name;
        const auto refusal =
            CheckProductCard(db(), formFields_, entries_, values, c.productId, c.copy);
        // Asserted, not just expected, because the refusal is dereferenced below when the name is
        // taken.
        ASSERT_EQ(refusal.has_value(), c.taken);
        if (c.taken) {
            // The name as typed, its quotes not doubled.
            EXPECT_EQ(refusal->message,
                      "Значение \"" + c.name.trimmed() +
                          "\" поля \"Наименование\" уже имеется в другой строке справочника. "
                          "Измените введенное значение.");
            EXPECT_EQ(refusal->index, 1);
        }
    }
}

TEST_F(ProductTest, ReadsStoredValuesForTheCard) {
    // This row has the awkward contents: no group, a unit missing from ed_izmer, Null proteins, a
    // Null vitamin and a negative one.
    Run({"INSERT INTO products (id, pname, id_ed_izmer, protein) VALUES (12, 'Соль', 99, NULL)",
         "INSERT INTO vitamin_quantity (id_product, id_vitamin, quantity) VALUES (12, 2, NULL)",
         "INSERT INTO vitamin_quantity (id_product, id_vitamin, quantity) VALUES (12, 5, -0.5)"});
    const auto milk = ReadProduct(db(), 10, formFields_, entries_);
    ASSERT_TRUE(milk.has_value());
    EXPECT_EQ(milk->texts[1], "Молоко");
    EXPECT_EQ(milk->texts[8], "75,5");
    // Texts and list ids share the field positions: a list field is read from its id, a text field
    // from its text.
    EXPECT_EQ(milk->listIds[0], 1);
    EXPECT_EQ(milk->listIds[6], 3);
    // Vitamin 5 has no row for this product and still fills its place with "0", so the amounts
    // stay aligned with the entries.
    EXPECT_EQ(milk->nutrients, (std::vector<QString>{"2,8", "3,2", "4,7", "58", "0,04", "0"}));
    const auto salt = ReadProduct(db(), 12, formFields_, entries_);
    ASSERT_TRUE(salt.has_value());
    EXPECT_EQ(salt->texts[3], "");
    // A missing group reads as 0, while the unit keeps its stored 99 although no list row matches;
    // what to show for it is left to the card.
    EXPECT_EQ(salt->listIds[0], 0);
    EXPECT_EQ(salt->listIds[2], 99);
    // Null and absent amounts both load as "0", and a stored negative amount is passed on as it
    // is.
    EXPECT_EQ(salt->nutrients, (std::vector<QString>{"0", "0", "0", "0", "0", "-0,5"}));
    EXPECT_FALSE(ReadProduct(db(), 404, formFields_, entries_).has_value());
}

TEST_F(ProductTest, SavesNewChangedAndCopiedProductsWithOneRowPerVitamin) {
    // The last three arguments are the product id, the copy flag and whether the product row is to
    // be written. Id 0 inserts a row, and the new id is returned.
    const std::int32_t kefir = SaveProduct(db(), formFields_, entries_, Kefir(), 0, false, true);
    ASSERT_GT(kefir, 10);
    const QString where = " FROM products WHERE id=" + QString::number(kefir);
    EXPECT_EQ(Value("SELECT pname" + where, "pname").toString(), "Кефир");
    EXPECT_EQ(Value("SELECT time_storage" + where, "time_storage").toInt(), 5);
    // List fields store the id of the chosen row, here 2, not the text shown.
    EXPECT_EQ(Value("SELECT rule_okr" + where, "rule_okr").toInt(), 2);
    EXPECT_DOUBLE_EQ(Number("SELECT plpris" + where, "plpris"), 62.5);
    // A blank optional number is stored as Null, so it stays distinct from an entered 0.
    EXPECT_TRUE(Value("SELECT P_NDS" + where, "P_NDS").isNull());
    EXPECT_DOUBLE_EQ(Number("SELECT protein" + where, "protein"), 2.9);
    const auto amount = [](std::int32_t product, int vitamin) {
        return Value("SELECT quantity FROM vitamin_quantity WHERE id_product=" +
                         QString::number(product) + " AND id_vitamin=" + QString::number(vitamin),
                     "quantity");
    };
    EXPECT_NEAR(amount(kefir, 2).toDouble(), 0.03, 1e-6);
    EXPECT_TRUE(amount(kefir, 5).isNull());  // a blank box stores Null
    EXPECT_EQ(CountRecords(db(), "SELECT * FROM vitamin_quantity WHERE id_product=" +
                                     QString::number(kefir)),
              2);

    // A change keeps the id; the vitamin rows are rewritten, never doubled.
    ProductCardValues changed = Kefir();
    changed.fields[1].text = "Кефир 1%";
    // This box was blank in the first save, so its Null row has to take the amount without a
    // second row appearing.
    changed.nutrients[5] = "1,5";
    EXPECT_EQ(SaveProduct(db(), formFields_, entries_, changed, kefir, false, true), kefir);
    EXPECT_EQ(Value("SELECT pname" + where, "pname").toString(), "Кефир 1%");
    EXPECT_NEAR(amount(kefir, 5).toDouble(), 1.5, 1e-6);
    EXPECT_EQ(CountRecords(db(), "SELECT * FROM vitamin_quantity WHERE id_product=" +
                                     QString::number(kefir)),
              2);

    // A copy is a new row with its own vitamin rows; the source stays as it was.
    ProductCardValues copy = changed;
    copy.fields[1].text = "Кефир 2,5%";
    // With the copy flag the id names the source, and the returned id is that of the new row.
    const std::int32_t copied = SaveProduct(db(), formFields_, entries_, copy, kefir, true, true);
    EXPECT_NE(copied, kefir);
    EXPECT_EQ(
        Value("SELECT pname FROM products WHERE id=" + QString::number(copied), "pname").toString(),
        "Кефир 2,5%");
    EXPECT_NEAR(amount(copied, 5).toDouble(), 1.5, 1e-6);
    EXPECT_EQ(Value("SELECT pname" + where, "pname").toString(), "Кефир 1%");

    // Without the row write only the vitamin rows are written again.
    ProductCardValues untouched = changed;
    untouched.fields[1].text = "не записывается";
    untouched.nutrients[4] = "7";
    // The name and the amount both differ, but only 7 reaches the database because writing the
    // product row is switched off.
    SaveProduct(db(), formFields_, entries_, untouched, kefir, false, false);
    EXPECT_EQ(Value("SELECT pname" + where, "pname").toString(), "Кефир 1%");
    EXPECT_NEAR(amount(kefir, 2).toDouble(), 7, 1e-6);
}

// The card's values for a stored product, as the card shows it after loading.
ProductCardValues Shown(const StoredProduct& product, const std::vector<FormField>& fields) {
    ProductCardValues values;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Both lists are read at the field's own position. For product 10 the group becomes {"1",
        // true, 1} and the name {"Молоко", false, 0}. The id stands in for a list's text, and id 0
        // counts as nothing chosen.
        const std::int32_t id = product.listIds[i];
        values.fields.push_back(fields[i].kind == FieldKind::List
                                    ? CardFieldValue{QString::number(id), id != 0, id}
                                    : CardFieldValue{product.texts[i], false, 0});
    }
    values.nutrients = product.nutrients;
    return values;
}

TEST_F(ProductTest, VitaminsTheUserLeftAloneKeepTheirRowsAndTheirNulls) {
    // This sets up the three states to tell apart: B1 has an amount, C has a row with Null, and D
    // has no row.
    Run({"INSERT INTO vitamin (id, vname, shname) VALUES (7, 'Витамин D', 'D')",
         "INSERT INTO vitamin_quantity (id_product, id_vitamin, quantity) VALUES (10, 5, NULL)"});
    // SetUp read the entries before vitamin D existed. Without this the amounts would have six
    // places and index 6 used below would not exist.
    entries_ = NutrientEntries(db(), false);  // proteins … calories, then B1 (2), C (5), D (7)
    const QString rows =
        "SELECT id, id_vitamin, quantity FROM vitamin_quantity WHERE id_product=10 ORDER BY id";
    // The row id is included so that a row deleted and inserted again shows up as a change.
    const auto table = [&] {
        QStringList lines;
        jet::Recordset rs = db().OpenRecordset(rows, jet::RecordsetType::Snapshot);
        for (; !rs.EOF_(); rs.MoveNext()) {
            const jet::Value quantity = rs.value(QStringLiteral("quantity"));
            lines << rs.value(QStringLiteral("id")).toString() + ' ' +
                         rs.value(QStringLiteral("id_vitamin")).toString() + ' ' +
                         (quantity.isNull() ? QStringLiteral("Null") : quantity.toString());
        }
        return lines;
    };
    const QStringList before = table();
    ASSERT_EQ(before.size(), 2);

    // Only the price changed: every vitamin row stays, its id and its Null; D gets no row.
    const auto milk = ReadProduct(db(), 10, formFields_, entries_);
    ASSERT_TRUE(milk.has_value());
    EXPECT_EQ(milk->nutrients[5], "0") << "a Null shows 0, as a missing row does";
    ProductCardValues priced = Shown(*milk, formFields_);
    priced.fields[kProductPlannedPrice].text = "80";
    ASSERT_FALSE(CheckProductCard(db(), formFields_, entries_, priced, 10, false).has_value());
    EXPECT_EQ(SaveProduct(db(), formFields_, entries_, priced, 10, false, true), 10);
    EXPECT_DOUBLE_EQ(Number("SELECT plpris FROM products WHERE id=10", "plpris"), 80);
    // C and D were both passed as "0", yet C keeps its Null and D gets no row: an amount equal to
    // what the card showed counts as untouched.
    EXPECT_EQ(table(), before);

    // A box emptied stores Null in its own row; a changed amount is updated in its row; a
    // vitamin without a row that gets an amount gets a row.
    ProductCardValues edited = priced;
    edited.nutrients[4] = " ";     // B1 0,04 → blank
    edited.nutrients[5] = "12,5";  // C Null → 12,5
    edited.nutrients[6] = "0,5";   // D none → 0,5
    // The product row is left out, so this save concerns the vitamin amounts alone.
    SaveProduct(db(), formFields_, entries_, edited, 10, false, false);
    const QStringList after = table();
    ASSERT_EQ(after.size(), 3);
    // The first two parts of the old line are its row id and vitamin id, so these comparisons also
    // prove that the amount was changed in the same row. For C, "<id> 5 Null" becomes "<id> 5
    // 12.5".
    EXPECT_EQ(after[0], before[0].section(' ', 0, 1) + " Null");
    EXPECT_EQ(after[1], before[1].section(' ', 0, 1) + " 12.5");
    // The id of the new row is not known beforehand, so only the vitamin and the amount are
    // compared.
    EXPECT_EQ(after[2].section(' ', 1), "7 0.5");

    // A copy carries the amounts as stored, its untouched Null included; a new product's
    // untouched boxes are unknown, not a measured 0.
    const auto copied = ReadProduct(db(), 10, formFields_, entries_);
    ProductCardValues copy = Shown(*copied, formFields_);
    copy.fields[kProductName].text = "Молоко топлёное";
    const std::int32_t copyId = SaveProduct(db(), formFields_, entries_, copy, 10, true, true);
    const QString copyRows =
        "SELECT * FROM vitamin_quantity WHERE id_product=" + QString::number(copyId) + " AND ";
    // The card passed "0" for B1, but it matches how the source's Null is shown, so the copy gets
    // Null as well.
    EXPECT_TRUE(Value(copyRows + "id_vitamin=2", "quantity").isNull());
    EXPECT_DOUBLE_EQ(Number(copyRows + "id_vitamin=5", "quantity"), 12.5);
    ProductCardValues fresh = Kefir();
    // Kefir() supplies six amounts, one too few now that vitamin D exists. The three zeros at the
    // end must be stored as three Null rows.
    fresh.nutrients = {"2,9", "2,5", "4", "51", "0", "0", "0"};
    const std::int32_t kefir = SaveProduct(db(), formFields_, entries_, fresh, 0, false, true);
    EXPECT_EQ(CountRecords(db(),
                           "SELECT * FROM vitamin_quantity WHERE quantity IS NULL AND "
                           "id_product=" +
                               QString::number(kefir)),
              3);
}

TEST_F(ProductTest, AFailedSaveKeepsNothing) {
    // Without this table the amounts cannot be written, which makes a save fail although its
    // product values are valid.
    Run({"DROP TABLE vitamin_quantity"});
    const int before = CountRecords(db(), "SELECT * FROM products");
    // The error reaches the caller, and the unchanged count shows that no new product row stays
    // behind without its vitamins.
    EXPECT_THROW(SaveProduct(db(), formFields_, entries_, Kefir(), 0, false, true), jet::Error);
    EXPECT_EQ(CountRecords(db(), "SELECT * FROM products"), before);
    ProductCardValues changed = Kefir();
    changed.fields[1].text = "Молоко 3,2%";
    // The same holds for a change: the stored name must still be the old one after the failure.
    EXPECT_THROW(SaveProduct(db(), formFields_, entries_, changed, 10, false, true), jet::Error);
    EXPECT_EQ(Value("SELECT pname FROM products WHERE id=10", "pname").toString(), "Молоко");
}

TEST_F(ProductTest, NormsAndVatRate) {
    EXPECT_FALSE(ProductHasNorms(db(), 10));
    Run({"INSERT INTO norms (id_type_eating, norm, id_product) VALUES (1, 100, 10)"});
    EXPECT_TRUE(ProductHasNorms(db(), 10));

    Run({"DELETE FROM INF", "INSERT INTO INF (NDS, NDS_PR) VALUES (0, 20)"});
    // With NDS at 0 there is no rate at all, even though NDS_PR holds 20.
    EXPECT_FALSE(InstitutionVatRate(db()).has_value());
    Run({"UPDATE INF SET NDS=-1"});
    EXPECT_EQ(InstitutionVatRate(db()), std::optional<QString>("20"));
    Run({"UPDATE INF SET NDS_PR=0"});
    // A rate of 0 with NDS at -1 is still a rate and comes back as "0", not as an empty result.
    EXPECT_EQ(InstitutionVatRate(db()), std::optional<QString>("0"));
}
