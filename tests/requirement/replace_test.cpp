#include <optional>

#include "requirement/replace_apply.h"
#include "requirement/replace_quantities.h"
#include "requirement/replace_sources.h"
#include "tests/requirement/replace_fixture.h"

namespace {

using Names = QStringList;

Names NamesOf(const std::vector<ReplaceCandidate>& candidates) {
    Names names;
    for (const ReplaceCandidate& candidate : candidates) {
        names << candidate.name;
    }
    return names;
}

class ReplaceLogicTest : public ReplaceTest {
protected:
    void SetUp() override {
        ReplaceTest::SetUp();
        Run({
            "insert into replace (id_product, id_product_replace, pr_weight, repl_weight) values "
            "(1, 2, 100, 150)",
            "insert into replace (id_product, id_product_replace, pr_weight, repl_weight) values "
            "(1, 4, 100, 100)",
            "insert into replace (id_product, id_product_replace, pr_weight, repl_weight) values "
            "(1, 5, 100, 100)",
            // Margarine: 2 kg received, 0.5 of it issued the day before; 500 g opening lot in
            // store 2, 100 g of it issued later on the day; lots of an unapproved receipt and of
            // one after the day do not count.
            "insert into receipt (id, rdate, status) values (1, #03/01/2024#, -1)",
            "insert into receipt (id, rdate, status) values (2, #03/01/2024#, 0)",
            "insert into receipt (id, rdate, status) values (3, #03/10/2024#, -1)",
            "insert into storage (id, id_product, quantity, id_ed_izmer, id_receipt, status, "
            "IDSS) values (1, 2, 2, 1, 1, 0, 1)",
            "insert into storage (id, id_product, quantity, id_ed_izmer, status, IDSS) values "
            "(2, 2, 500, 2, -1, 2)",
            "insert into storage (id, id_product, quantity, id_ed_izmer, id_receipt, status, "
            "IDSS) values (3, 2, 9, 1, 2, 0, 1)",
            "insert into storage (id, id_product, quantity, id_ed_izmer, id_receipt, status, "
            "IDSS) values (4, 2, 4, 1, 3, 0, 1)",
            "insert into storage (id, id_product, quantity, id_ed_izmer, id_receipt, status, "
            "IDSS) values (5, 3, 40, 3, 1, 0, 2)",
            "insert into storage (id, id_product, quantity, id_ed_izmer, id_receipt, status, "
            "IDSS) values (6, 1, 3, 1, 1, 0, 1)",
            "insert into expence_docum (id, ddate, status) values (1, #03/04/2024#, -1)",
            "insert into expence_docum (id, ddate, status) values (2, #03/05/2024 18:00:00#, -1)",
            "insert into expense (id_storage, quantity, id_expence_docum) values (1, 0.5, 1)",
            "insert into expense (id_storage, quantity, id_expence_docum) values (2, 100, 2)",
        });
        StoreAccounting(true);
    }
};

TEST_F(ReplaceLogicTest, SourcesOfferTheirSubstitutesByName) {
    jet::Database& database = db();
    EXPECT_TRUE(ReplaceSourceOffered(database, ReplaceSource::RecipeVariants, 1, 10, 0));
    EXPECT_EQ(NamesOf(ReplaceCandidates(database, ReplaceSource::RecipeVariants, 1, 10, 0)),
              (Names{"Маргарин", "Сметана"}));
    // A variant is offered its main ingredient and the other variants, never itself.
    EXPECT_EQ(NamesOf(ReplaceCandidates(database, ReplaceSource::RecipeVariants, 2, 10, 0)),
              (Names{"Масло", "Сметана"}));
    // Not a direct ingredient of the dish.
    EXPECT_FALSE(ReplaceSourceOffered(database, ReplaceSource::RecipeVariants, 3, 10, 0));
    EXPECT_TRUE(ReplaceCandidates(database, ReplaceSource::RecipeVariants, 3, 10, 0).empty());

    EXPECT_TRUE(ReplaceSourceOffered(database, ReplaceSource::ReplacementBook, 1, 10, 0));
    EXPECT_EQ(NamesOf(ReplaceCandidates(database, ReplaceSource::ReplacementBook, 1, 10, 0)),
              (Names{"Маргарин", "Сметана", "Соль"}));
    EXPECT_FALSE(ReplaceSourceOffered(database, ReplaceSource::ReplacementBook, 3, 10, 0));

    // The stock: every other product with lots in the store, each once.
    EXPECT_EQ(NamesOf(ReplaceCandidates(database, ReplaceSource::Stock, 1, 10, 0)),
              (Names{"Маргарин", "Яйцо"}));
    EXPECT_EQ(NamesOf(ReplaceCandidates(database, ReplaceSource::Stock, 1, 10, 2)),
              (Names{"Маргарин", "Яйцо"}));
    EXPECT_EQ(NamesOf(ReplaceCandidates(database, ReplaceSource::Stock, 2, 10, 1)),
              (Names{"Масло"}));
    EXPECT_TRUE(ReplaceSourceOffered(database, ReplaceSource::Stock, 1, 10, 2));
    EXPECT_FALSE(ReplaceSourceOffered(database, ReplaceSource::Stock, 1, 10, 3));
    StoreAccounting(false);
    EXPECT_FALSE(ReplaceSourceOffered(database, ReplaceSource::Stock, 1, 10, 0));
}

TEST_F(ReplaceLogicTest, SubstituteQuantitiesByEachMethod) {
    struct Case {
        const char* name;
        ReplaceSource source;
        int substitute;
        bool twoMeals;
        double perBrutto, perNetto;
        std::optional<double> allBrutto, allNetto;
    };
    const Case cases[] = {
        // 10 g of margarine per 100 g of a 250 g soup, 30 eaters, kilograms, 3 decimals.
        {"variant", ReplaceSource::RecipeVariants, 2, false, 25, 22.5, 0.75, 0.675},
        {"variant in grams", ReplaceSource::RecipeVariants, 4, false, 30, 30, 900, 900},
        // Each meal's grams count for its own eaters: 25 g for 30 and for 20.
        {"variant at two meals", ReplaceSource::RecipeVariants, 2, true, 50, 45, 1.25, 1.125},
        // 150 g of margarine stand for 100 g of butter.
        {"book", ReplaceSource::ReplacementBook, 2, false, 30, 27, 0.9, 0.81},
        // Eggs of 50 g in whole pieces, rounded up: 18 g × 30 / 50 = 10.8.
        {"stock in pieces", ReplaceSource::Stock, 3, false, 20, 18, 12, 11},
        {"stock without a unit", ReplaceSource::Stock, 5, false, 20, 18, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLine();
        if (c.twoMeals) {
            ServeAtTwoMeals();
        }
        const std::optional<SubstituteAmounts> amounts =
            SubstituteQuantities(db(), Line(c.twoMeals), c.source, c.substitute);
        ASSERT_TRUE(amounts);
        EXPECT_DOUBLE_EQ(amounts->perEaterBrutto, c.perBrutto);
        EXPECT_DOUBLE_EQ(amounts->perEaterNetto, c.perNetto);
        EXPECT_EQ(amounts->allBrutto, c.allBrutto);
        EXPECT_EQ(amounts->allNetto, c.allNetto);
    }
    EXPECT_FALSE(SubstituteQuantities(db(), Line(), ReplaceSource::ReplacementBook, 3));
}

TEST_F(ReplaceLogicTest, SubstituteBalanceInItsUnitAtTheLineDate) {
    struct Case {
        int store;
        int excludedExpense;
        int substitute;
        std::optional<double> balance;
    };
    const Case cases[] = {
        {0, 0, 2, 1.9},  // 1.5 kg + 400 g
        {0, 1, 2, 2.4},  // the requirement's own expense not counted against it
        {1, 0, 2, 1.5},          {2, 0, 2, 0.4}, {0, 0, 4, 0.0},  // no lots
        {0, 0, 5, std::nullopt},                                  // no unit to count in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.store << " " << c.excludedExpense << " " << c.substitute);
        ReplaceLine line = Line();
        line.storeId = c.store;
        line.excludedExpenseId = c.excludedExpense;
        const std::optional<double> balance = SubstituteBalance(db(), line, c.substitute);
        ASSERT_EQ(balance.has_value(), c.balance.has_value());
        if (balance) {
            EXPECT_NEAR(*balance, *c.balance, 1e-9);
        }
    }
}

TEST_F(ReplaceLogicTest, ApplyingWritesTheLineInOneStep) {
    const ReplacementRequest whole{2, 25, 22.5, 0.75, 0.675, 1.9, false, std::nullopt, 0};
    ReplacementRequest part = whole;
    part.partial = true;
    part.perEaterBrutto = 13.33;
    part.perEaterNetto = 12;
    part.allBrutto = 0.4;
    part.allNetto = 0.36;
    part.keptBrutto = 0.2;
    part.keptNetto = 0.18;
    ReplacementRequest nothingKept = part;
    nothingKept.keptBrutto.reset();

    struct Case {
        const char* name;
        bool twoMeals;
        std::vector<ReplacementRequest> requests;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"whole", false, {whole}, {"2 25 0.75 22.5 0.675 250 1 1.9"}},
        // The line's second row goes: the substitute covers both meals from the first.
        {"whole at two meals", true, {whole}, {"2 25 0.75 22.5 0.675 250 0 1.9"}},
        // 0.2 kg kept for 30 eaters: 6.67 g each.
        {"partial", false, {part}, {"1 6.67 0.2 6 0.18 250 1 7", "2 13.33 0.4 12 0.36 250 1 1.9"}},
        {"partial twice",
         false,
         {part, part},
         {"1 6.67 0.2 6 0.18 250 1 7", "2 26.66 0.8 24 0.72 250 1 1.9"}},
        // Nothing kept: the product leaves; the new row still gets the dish's output.
        {"nothing kept at two meals", true, {nothingKept}, {"2 13.33 0.4 12 0.36 250 0 1.9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLine();
        if (c.twoMeals) {
            ServeAtTwoMeals();
        }
        for (const ReplacementRequest& request : c.requests) {
            EXPECT_EQ(ApplyReplacement(db(), Line(c.twoMeals), request), std::nullopt);
        }
        EXPECT_EQ(Rows(), c.rows);
    }
}

TEST_F(ReplaceLogicTest, ARefusedReplacementWritesNothing) {
    const QStringList before = Rows();
    ReplacementRequest request{5, 20, 18, 1, 1, 0, false, std::nullopt, 0};
    EXPECT_EQ(ApplyReplacement(db(), Line(), request),
              QStringLiteral("у продукта-заменителя не задана единица измерения."));

    // The kept part cannot be shared out among eaters the day menu does not have.
    db().Execute(QStringLiteral("delete from quantity_eating"));
    request = {2, 0, 0, 0.4, 0.36, 0, true, 0.2, 0.18};
    EXPECT_EQ(ApplyReplacement(db(), Line(), request),
              QStringLiteral("у блюда нет довольствующихся этой категории."));
    EXPECT_EQ(Rows(), before);
}

}  // namespace
