/*
 * Checks two ways of rounding a product's quantity, RoundByRule in code and the expression that
 * RuleRoundingSql builds for the database, first on their own and then side by side on the same
 * rows. The code takes a count of decimals, while the SQL takes a rule number one higher, with
 * null or 0 meaning no rule. For whole units the code result also depends on a stored setting,
 * which one test rewrites between calls.
 */
#include "common/rule_rounding.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "common/query_helpers.h"
#include "platform/jet/recordset.h"
#include "platform/settings/settings.h"
#include "tests/common/working_database_fixture.h"

namespace {

class RoundByRuleTest : public ProgramFolderTest {
protected:
    // RoundByRule has to see the new value on its very next call: the tolerance test changes the
    // setting on each pass of its loop.
    static void SetPrecision(const QString& digits) {
        settings::WriteSetting(settings::kSettingsSection, QStringLiteral("tochOkrugl"), digits);
    }
};

TEST_F(RoundByRuleTest, RoundsByTheProductsDecimals) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // With 0 decimals a remaining fraction rounds up, so 2.3 gives 3. With more, halves go to
    // even, and a result of zero is searched for at further decimals: 0.04 is zero at one decimal
    // but 0.04 at two. From one decimal the search ends at four, so 0.0004 is found and 0.00004
    // gives 0.
    const Case cases[] = {
        {2.3, 0, 3},
        {2.0, 0, 2},
        {0.3, 0, 1},
        {0.0004, 0, 0},
        {2.0004, 0, 2},
        {1.234, 1, 1.2},
        {0.04, 1, 0.04},
        {0.0004, 1, 0.0004},
        {0.00004, 1, 0},
        {2.25, 1, 2.2},
        {0.004, 2, 0.004},
        {1.23456, 3, 1.235},
        {0.0000123, 3, 0.00001},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundByRule(c.value, c.decimals), c.expected)
            << c.value << " to " << c.decimals;
    }
}

TEST_F(RoundByRuleTest, WholeUnitsToleranceFollowsThePrecisionOfTotals) {
    // A fraction that vanishes at the precision of totals is dropped; a bad setting falls back
    // to 3 decimals instead of rounding the quantity away.
    const std::pair<const char*, double> cases[] = {
        {"4", 1}, {"3", 0}, {"15", 0}, {"-1", 0}, {"abc", 0}, {"", 0},
    };
    // At 4 decimals 0.0004 survives and counts as a whole unit; at 3 it vanishes. Taken literally,
    // 15 would also give 1, so the expected 0 shows the fallback. The second check covers the
    // other side: -1 taken literally would lose the 0.3 of 2.3 and give 2.
    for (const auto& [precision, expected] : cases) {
        SetPrecision(QString::fromUtf8(precision));
        EXPECT_DOUBLE_EQ(RoundByRule(0.0004, 0), expected) << "tochOkrugl " << precision;
        EXPECT_DOUBLE_EQ(RoundByRule(2.3, 0), 3) << "tochOkrugl " << precision;
    }
}

TEST_F(RoundByRuleTest, NegativeDecimalsLeaveTheQuantityUnrounded) {
    EXPECT_DOUBLE_EQ(RoundByRule(12.345, -1), 12.345);
}

class RuleRoundingSqlTest : public WorkingDatabaseTest {};

// The SQL rule and the code rule on the same products: equal where the rules agree, and the
// known differences where they do not.
TEST_F(RuleRoundingSqlTest, AgreesWithTheCodeRuleExceptWhereTheRulesDiffer) {
    // Each case gets a product row of its own, so every quantity is joined to its own rule.
    Run({QStringLiteral("CREATE TABLE products (id COUNTER, pname TEXT(50), "
                        "rule_okr SHORT)"),
         QStringLiteral("CREATE TABLE q (id COUNTER, id_product LONG, kol DOUBLE)")});
    struct Case {
        std::optional<int> rule;  // rule_okr; no value for a null rule
        std::optional<double> quantity;
        std::optional<double> bySql;  // no value for a null result
        double byCode;
    };
    // The SQL looks for a zero result before it looks at whole units. Under rule 1, 2.01 rounds to
    // 2, passes that test and goes up to 3, while 0.3 rounds to 0 and is returned from the next
    // decimal as 0.3. Under rule 2 the search runs to six decimals, which finds 0.000004 but not
    // 0.0000004.
    const Case cases[] = {
        {std::nullopt, 1.23456, 1.2346, 1.235},  // no rule: 4 decimals against 3
        {0, 1.23456, 1.2346, 1.235},
        {1, 2.01, 3, 3},
        {1, 0.3, 0.3, 1},   // whole units: the SQL rule searches, the code rounds up
        {1, 2.0004, 3, 2},  // the code tolerates what vanishes at 3 decimals
        {2, 1.234, 1.2, 1.2},
        {2, 2.25, 2.2, 2.2},  // halves to even
        {3, 0.004, 0.004, 0.004},
        {4, 0.0004, 0.0004, 0.0004},
        {2, 0.000004, 0.000004, 0},  // the SQL rule searches two decimals further
        {2, 0.0000004, 0, 0},
        {2, std::nullopt, std::nullopt, 0},
    };
    // Ties a stored row back to its case by the generated key. The pointers stay valid because the
    // array outlives the map.
    std::map<int, const Case*> byId;
    for (const Case& c : cases) {
        const jet::Value rule = c.rule ? jet::Value(*c.rule) : jet::Value::Null();
        const jet::Value quantity = c.quantity ? jet::Value(*c.quantity) : jet::Value::Null();
        AppDatabase().Execute(
            QStringLiteral("INSERT INTO products (pname, rule_okr) VALUES (?, ?)"),
            {jet::Value("п"), rule});
        // The counter grows with each insert and nothing else is added in between, so the largest
        // id is the row just written.
        const int product =
            LookupValue(QStringLiteral("SELECT max(id) AS m FROM products"), QStringLiteral("m"))
                .toInt();
        AppDatabase().Execute(QStringLiteral("INSERT INTO q (id_product, kol) VALUES (?, ?)"),
                              {jet::Value(product), quantity});
        byId[LookupValue(QStringLiteral("SELECT max(id) AS m FROM q"), QStringLiteral("m"))
                 .toInt()] = &c;
    }
    jet::Recordset rows = AppDatabase().OpenRecordset(
        QStringLiteral("SELECT q.id, kol, ") +
            RuleRoundingSql(QStringLiteral("kol"), 4, QStringLiteral("p.rule_okr")) +
            QStringLiteral(" AS r FROM q, products AS p WHERE q.id_product = p.id ORDER BY q.id"),
        jet::RecordsetType::Snapshot);
    int seen = 0;
    for (; !rows.EOF_(); rows.MoveNext(), ++seen) {
        const Case& c = *byId.at(rows.value("id").toInt());
        const jet::Value bySql = rows.value("r");
        if (c.bySql) {
            EXPECT_DOUBLE_EQ(bySql.toDouble(), *c.bySql)
                << "rule " << c.rule.value_or(-1) << " quantity " << c.quantity.value_or(-1);
        } else {
            EXPECT_TRUE(bySql.isNull());
        }
        // Rule 2 means one decimal. A null or 0 rule means 3 here but 4 in the SQL, hence 1.235
        // against 1.2346. The comparison with 0 also keeps an empty rule from being dereferenced.
        const int decimals = c.rule.value_or(0) > 0 ? *c.rule - 1 : 3;
        // RoundByRule takes a plain double, so a null quantity goes in as 0 and gives 0, where the
        // SQL result stays null.
        EXPECT_DOUBLE_EQ(RoundByRule(c.quantity.value_or(0), decimals), c.byCode)
            << "rule " << c.rule.value_or(-1) << " quantity " << c.quantity.value_or(-1);
    }
    // Without this count an empty recordset would pass with nothing compared.
    EXPECT_EQ(seen, static_cast<int>(std::size(cases)));
}

// The quantity is pasted in as given, without brackets. The comparison with Fix still reads
// correctly here because division binds tighter than the comparison.
TEST(RuleRoundingSqlText, TestsInTheGivenOrderAndRepeatsTheQuantity) {
    EXPECT_EQ(
        RuleRoundingSql(QStringLiteral("kol / koef"), 5, QStringLiteral("pr.rule_okr")),
        QStringLiteral(
            "IIf(IsNull(pr.rule_okr) Or pr.rule_okr=0,Round(kol / koef,5),"
            "IIf(Round(kol / koef,pr.rule_okr-1)=0,"
            "IIf(Round(kol / koef,pr.rule_okr)=0,IIf(Round(kol / koef,pr.rule_okr+1)=0,"
            "IIf(Round(kol / koef,pr.rule_okr+2)=0,IIf(Round(kol / koef,pr.rule_okr+3)=0,"
            "Round(kol / koef,pr.rule_okr+4),Round(kol / koef,pr.rule_okr+3)),"
            "Round(kol / koef,pr.rule_okr+2)),Round(kol / koef,pr.rule_okr+1)),"
            "Round(kol / koef,pr.rule_okr)),"
            "IIf(pr.rule_okr=1,IIf(kol / koef>Fix(kol / koef),Fix(kol / koef)+1,Fix(kol / koef)),"
            "Round(kol / koef,pr.rule_okr-1))))"));
}

}  // namespace
