/*
 * Checks the functions that copy reference data in bulk from one owner to another: replacements,
 * outputs, norms, seasonal losses and recipe lines. A test inserts source and target rows, calls
 * the copy with the source id before the target id, then compares the returned count with what the
 * tables hold. The cases differ mainly in how rows already at the target are treated: kept,
 * replaced, appended to or allowed to block the copy. The norm tests share a data set built in
 * their own SetUp.
 */
#include <gtest/gtest.h>

#include "reference/bulk_copies.h"
#include "tests/reference/reference_fixture.h"

namespace {

class BulkCopiesTest : public ReferenceTest {
protected:
    // Replacements are counted and copied only when the replacing product exists, so the tests
    // need these rows in place first.
    static void AddProducts() {
        Run({"insert into products (id, pname) values (1, 'Молоко')",
             "insert into products (id, pname) values (2, 'Кефир')",
             "insert into products (id, pname) values (3, 'Сливки')",
             "insert into products (id, pname) values (4, 'Ряженка')"});
    }
};

TEST_F(BulkCopiesTest, ReplacementsAddOnlyTheMissingOnesWithTheirWeights) {
    AddProducts();
    Run({"insert into replace (id_product, id_product_replace, pr_weight, repl_weight) "
         "values (1, 2, 100, 90)",
         "insert into replace (id_product, id_product_replace, pr_weight, repl_weight) "
         "values (1, 3, 100, 80)",
         // The replacing product is gone: neither counted nor copied.
         "insert into replace (id_product, id_product_replace, pr_weight, repl_weight) "
         "values (1, 99, 1, 1)",
         "insert into replace (id_product, id_product_replace, pr_weight, repl_weight) "
         "values (4, 3, 50, 50)"});
    EXPECT_EQ(CountReplacements(db(), 1), 2);
    EXPECT_EQ(CountReplacements(db(), 2), 0);

    // Product 1 offers products 2 and 3, and product 4 already has 3. Only product 2 is added,
    // with its weight of 90, while the existing pair keeps its own weight of 50 and is not
    // overwritten with 80.
    EXPECT_EQ(CopyReplacements(db(), 1, 4), 1);
    EXPECT_EQ(Count("select * from replace where id_product=4"), 2);
    EXPECT_EQ(Number("select * from replace where id_product=4 and id_product_replace=2",
                     "repl_weight"),
              90);
    EXPECT_EQ(Number("select * from replace where id_product=4 and id_product_replace=3",
                     "repl_weight"),
              50);
    // Everything already there: nothing added.
    EXPECT_EQ(CopyReplacements(db(), 1, 4), 0);
}

TEST_F(BulkCopiesTest, OutputsReplaceOrAppendAndKeepAllThreeValues) {
    Run({"insert into type_eating (id, shname, status) values (1, 'Ясли', -1)",
         "insert into type_eating (id, shname, status) values (2, 'Сад', -1)",
         "insert into output (id_card_recipe, id_type_eating, output1, output2, output3) "
         "values (10, 1, 150, 180, 200)",
         // A row of a card that no longer exists is copied too.
         "insert into output (id_card_recipe, id_type_eating, output1, output2, output3) "
         "values (999, 1, 100, 0, 0)",
         "insert into output (id_card_recipe, id_type_eating, output1) values (11, 2, 50)"});
    // With true the target's own row for card 11 is removed first, leaving just the two copied
    // rows.
    EXPECT_EQ(CopyOutputs(db(), 1, 2, true), 2);
    EXPECT_EQ(CountOutputs(db(), 2), 2);
    EXPECT_EQ(Count("select * from output where id_type_eating=2 and id_card_recipe=11"), 0);
    EXPECT_EQ(Number("select * from output where id_type_eating=2 and id_card_recipe=10",
                     "output3"),
              200);
    // With false nothing is matched against existing rows: the same two outputs are added again,
    // giving four, duplicates included. The source keeps its two.
    EXPECT_EQ(CopyOutputs(db(), 1, 2, false), 2);
    EXPECT_EQ(CountOutputs(db(), 2), 4);
    EXPECT_EQ(CountOutputs(db(), 1), 2);
}

// Type 1 is the source: norm 1 for product 5 with quantities 2 and 3, norm 2 for product 6 without
// quantities, and norm 3 repeating product 5. Type 2 is the target and holds only norm 4, for
// product 6.
class NormCopyTest : public BulkCopiesTest {
protected:
    void SetUp() override {
        BulkCopiesTest::SetUp();
        Run({"insert into norms (id, id_type_eating, id_product, norm, gname) "
             "values (1, 1, 5, 10, 'Молочные')",
             "insert into norms_point (id_norms, id_eating, kol) values (1, 1, 2)",
             "insert into norms_point (id_norms, id_eating, kol) values (1, 2, 3)",
             "insert into norms (id, id_type_eating, id_product, norm, gname) "
             "values (2, 1, 6, 20, 'Хлеб')",
             // A second norm for product 5: the first one read wins.
             "insert into norms (id, id_type_eating, id_product, norm, gname) "
             "values (3, 1, 5, 99, 'Повтор')",
             "insert into norms_point (id_norms, id_eating, kol) values (3, 1, 9)",
             "insert into norms (id, id_type_eating, id_product, norm, gname) "
             "values (4, 2, 6, 77, 'Старое')",
             "insert into norms_point (id_norms, id_eating, kol) values (4, 1, 7)"});
    }
};

TEST_F(NormCopyTest, ReplaceLeavesTheFirstSourceNormPerProductWithItsQuantities) {
    // Three source norms give two copies, because the repeated product 5 is taken once.
    EXPECT_EQ(CopyNorms(db(), 1, 2, true), 2);
    EXPECT_EQ(CountNorms(db(), 2), 2);
    // The replaced norm must take its quantities with it, or rows pointing to a norm that no
    // longer exists would remain.
    EXPECT_EQ(Count("select * from norms_point where id_norms=4"), 0);
    const int copied = int(Number("select * from norms where id_type_eating=2 and id_product=5",
                                  "id"));
    // The copy is a new row with its own id, and its quantities are written under that id rather
    // than shared with norm 1.
    EXPECT_NE(copied, 1);
    EXPECT_EQ(Number("select * from norms where id=" + QString::number(copied), "norm"), 10);
    EXPECT_EQ(Count("select * from norms_point where id_norms=" + QString::number(copied)), 2);
    // 2 + 3 = 5 shows that only norm 1's quantities came along; with the 9 of norm 3 the sum would
    // be 14.
    EXPECT_EQ(Number("select sum(kol) as s from norms_point where id_norms=" +
                         QString::number(copied),
                     "s"),
              5);
    EXPECT_EQ(Value("select * from norms where id_type_eating=2 and id_product=6", "gname")
                  .toString(),
              QStringLiteral("Хлеб"));
}

TEST_F(NormCopyTest, AppendSkipsProductsTheTargetHasWithTheirQuantities) {
    // Product 6 is already at the target, so norm 4 stays with its 77 and its single quantity.
    // Only product 5 is added, making two norms in total.
    EXPECT_EQ(CopyNorms(db(), 1, 2, false), 1);
    EXPECT_EQ(Number("select * from norms where id_type_eating=2 and id_product=6", "norm"), 77);
    EXPECT_EQ(Count("select * from norms_point where id_norms=4"), 1);
    EXPECT_EQ(CountNorms(db(), 2), 2);
}

TEST_F(NormCopyTest, AFailureWritesNothing) {
    // Without the quantities table the copy cannot finish. It is called in replace mode, so the
    // surviving norm 4 shows that the target's old norms are not lost when the copy fails.
    Run({"drop table norms_point"});
    EXPECT_THROW(CopyNorms(db(), 1, 2, true), jet::Error);
    EXPECT_EQ(CountNorms(db(), 2), 1);
    EXPECT_EQ(Number("select * from norms where id=4", "norm"), 77);
}

TEST_F(BulkCopiesTest, SeasonPeriodsBlockedFieldByField) {
    AddProducts();
    // Months are stored from 0, so mes_n 0 with mes_o 2 runs from January to March. Product 1 is
    // the source with three periods, and product 2 holds one.
    Run({"insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) "
         "values (1, 10, 0, 20, 2, 5)",
         "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) "
         "values (1, 1, 1, 28, 1, 3)",
         // Blocked by the copy of the period just before.
         "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) "
         "values (1, 1, 1, 28, 1, 2.5)",
         "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) "
         "values (2, 15, 0, 10, 2, 7)"});
    // A target period from 15 January to 10 March blocks 10 January - 20 March.
    const SeasonCopyResult result = CopySeasonLosses(db(), 1, 2);
    // Only the first 1 to 28 February period is copied, though it lies within the target's 15
    // January to 10 March: start and end fields are compared, not calendar spans. Its twin with
    // 2.5% is then blocked by that fresh copy, so the check must see rows written earlier in the
    // same run. Blocked periods are listed in source order.
    EXPECT_EQ(result.copied, 1);
    ASSERT_EQ(result.blocked.size(), 2u);
    EXPECT_EQ(result.blocked[0].percent, 5);
    EXPECT_EQ(result.blocked[1].percent, 2.5);
    EXPECT_EQ(Count("select * from sezon where id_product=2"), 2);
    // Starting day 1 singles out the copy, since the target's own period starts on day 15.
    EXPECT_EQ(Number("select * from sezon where id_product=2 and day_n=1", "proz"), 3);

    // The message turns month 8 into 09 and 10 into 11, adding one and padding to two digits,
    // while the day stays unpadded.
    EXPECT_EQ(BlockedPeriodMessage({1, 8, 30, 10, 2.5}, QStringLiteral("Кефир")),
              QStringLiteral("Процент сезонных отходов 2.5% на период с 1.09 по 30.11 не будет "
                             "скопирован, так как в продукте \"Кефир\" уже добавлен процент."));
}

TEST_F(BulkCopiesTest, RecipeLinesFollowTheirMainLineAndAttachToItsCopy) {
    AddRecipes();
    Run({"insert into card_recipes (id, cname) values (30, 'Источник')",
         "insert into card_recipes (id, cname) values (31, 'Цель')"});
    AddLine(31, 3, 0, 1, 1);
    AddLine(30, 1, 0, 40, 30);
    // The highest id is the line just added, the main line that the variant and the comment refer
    // to. It has to be read before the next AddLine.
    const int m1 = int(Number("select max(id) as m from recipes", "m"));
    AddLine(30, 12, -1, 50, 45);  // a nested dish, copied like a product line
    Run({QStringLiteral("insert into recipes (id_card_recipes, id_product, brutto, netto, "
                        "isvariant, id_maincard, brutto2) values (30, 2, 5, 5, -1, %1, 7)")
             .arg(m1),
         QStringLiteral("insert into recipes (id_card_recipes, iscomment, comment, "
                        "id_maincard) values (30, -1, 'мелко', %1)")
             .arg(m1)});
    // The variant and the comment line count as well as the two main lines.
    EXPECT_EQ(CountRecipeLines(db(), 30), 4);

    EXPECT_EQ(CopyRecipeLines(db(), 30, 31), 4);
    std::vector<QStringList> lines;
    // Ordering by id shows the lines in the order they were written. Each entry holds id, product,
    // main line, comment, second gross weight and the dish mark, at indexes 0 to 5.
    jet::Recordset read = db().OpenRecordset(
        QStringLiteral("select * from recipes where id_card_recipes=31 order by id"));
    for (; !read.EOF_(); read.MoveNext()) {
        lines.push_back({read.value(QStringLiteral("id")).toString(),
                         read.value(QStringLiteral("id_product")).toString(),
                         read.value(QStringLiteral("id_maincard")).toString(),
                         read.value(QStringLiteral("comment")).toString(),
                         read.value(QStringLiteral("brutto2")).toString(),
                         read.value(QStringLiteral("isCard")).toBool() ? "card" : ""});
    }
    ASSERT_EQ(lines.size(), 5u);
    // The dependent lines must refer to the id of the copied main line; keeping the source id
    // would tie them to a line of card 30.
    const QString copiedMain = lines[1][0];
    EXPECT_EQ(lines[0][1], "3");  // the target's own line stays first
    EXPECT_EQ((QStringList{lines[1][1], lines[1][2]}), (QStringList{"1", "0"}));
    EXPECT_EQ((QStringList{lines[2][1], lines[2][2], lines[2][4]}),
              (QStringList{"2", copiedMain, "7"}));
    EXPECT_EQ((QStringList{lines[3][2], lines[3][3]}), (QStringList{copiedMain, "мелко"}));
    // In the source the dish stands before the variant and the comment, but it is copied after
    // them: a main line is written together with its dependents before the next one. It keeps 0 as
    // its main line and remains marked as a dish.
    EXPECT_EQ((QStringList{lines[4][1], lines[4][2], lines[4][5]}), (QStringList{"12", "0", "card"}));
}

}  // namespace
