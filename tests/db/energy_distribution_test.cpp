/*
 * Checks how the default split of daily energy between meals is written to `rasps_call`, and how
 * menu types in `type_menu` get their total from that split. Each test runs on a freshly made
 * database held open by the fixture, fills the source tables by SQL, calls the code under test and
 * reads the result back. The split depends on three inputs: the `vr` setting, the edition number
 * and the meals present in `eating`. Rows already in `rasps_call` block seeding, so tests that
 * expect defaults empty it first.
 */
#include "db/energy_distribution.h"
#include "db/field_conversions.h"
#include "platform/settings/settings.h"
#include "tests/db/database_fixture.h"

namespace {

// One row of the distribution as the tests compare it. With `range` false the share is the single
// number `from` and `to` is 0; with it true the share runs from `from` to `to`.
struct Share {
    QString meal;  // empty: the row names no meal
    bool range;
    int from;
    int to;
    bool operator==(const Share&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Share`; a failed comparison then prints readable rows.
void PrintTo(const Share& share, std::ostream* out) {
    *out << share.meal.toStdString() << " " << share.range << " " << share.from << "-" << share.to;
}

}  // namespace

class EnergyDistributionTest : public MadeDatabaseTest {
protected:
    void AddMeals(const QStringList& meals) {
        for (const QString& meal : meals) {
            database_->Execute("INSERT INTO eating (ename) VALUES (?)", {meal});
        }
    }

    // The left join keeps a row whose meal is not in `eating`, and its null name becomes an empty
    // string. Ordering by `idrc` makes the result comparable element by element.
    std::vector<Share> Shares() {
        std::vector<Share> shares;
        jet::Recordset rows = database_->OpenRecordset(
            "select ename, status, proz1, proz2 from rasps_call left join eating on "
            "rasps_call.id_eating = eating.id order by idrc");
        for (; !rows.EOF_(); rows.MoveNext()) {
            shares.push_back({rows.value("ename").toString(), rows.value("status").toBool(),
                              rows.value("proz1").toInt(), rows.value("proz2").toInt()});
        }
        return shares;
    }
};

TEST_F(EnergyDistributionTest, DefaultFollowsTheStoredMealSchemeAndTheEdition) {
    const QStringList allMeals = {"ЗАВТРАК", "ЗАВТРАК 2", "ОБЕД", "ПОЛДНИК", "УЖИН", "УЖИН 2"};
    struct Case {
        const char* name;
        std::optional<QString> vr;
        int edition;
        QStringList meals;
        std::vector<Share> expected;
    };
    // Meal names match whatever their case: "Завтрак" takes the same 20 as "ЗАВТРАК". A meal
    // absent from `eating` still gets its row, here the 5 without a name, but an empty `eating` or
    // an unknown scheme gives no rows at all.
    const Case cases[] = {
        {"five fixed shares by default",
         std::nullopt,
         0,
         allMeals.mid(0, 5),
         {{"ЗАВТРАК", false, 20, 0},
          {"ЗАВТРАК 2", false, 5, 0},
          {"ОБЕД", false, 35, 0},
          {"ПОЛДНИК", false, 15, 0},
          {"УЖИН", false, 20, 0}}},
        {"six meals take ranges in every edition",
         "2",
         0,
         allMeals,
         {{"ЗАВТРАК", true, 20, 25},
          {"ЗАВТРАК 2", false, 5, 0},
          {"ОБЕД", true, 30, 35},
          {"ПОЛДНИК", true, 10, 15},
          {"УЖИН", true, 20, 25},
          {"УЖИН 2", false, 5, 0}}},
        {"3 is four meals, later editions ranges",
         "3",
         3,
         allMeals,
         {{"ЗАВТРАК", true, 20, 25},
          {"ЗАВТРАК 2", false, 5, 0},
          {"ОБЕД", true, 30, 35},
          {"ПОЛДНИК", true, 10, 15}}},
        {"a meal missing from the meals",
         "0",
         0,
         {"Завтрак", "Обед", "Полдник"},
         {{"Завтрак", false, 20, 0},
          {"", false, 5, 0},
          {"Обед", false, 35, 0},
          {"Полдник", false, 15, 0}}},
        {"no such scheme", "7", 0, allMeals, {}},
        {"no meals", "1", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database_->Execute("DELETE * FROM rasps_call");
        database_->Execute("DELETE * FROM eating");
        AddMeals(c.meals);
        if (c.vr) {
            settings::WriteSetting("Settings", "vr", *c.vr);
        } else {
            // A value left by an earlier case would hide the default, which applies only when the
            // setting is absent.
            settings::DeleteSetting("Settings", "vr");
        }
        CheckEnergyDistribution(*database_, c.edition);
        EXPECT_EQ(Shares(), c.expected);
    }
}

// Opening a file without a distribution seeds it by the file's own edition, whatever edition
// the file worked on before had.
TEST_F(EnergyDistributionTest, OpeningAFileSeedsByItsOwnEdition) {
    database_->Execute("DELETE * FROM rasps_call");
    database_->Execute("DELETE * FROM eating");
    AddMeals({"ЗАВТРАК", "ЗАВТРАК 2", "ОБЕД", "ПОЛДНИК"});
    // The UPDATE below changes nothing in an empty table, so a row must exist first.
    if (Count(*database_, "select * from INF") == 0) {
        database_->Execute("INSERT INTO INF (NewSanpin) VALUES (3)");
    }
    database_->Execute("UPDATE INF SET NewSanpin = 3");
    settings::WriteSetting("Settings", "vr", "0");
    // The test's own connection is closed before the file is opened and upgraded, then opened anew
    // to read what that open seeded. Scheme 0 gives single shares in edition 0, so the ranges
    // expected here show that edition 3 was read from the file.
    database_.reset();
    ASSERT_TRUE(OpenAndUpgradeDatabase(scratchPath("base.mdb"), OpenMode::Open));
    database_ = Open(scratchPath("base.mdb"));
    EXPECT_EQ(Shares(), (std::vector<Share>{{"ЗАВТРАК", true, 20, 25},
                                            {"ЗАВТРАК 2", false, 5, 0},
                                            {"ОБЕД", true, 30, 35},
                                            {"ПОЛДНИК", true, 10, 15}}));
}

TEST_F(EnergyDistributionTest, ExistingDistributionIsLeftAlone) {
    AddMeals({"ОБЕД"});
    // Relies on the meal just added having id 1. The omitted `proz2` is null and reads back as 0.
    database_->Execute("INSERT INTO rasps_call (id_eating, status, proz1) VALUES (1, 0, 50)");
    CheckEnergyDistribution(*database_, 0);
    EXPECT_EQ(Shares(), (std::vector<Share>{{"ОБЕД", false, 50, 0}}));
}

TEST_F(EnergyDistributionTest, MenuTypesWithoutATotalTakeTheDistributionsTotal) {
    struct Case {
        const char* name;
        QString rows;  // status'proz1'proz2 per row
        double expected;
    };
    // A range counts by its upper bound: 20 + 35 + 25 = 80. Without rows the total is 100.
    const Case cases[] = {
        {"single shares and ranges", "0'20'0'-1'30'35'-1'20'25", 80},
        {"no rows", "", 100},
        {"100 or above", "0'60'0'0'40'0", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database_->Execute("DELETE * FROM rasps_call");
        database_->Execute("DELETE * FROM type_menu");
        const QStringList values = c.rows.isEmpty() ? QStringList() : c.rows.split('\'');
        for (int i = 0; i + 2 < values.size(); i += 3) {
            database_->Execute(
                "INSERT INTO rasps_call (status, proz1, proz2) VALUES (?, ?, ?)",
                {values[i].toInt() != 0, values[i + 1].toInt(), values[i + 2].toInt()});
        }
        // A total already set stays at 70, while zero and null both count as missing and are
        // filled in.
        database_->Execute("INSERT INTO type_menu (tname, sumdolpotr) VALUES (\"set\", 70)");
        database_->Execute("INSERT INTO type_menu (tname, sumdolpotr) VALUES (\"zero\", 0)");
        database_->Execute("INSERT INTO type_menu (tname) VALUES (\"empty\")");
        DefaultMenuTypeEnergyTotals(*database_);
        auto total = [&](const char* name) {
            return Lookup(*database_,
                          QStringLiteral("select * from type_menu where tname = \"") + name + "\"",
                          "sumdolpotr")
                .toDouble();
        };
        EXPECT_EQ(total("set"), 70);
        EXPECT_EQ(total("zero"), c.expected);
        EXPECT_EQ(total("empty"), c.expected);
    }
}
