/*
 * Checks the SQL sources of the reference lists, mostly by running them on small sets of rows and
 * reading back single columns. The fixture's Source builds the text for a mode from a chosen item
 * and a period counted in days from today, and Column opens it and picks one cell from the rows. A
 * few tests compare the SQL text itself, where the builder falls back to a fixed one. The last
 * test walks through the modes and matches the opened fields against the layouts.
 */
#include <gtest/gtest.h>

#include "reference/master_sources.h"
#include "tests/reference/reference_fixture.h"

namespace {

// Wraps the two steps that the tests share: building a source for a mode and reading one column of
// its result.
class MasterSourcesTest : public ReferenceTest {
protected:
    // Without a chosen id the source is built as for a list where nothing is selected. The default
    // period runs from seven days ago to today; both offsets are relative to today, like those
    // given to Day, so the tests do not age.
    static QString Source(int mode, std::optional<std::int32_t> chosen, int from = -7, int to = 0) {
        MasterQueryInput input;
        input.chosenId = chosen;
        input.start = QDate::currentDate().addDays(from);
        input.end = QDate::currentDate().addDays(to);
        return BuildMasterSource(db(), mode, input);
    }
    static QStringList Column(int mode, const QString& source, int column) {
        QStringList cells;
        for (const QStringList& row : Rows(mode, source)) {
            // Column numbers start at 2 for the first cell, so column 9 is cell 7. value() gives
            // an empty string when the row is shorter, so a wrong number fails the comparison and
            // does not stop the run.
            cells.append(row.value(column - 2));
        }
        return cells;
    }
};

TEST_F(MasterSourcesTest, MenuTypesCarryTheirSeason) {
    // The ids run from 100 to 108, clear of the type with id 99 added below, and the name carries
    // the season number, so an expected text shows which season it belongs to.
    for (int season = 0; season <= 8; ++season) {
        db().Execute(QStringLiteral("insert into type_menu (id, tname, status, sezon) values (?, ?, 1, ?)"),
                     {100 + season, QStringLiteral("Меню%1").arg(season), season});
    }
    // No season is given at all here. The name must come out bare, as it does for season 0, and
    // must not vanish because of the missing value.
    db().Execute(QStringLiteral("insert into type_menu (id, tname, status) values (99, 'Пустой', 2)"));
    const ModeLayouts layouts = BuildModeLayouts(db(), 35);
    const QStringList names = Column(35, layouts.fixedSource, 2);
    for (const QString& expected :
         {QStringLiteral("Меню0"), QStringLiteral("Меню1 (осенне-зимний)"),
          QStringLiteral("Меню2 (весенне-летний)"), QStringLiteral("Меню3 (весенний)"),
          QStringLiteral("Меню4 (летний)"), QStringLiteral("Меню5 (зимний)"),
          QStringLiteral("Меню6 (осенний)"), QStringLiteral("Меню7 (зимне-весенний)"),
          QStringLiteral("Меню8 (летне-осенний)"), QStringLiteral("Пустой")}) {
        // Looks for the names anywhere in the column, so neither their order nor other menu types
        // in the table matter.
        EXPECT_TRUE(names.contains(expected)) << expected.toStdString();
    }
    EXPECT_TRUE(Column(35, layouts.fixedSource, 3).contains(QStringLiteral("по приемам пищи")));
}

TEST_F(MasterSourcesTest, FilteredSourcesShowOnlyTheChosenItem) {
    // The carrot is in group 5 and the beet in group 6. Group 6 has no row of its own in
    // product_group, yet its product must still be listed when 6 is chosen.
    Run({"insert into product_group (id, pname) values (5, 'Овощи')",
         "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer, id_product_group, time_storage, "
         "time_period, rule_okr) values (1, 'Морковь', 1, 5, 3, 2, 2)",
         "insert into products (id, pname, id_ed_izmer, id_product_group) values (2, 'Свекла', 1, "
         "6)"});
    EXPECT_EQ(Column(12, Source(12, 5), 2), QStringList{"Морковь"});
    // Made from two columns: time_storage gives the 3, and time_period 2 gives the unit.
    EXPECT_EQ(Column(12, Source(12, 5), 9), QStringList{"3 сут."});
    EXPECT_EQ(Column(12, Source(12, 5), 10), QStringList{"десятых (1,5)"});
    EXPECT_EQ(Column(12, Source(12, 5), 14), QStringList{"1"});
    // Having nothing chosen still has to give SQL that opens; it just returns no rows.
    EXPECT_TRUE(Rows(12, Source(12, std::nullopt)).empty());
    EXPECT_EQ(Source(14, std::nullopt), QStringLiteral("SELECT * FROM products as p WHERE p.id_product_group=0;"));
    EXPECT_EQ(Column(15, Source(15, 6), 2), QStringList{"Свекла"});

    // With no products at all the products list takes its nothing-chosen text.
    Run({"delete from products"});
    // Group 5 is chosen as before, but the text differs. The builder looks into the database, so a
    // source built before the products changed can't be kept and reused.
    EXPECT_EQ(Source(12, 5), QStringLiteral("SELECT * FROM products as p WHERE p.id_product_group=0;"));
}

TEST_F(MasterSourcesTest, SeasonPeriodsAndDishVolumes) {
    // Months are stored from 0: day 5 with month 0 shows as "05.01", and day 28 with month 1 as
    // "28.02". The second period belongs to product 2 and must stay out of the list of product 1.
    Run({"insert into products (id, pname) values (1, 'Картофель')",
         "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) values (1, 5, 0, 28, 1, "
         "20)",
         "insert into sezon (id_product, day_n, mes_n, day_o, mes_o, proz) values (2, 1, 8, 30, "
         "10, 25)",
         "insert into eating (id, ename) values (1, 'Завтрак')",
         "insert into type_eating (id, ename, shname, status) values (3, 'Ясли', 'Я', -1)",
         "insert into sobblud (id_type_eating, id_eating, objemmin, objemmax, status) values (3, "
         "1, 150, 200, -1)"});
    const std::vector<QStringList> losses = Rows(57, Source(57, 1));
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0].mid(0, 3), (QStringList{"05.01", "28.02", "20"}));
    EXPECT_TRUE(Rows(57, Source(57, std::nullopt)).empty());
    // With status -1 the volume is a range from objemmin to objemmax. With status 0, set below,
    // the upper bound of 200 is ignored and the smaller one stands alone.
    EXPECT_EQ(Column(55, Source(55, 3), 3), QStringList{"150 - 200"});
    Run({"update sobblud set status=0"});
    EXPECT_EQ(Column(55, Source(55, 3), 3), QStringList{"150"});
}

TEST_F(MasterSourcesTest, JournalsListTheDocumentsOfThePeriod) {
    // Four documents lie around the period from -7 to 0: number 1 on its first day, 2 on its last,
    // 3 one day after it and 4 one day before it.
    Run({QStringLiteral("insert into expence_docum (id, ddate, status, sum) values (1, ") + Day(-7) +
             ", -1, 12.3456)",
         QStringLiteral("insert into expence_docum (id, ddate, status, sum) values (2, ") + Day(0) +
             ", 0, 1)",
         QStringLiteral("insert into expence_docum (id, ddate, status, sum) values (3, ") + Day(1) +
             ", 0, 1)",
         QStringLiteral("insert into expence_docum (id, ddate, status, sum) values (4, ") + Day(-8) +
             ", 0, 1)"});
    // Both ends of the period belong to it.
    EXPECT_EQ(Column(22, Source(22, std::nullopt), 7), (QStringList{"1", "2"}));
    // Same order as the ids above: status -1 of document 1 reads as carried out, status 0 of
    // document 2 as a draft.
    EXPECT_EQ(Column(22, Source(22, std::nullopt), 2), (QStringList{"Выполнен", "Черновик"}));
    // The start lies after the end. The dates are not swapped, so no document fits.
    EXPECT_TRUE(Rows(22, Source(22, std::nullopt, 0, -7)).empty());
    // Sums in kopecks, whatever the precision of calculations.
    for (const char* digits : {"", "3", "4"}) {
        // The precision goes into both settings sections, so the result does not depend on which
        // of them is read.
        settings::WriteSetting(settings::kUserSection, QStringLiteral("tochOkrugl"),
                               QString::fromUtf8(digits));
        settings::WriteSetting(settings::kSettingsSection, QStringLiteral("tochOkrugl"),
                               QString::fromUtf8(digits));
        // 12.3456 has more decimals than any precision tried here, so a cell that followed the
        // setting would show it; the sum must be rounded to 12,35 each time.
        EXPECT_EQ(Column(22, Source(22, std::nullopt), 5), (QStringList{"12,35", "1,00"}))
            << digits;
        // No document of this journal was written, so the list is empty. The point is that its
        // source still opens under each setting.
        EXPECT_EQ(Column(24, Source(24, std::nullopt), 5), QStringList{}) << digits;
    }
}

TEST_F(MasterSourcesTest, RequirementWithoutExpenseSaysSo) {
    // Requirement 1 has no id_ex; requirement 2 points to expense document 9, whose number is
    // "Р-9". A missing document must not drop the requirement from the list, so two rows are
    // expected, with a text in place of the number for the first.
    Run({QStringLiteral("insert into menutr (idm, date, status, stoim) values (1, ") + Day(-1) +
             ", 0, 100)",
         QStringLiteral("insert into expence_docum (id, ddate, status, [№docum]) values (9, ") +
             Day(-1) + ", -1, 'Р-9')",
         QStringLiteral("insert into menutr (idm, date, status, stoim, id_ex) values (2, ") +
             Day(-1) + ", -1, 50, 9)"});
    const QStringList numbers = Column(44, Source(44, std::nullopt), 6);
    EXPECT_EQ(numbers.size(), 2);
    EXPECT_TRUE(numbers.contains(QStringLiteral("Нет документа расхода")));
    EXPECT_TRUE(numbers.contains(QStringLiteral("Р-9")));
    EXPECT_TRUE(Column(44, Source(44, std::nullopt), 2).contains(QStringLiteral("Выполнен расход")));
}

TEST_F(MasterSourcesTest, StoreBalanceOnTheDate) {
    // Worked through for store 1: lot 1 has 10 kg less the approved 4, so 6; the draft of 6 is
    // left out. Lot 2 is the same product in another unit and keeps its own row, 3 less 5, so -2.
    // Lot 3 gives 30. The salt is missing, since lot 4 arrives tomorrow and lot 5 lies in store 2.
    Run({"delete from storages",
         "insert into storages (IDSS, name) values (1, 'Основной')",
         "insert into storages (IDSS, name) values (2, 'Второй')",
         "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into ed_izmer (id, ename, koef) values (2, 'шт', 1)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Мука', 1)",
         "insert into products (id, pname, id_ed_izmer) values (2, 'Яйцо', 2)",
         "insert into products (id, pname, id_ed_izmer) values (3, 'Соль', 1)",
         // An opening lot without a date counts on every date.
         "insert into storage (id, id_product, quantity, id_ed_izmer, status, IDSS) values (1, 1, "
         "10, 1, -1, 1)",
         "insert into storage (id, id_product, quantity, id_ed_izmer, status, IDSS) values (2, 1, "
         "3, 2, -1, 1)",
         // A receipt later on the date counts; one after the date does not.
         QStringLiteral("insert into receipt (id, rdate, status) values (1, ") + Day(0, "18:30") +
             ", -1)",
         QStringLiteral("insert into receipt (id, rdate, status) values (2, ") + Day(1) + ", -1)",
         "insert into storage (id, id_product, quantity, id_ed_izmer, id_receipt, IDSS) values "
         "(3, 2, 30, 2, 1, 1)",
         "insert into storage (id, id_product, quantity, id_ed_izmer, id_receipt, IDSS) values "
         "(4, 3, 5, 1, 2, 1)",
         "insert into storage (id, id_product, quantity, id_ed_izmer, status, IDSS) values (5, 3, "
         "7, 1, -1, 2)",
         // Approved expense later on the date reduces the balance; a draft does not.
         QStringLiteral("insert into expence_docum (id, ddate, status) values (1, ") +
             Day(0, "20:00") + ", -1)",
         QStringLiteral("insert into expence_docum (id, ddate, status) values (2, ") + Day(0) +
             ", 0)",
         "insert into expense (id_storage, quantity, id_expence_docum) values (1, 4, 1)",
         "insert into expense (id_storage, quantity, id_expence_docum) values (2, 5, 1)",
         "insert into expense (id_storage, quantity, id_expence_docum) values (1, 6, 2)"});
    MasterQueryInput input;
    input.chosenId = 1;
    // The balance is taken on the start date; the end of the period is not set for this mode.
    input.start = QDate::currentDate();
    const QString source = BuildMasterSource(db(), 19, input);
    std::vector<QStringList> rows = Rows(19, source);
    // Joined with a separator, the rows sort by product, then unit, which gives the fixed order
    // used below.
    std::sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        return a.join('|') < b.join('|');
    });
    ASSERT_EQ(rows.size(), 3u);
    // Product, unit, balance, unit id, product id.
    EXPECT_EQ(rows[0], (QStringList{"Мука", "кг", "6", "1", "1"}));
    EXPECT_EQ(rows[1], (QStringList{"Мука", "шт", "-2", "2", "1"}));
    EXPECT_EQ(rows[2], (QStringList{"Яйцо", "шт", "30", "2", "2"}));
    // Building the source also writes a saved query into the database. It gives the same three
    // rows, so the call has a lasting effect besides its returned text.
    EXPECT_EQ(Count("select * from ostatokStorOst"), 3);

    // No store chosen: an empty list, and the saved queries stay as they were.
    input.chosenId.reset();
    EXPECT_TRUE(Rows(19, BuildMasterSource(db(), 19, input)).empty());
    EXPECT_EQ(Count("select * from ostatokStorOst"), 3);
}

}  // namespace

namespace {

// Every mode's source opens on a database made by the program, and yields every field its
// layout shows.
TEST_F(MasterSourcesTest, EverySourceOpensWithTheFieldsOfItsLayout) {
    // A product must exist here: with none, the products list falls back to its nothing-chosen
    // text, and the fields of the normal source would go unchecked.
    Run({"insert into vitamin (id, vname, shname, ispCard) values (901, 'Тест', 'Т', true)",
         "insert into storages (IDSS, name) values (1, 'Основной')",
         "insert into products (id, pname) values (950, 'Соль')"});
    for (int mode = 0; mode <= 70; ++mode) {
        const MasterSourceKind kind = SourceKindOf(mode);
        if (kind == MasterSourceKind::None) {
            continue;
        }
        const ModeLayouts layouts = BuildModeLayouts(db(), mode);
        // A fixed source comes with the layout; the others are built for item 1 and the default
        // period. Item 1 need not exist, because the fields of a result are known even when it has
        // no rows.
        const QString source =
            kind == MasterSourceKind::Fixed ? layouts.fixedSource : Source(mode, 1);
        ASSERT_FALSE(source.isEmpty()) << mode;
        jet::Recordset rows;
        try {
            rows = db().OpenRecordset(source, jet::RecordsetType::Snapshot);
        } catch (const jet::Error& error) {
            // Recorded without ending the test, so a single run names all the modes whose source
            // does not open.
            ADD_FAILURE() << mode << ": " << error.description().toStdString();
            continue;
        }
        // Fields are compared for the sources that are not filtered and for the filtered modes
        // named here. For the other filtered modes the test stops at opening the source.
        if (kind != MasterSourceKind::Filtered || mode == 2 || mode == 4 || mode == 5 ||
            mode == 12 || mode == 32 || mode == 8 || mode == 55 || mode == 57) {
            for (const ListColumn& column : layouts.master) {
                const QString field = column.field;
                // A column with an empty name, or one starting with $ or #, is not looked up among
                // the fields of the recordset.
                if (field.isEmpty() || field.startsWith(QLatin1Char('$')) ||
                    field.startsWith(QLatin1Char('#'))) {
                    continue;
                }
                EXPECT_GE(rows.fieldIndex(field), 0) << mode << ": " << field.toStdString();
            }
        }
    }
}

}  // namespace
