/*
 * Opens record cards on a made database and checks what the loader puts into them: texts, tags,
 * enabled and checked states, titles and the modified flag. A test inserts its rows, sets the
 * hand-over globals it needs and calls Load, which sets only mode, row id and copy flag before
 * running LoadRecordCard. The other globals, such as CardContext, CardOwnerId and CardMasterRowId,
 * keep their values from one Load to the next until SetUp resets them, so the order of assignments
 * inside a test matters. Fields are addressed by position, so inserting or moving a row of a card
 * shifts the numbers used here.
 */
#include "recordcard/card_loading.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/table_registry.h"
#include "recordcard/card_editing.h"
#include "tests/recordcard/card_fixture.h"

namespace {

class CardLoadingTest : public CardTest {};

TEST_F(CardLoadingTest, NewEditedAndCopiedRowsTakeDefaultsStoredValuesAndTitles) {
    // The stored sum 99 deliberately differs from 2 × 12.5 = 25, so the computed sum and the
    // stored one cannot be mistaken for each other in the lot below.
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer) values (1, 'Рис*', 1)",
         "insert into storage (id, id_product, id_ed_izmer, quantity, cost, sum_NDS, temphr) "
         "values (5, 1, 1, 2, 12.5, 99, 4)"});
    // A new receipt row: zeros everywhere, the sum in kopecks, nothing loaded, the VAT box
    // greyed.
    const RecordCardState fresh = Load(24);
    for (int i : {2, 3, 6}) {
        EXPECT_EQ(F(fresh, i).text, "0") << i;
    }
    EXPECT_EQ(F(fresh, 4).text, "0,00");
    // The tag keeps what was loaded from the row. A new card has no row behind it, so its tags
    // stay empty even where the text already shows a zero.
    for (const CardField& field : fresh.fields) {
        EXPECT_EQ(field.tag, QString()) << field.row.caption.toStdString();
    }
    EXPECT_FALSE(F(fresh, 5).enabled);
    EXPECT_FALSE(fresh.isModified);
    EXPECT_EQ(fresh.title, QString(ProgramTables().itemCaption[24]).remove('*') + ": Новая");

    // An edited lot shows quantity × price as its sum and keeps the stored sum as loaded.
    CardContext.stockWindowLot = true;
    // The lot is stored with decimal points, but the card shows decimal commas, and the money
    // fields get two decimals: 99 becomes "99,00".
    const RecordCardState lot = Load(19, 5);
    EXPECT_EQ(F(lot, 0).text, "Рис*");
    EXPECT_EQ(F(lot, 0).tag, "1");  // the product id, not a position
    EXPECT_EQ(F(lot, 1).text, "кг");
    EXPECT_EQ(F(lot, 2).text, "2");
    EXPECT_EQ(F(lot, 3).text, "12,5");
    EXPECT_EQ(F(lot, 3).tag, "12,5");
    // Computed from quantity and price, 2 × 12.5, not read from sum_NDS, whose 99 appears in the
    // next field.
    EXPECT_EQ(F(lot, 4).text, "25,00");
    EXPECT_EQ(F(lot, 5).text, "99,00");
    EXPECT_EQ(F(lot, 6).text, "4");
    EXPECT_EQ(lot.fields.size(), 12u);
    EXPECT_FALSE(lot.isModified);
    EXPECT_EQ(lot.title, ProgramTables().itemCaption[19] + ": Рис")
        << "the name's asterisk is left out";

    // A copy loads the same values and starts modified, titled as new.
    const RecordCardState copy = Load(19, 5, true);
    EXPECT_TRUE(copy.isModified);
    EXPECT_EQ(F(copy, 3).text, "12,5");
    // The same lot has 14 fields as a copy and 12 when edited above, so field positions past the
    // common ones must not be carried over between the two.
    EXPECT_EQ(copy.fields.size(), 14u);

    // A row deleted meanwhile gives no card.
    Load(19, 77, false, LoadOutcome::RecordMissing);
    // The flag picks the wording: false speaks of the edited record, true of the copied one.
    EXPECT_EQ(MissingRecordMessage(false),
              "Не найдена редактируемая запись. Обновите окно (F5), выделите другую строку.");
    EXPECT_EQ(MissingRecordMessage(true),
              "Не найдена копируемая запись. Обновите окно (F5), выделите другую строку.");
}

TEST_F(CardLoadingTest, TitleLeavesOutTheNamesAsterisksAndNullNumbersOfADishShowZero) {
    Run({"insert into product_group (id, pname) values (2, 'Крупы *экстра*')",
         "insert into card_recipes (id, cname, protein) values (10, 'Каша', null)"});
    // Asterisks go from inside the name as well as from its end: 'Крупы *экстра*' becomes "Крупы
    // экстра". The copy on the next line ignores the stored name altogether and is titled like a
    // new row.
    EXPECT_EQ(Load(10, 2).title, ProgramTables().itemCaption[10] + ": Крупы экстра");
    EXPECT_EQ(Load(10, 2, true).title, ProgramTables().itemCaption[10] + ": Новая");
    const RecordCardState dish = Load(32, 10);
    // A null protein shows "0" but leaves the tag empty, so text and tag differ on a freshly
    // loaded card. Code that compares the two has to allow for this.
    EXPECT_EQ(F(dish, 9).text, "0");
    EXPECT_EQ(F(dish, 9).tag, "");
    EXPECT_EQ(F(dish, 3).text, "Каша");
}

TEST_F(CardLoadingTest, ComputedTextValues) {
    // Share of the day's needs of a new type of menu, and its planned days.
    Run({"update INF set type_dou_proc=80"});
    // A nonzero type_dou_proc in INF is taken as the share directly. Once it is 0, the share comes
    // from rasps_call, and with no rows there it is 100.
    EXPECT_EQ(F(Load(35), 3).text, "80");
    EXPECT_EQ(F(Load(35), 4).text, "10");
    Run({"update INF set type_dou_proc=0", "delete from rasps_call"});
    EXPECT_EQ(F(Load(35), 3).text, "100");
    Run({"insert into rasps_call (id_eating, status, proz1, proz2) values (1, 0, 25, 0)",
         "insert into rasps_call (id_eating, status, proz1, proz2) values (2, -1, 10, 60)"});
    // The sum is 25 + 60 = 85: a row of status 0 adds its proz1, while a row of status -1, an
    // interval, adds its upper bound proz2 and not its proz1 of 10. The third row then brings the
    // sum to 85 + 15 = 100.
    EXPECT_EQ(F(Load(35), 3).text, "85");
    Run({"insert into rasps_call (id_eating, status, proz1, proz2) values (3, 0, 15, 0)"});
    EXPECT_EQ(F(Load(35), 3).text, "100");
    Run({"insert into type_menu (id, tname, status) values (7, 'Лето', 1)"});
    // A copy does not take the 10 planned days that a new type starts with.
    EXPECT_EQ(F(Load(35, 7, true), 4).text, "0");

    // Recipe weights by the dish weight the line was recalculated for.
    AddRecipes();
    Run({"update recipes set vih_kol=0, brutto=40, netto=30, brutto2=80, netto2=60 where id=1",
         "update recipes set vih_kol=250, brutto=50, netto=50, brutto2=125, netto2=null where id=2"});
    // With vih_kol 0 the dish weight falls back to 100 and the weights come from brutto and netto,
    // 40 and 30.
    const RecordCardState plain = Load(4, 1);
    EXPECT_EQ(F(plain, 0).text, "100");
    EXPECT_EQ(F(plain, 4).text, "40");
    EXPECT_EQ(F(plain, 5).text, "30");
    // With vih_kol 250 the weights come from brutto2 and netto2. The null netto2 shows "0" and
    // does not fall back to the 50 in netto.
    const RecordCardState scaled = Load(4, 2);
    EXPECT_EQ(F(scaled, 0).text, "250");
    EXPECT_EQ(F(scaled, 4).text, "125");
    EXPECT_EQ(F(scaled, 5).text, "0");
    EXPECT_EQ(F(Load(4), 0).text, "100");

    // Vitamins of a product, 0 where none is stored.
    Run({"delete from vitamin",
         "insert into vitamin (id, vname, shname, ispCard) values (4, 'Витамин С', 'C', -1)",
         "insert into vitamin (id, vname, shname, ispCard) values (5, 'Железо', 'Fe', -1)",
         "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (1, 4, 2.5)"});
    const RecordCardState product = Load(12, 1);
    EXPECT_EQ(F(product, 14).text, "2,5");
    EXPECT_EQ(F(product, 14).tag, "2,5");
    // A vitamin without a stored amount shows "0" with an empty tag, which sets it apart from a
    // loaded amount, whose tag repeats the text.
    EXPECT_EQ(F(product, 15).text, "0");
    EXPECT_EQ(F(product, 15).tag, "");
}

// The first row SQLite stores for the pair, as the card shows it ("0" for none or Null).
QString StoredVitaminText(sqlite3* handle, const char* sql, int owner, int vitamin) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
    // SQLite numbers parameters from 1. The owner goes to ?1 and the vitamin to ?2, so a query
    // passed in must use them in that order.
    sqlite3_bind_int(statement, 1, owner);
    sqlite3_bind_int(statement, 2, vitamin);
    QString text = QStringLiteral("0");
    // A missing row and a stored null both leave the preset "0", the same text the card shows for
    // them.
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL) {
        // The text belongs to the statement and is gone once it is finalized, so it is copied into
        // the QString first.
        text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    return text;
}

TEST_F(CardLoadingTest, VitaminRowsShowTheFirstStoredAmountOfTheirVitamin) {
    Run({"delete from vitamin", "insert into products (id, pname) values (1, 'Рис')",
         "insert into products (id, pname) values (2, 'Гречка')",
         "insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Я', -1)",
         "insert into fnorms (IDF, id_type_eating) values (7, 1)"});
    // All six vitamins are flagged with ispCard -1, and both cards below are expected to have one
    // amount row for each of them, stored amount or not.
    for (int v = 1; v <= 6; ++v) {
        db().Execute(QStringLiteral("insert into vitamin (id, vname, shname, ispCard) values "
                                    "(?, ?, ?, -1)"),
                     {v, QStringLiteral("Вещество %1").arg(v), QStringLiteral("V%1").arg(v)});
    }
    // Vitamin 2 twice (the first counts), 3 empty, 4 only for the other product, 5 and 6 none.
    Run({"insert into vitamin_quantity (id_product, id_vitamin, quantity) values (1, 2, 0.25)",
         "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (1, 1, 2.5)",
         "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (1, 2, 7.5)",
         "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (1, 3, null)",
         "insert into vitamin_quantity (id_product, id_vitamin, quantity) values (2, 4, 1.5)",
         "insert into fnorms_vit (idf, id_vitamin, kol) values (7, 5, 12.5)",
         "insert into fnorms_vit (idf, id_vitamin, kol) values (7, 5, 3.5)",
         "insert into fnorms_vit (idf, id_vitamin, kol) values (7, 6, 0.5)"});
    // The queries read the expected amounts past the loader. They format as the card does, 0.25 to
    // "0,25", and take the lowest rowid, so 0.25 wins over 7.5 for vitamin 2 and 12.5 over 3.5 for
    // vitamin 5. Vitamin 2 is inserted before vitamin 1, so pairing amounts with vitamins by
    // position would fail.
    const struct {
        int mode;
        int id;
        const char* sql;
    } cards[] = {
        {12, 1,
         "select replace(printf('%g', quantity), '.', ',') from vitamin_quantity where "
         "id_product=?1 and id_vitamin=?2 order by rowid limit 1"},
        {38, 7,
         "select replace(printf('%g', kol), '.', ',') from fnorms_vit where idf=?1 and "
         "id_vitamin=?2 order by rowid limit 1"},
    };
    for (const auto& card : cards) {
        const RecordCardState state = Load(card.mode, card.id);
        int vitamins = 0;
        for (const CardField& field : state.fields) {
            if (field.row.role != FieldRole::VitaminAmount) {
                continue;
            }
            ++vitamins;
            EXPECT_EQ(field.text, StoredVitaminText(db().handle(), card.sql, card.id, field.row.vitaminId))
                << card.mode << " vitamin " << field.row.vitaminId;
        }
        // Without this count the loop would pass on a card that has no vitamin rows at all.
        EXPECT_EQ(vitamins, 6) << card.mode;
    }
    const RecordCardState product = Load(12, 1);
    // Looks the amount up by vitamin id, so it does not depend on row positions. "missing" keeps
    // an absent field apart from one that shows "0".
    const auto shown = [&](int vitamin) {
        for (const CardField& field : product.fields) {
            if (field.row.role == FieldRole::VitaminAmount && field.row.vitaminId == vitamin) {
                return field.text;
            }
        }
        return QStringLiteral("missing");
    };
    // Literal values back up the comparison above, where a mistake shared by query and loader
    // would go unnoticed. Vitamin 3 has a null amount, and the 1.5 of vitamin 4 belongs to product
    // 2.
    EXPECT_EQ(shown(2), "0,25");
    EXPECT_EQ(shown(3), "0");
    EXPECT_EQ(shown(4), "0");
}

TEST_F(CardLoadingTest, ListRowsChooseTheStoredValueByTheirOwnRule) {
    Run({"insert into type_eating (id, ename, shname, status) values (1, 'Ясли', 'Ясли', -1)",
         "insert into norms (id, id_type_eating, gname, norm) values (3, 1, 'Крупы', 40)",
         "insert into norms (id, id_type_eating, gname, norm) values (4, 1, 'Мясо', 70)",
         "insert into users (IDU, naim, role) values (1, 'Анна', 0)",
         "insert into products (id, pname) values (1, 'Рис')",
         "insert into sezon (idSEZ, id_product, day_n, mes_n, day_o, mes_o, proz) "
         "values (2, 1, 1, 0, 28, 1, 5)"});
    // The group is chosen by the name handed over in the context, not by the gname of the loaded
    // row: row 3 holds "Крупы" throughout, yet changing only the context below loses the choice.
    CardContext.editedNormGroupName = QStringLiteral("Крупы");
    const RecordCardState norm = Load(8, 3);
    EXPECT_EQ(F(norm, 1).text, "Крупы");
    EXPECT_EQ(norm.loadedGroupIndex, 0);
    EXPECT_EQ(F(norm, 2).text, "40");
    CardContext.editedNormGroupName = QStringLiteral("КРУПЫ");
    // The match is case-sensitive. A name not found gives index -1, and the tag records "-1" too.
    EXPECT_EQ(F(Load(8, 3), 1).listIndex, -1);
    EXPECT_EQ(F(Load(8, 3), 1).tag, "-1");

    // 0 is a valid choice of a role and a month.
    EXPECT_EQ(F(Load(36, 1), 1).text, "Администратор");
    // Months are stored from 0: mes_n 0 is January and mes_o 1 is February.
    const RecordCardState loss = Load(57, 2);
    EXPECT_EQ(F(loss, 3).text, "Январь");
    EXPECT_EQ(F(loss, 3).tag, "0");
    EXPECT_EQ(F(loss, 6).text, "Февраль");
}

TEST_F(CardLoadingTest, DayMenuLineTakesItsEatersFromTheDayAndFiltersTypesByMenuType) {
    Run({"insert into type_menu (id, tname, status) values (3, 'А', 1)",
         "insert into type_menu (id, tname, status) values (5, 'Б', 1)",
         "insert into type_menu (id, tname, status) values (6, 'В', 1)",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values (1, 'Я', 'Я', -1, 3)",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values (2, 'С', 'С', -1, 5)",
         "insert into type_eating (id, ename, shname, status, id_type_menu) values (4, 'Ш', 'Ш', -1, 6)",
         "insert into type_meal (id, tname) values (8, 'Супы')",
         "insert into card_recipes (id, cname, id_type_meal) values (10, 'Борщ', 8)",
         "insert into day_menu_point (id, id_eating, id_card_recipe) values (20, 8, 10)",
         "insert into quantity_eating (id_type_eating, id_day_menu_point, quantity) values (2, 20, 17)"});
    // CardOwnerId 2 is the eater type "С", for which quantity_eating holds 17 on menu point 20.
    // The list of types arrives as id*name entries separated by "/", so types of menus 3 and 5
    // stay and "Ш" of menu 6 drops out.
    MenuTypeStatus = 1;
    CardOwnerId = 2;
    CardContext.rowText = QStringLiteral("Супы");
    CardContext.dayMenuTypes = QStringLiteral("3*А/5*Б");
    const RecordCardState line = Load(11, 20);
    ASSERT_EQ(F(line, 2).items.size(), 2u);
    EXPECT_EQ(F(line, 2).text, "С");
    EXPECT_EQ(F(line, 3).text, "17");
    // The eaters are also kept as a number next to the field's text, both 17 after loading.
    EXPECT_EQ(line.initialEatersQuantity, 17);
    EXPECT_EQ(F(line, 0).text, "Супы");
    // Only the first word is compared, as the list may put more text after the dish name. The
    // other tests that use section do the same.
    EXPECT_EQ(F(line, 1).text.section(' ', 0, 0), "Борщ");
    EXPECT_EQ(line.lists.mealTypeId, 8);
    EXPECT_EQ(FirstFocusField(line), 3);

    // Ids of the list are read as whole numbers: anything else is left out.
    CardContext.dayMenuTypes = QStringLiteral("3 or 1=1*А");
    // With no usable id left there is nothing to filter by, so all three types appear, exactly as
    // with the empty list below.
    EXPECT_EQ(F(Load(11, 20), 2).items.size(), 3u);
    CardContext.dayMenuTypes.clear();
    EXPECT_EQ(F(Load(11, 20), 2).items.size(), 3u);
}

TEST_F(CardLoadingTest, DateTimeCheckAndOptionRows) {
    Run({"delete from vitamin_report"});
    // With no earlier reports the times default to 8:00 and 8:05 and the date to today.
    const RecordCardState empty = Load(16);
    EXPECT_EQ(F(empty, 6).dateTime.time(), QTime(8, 0));
    EXPECT_EQ(F(empty, 7).dateTime.time(), QTime(8, 5));
    EXPECT_EQ(F(empty, 0).dateTime.date(), QDate::currentDate());
    Run({"insert into vitamin_report (vdate, time1, time2) values (#01/10/2024#, #10:30:00#, #11:00:00#)",
         "insert into vitamin_report (vdate, time1, time2) values (#01/11/2024#, #10:30:00#, #12:00:00#)",
         "insert into vitamin_report (vdate, time1, time2) values (#01/12/2024#, #09:00:00#, #12:00:00#)"});
    const RecordCardState journal = Load(16);
    // 10:30 and 12:00 each occur in two of the three rows. The latest row alone would give 9:00,
    // and the first would give 11:00 as the end.
    EXPECT_EQ(F(journal, 6).dateTime.time(), QTime(10, 30));
    EXPECT_EQ(F(journal, 7).dateTime.time(), QTime(12, 0));

    // Both dates of a new lot start from the date in the context.
    CardContext.newLotDate = QDate(2024, 3, 1);
    const RecordCardState lot = Load(19);
    EXPECT_EQ(F(lot, 7).dateTime.date(), CardContext.newLotDate);
    EXPECT_EQ(F(lot, 8).dateTime.date(), CardContext.newLotDate);
    // Date literals are written month first, so #02/01/2024# is 1 February and shows as
    // 01.02.2024.
    Run({"insert into storage (id, id_product, date_izg, date_realization) values (5, 1, #02/01/2024#, null)"});
    const RecordCardState stored = Load(19, 5);
    EXPECT_EQ(F(stored, 7).tag, "01.02.2024");
    EXPECT_EQ(F(stored, 8).dateTime.date(), QDate::currentDate());
    // A null date is replaced by today in the tag as well, unlike a null number, whose tag stays
    // empty.
    EXPECT_EQ(F(stored, 8).tag, QDate::currentDate().toString("dd.MM.yyyy"));

    Run({"insert into type_eating (id, ename, shname, status) values (3, 'Ясли', 'Я', null)"});
    EXPECT_FALSE(F(Load(3, 3), 4).checked);
    EXPECT_EQ(F(Load(3, 3), 4).tag, "0");

    // Exact or interval.
    const RecordCardState newShare = Load(59);
    EXPECT_TRUE(F(newShare, 1).checked);
    EXPECT_FALSE(F(newShare, 3).checked);
    EXPECT_TRUE(F(newShare, 2).enabled);
    EXPECT_FALSE(F(newShare, 4).enabled);
    EXPECT_FALSE(F(newShare, 5).enabled);
    Run({"insert into rasps_call (idrc, id_eating, status, proz1, proz2) values (9, 1, -1, 20, 25)",
         "insert into rasps_call (idrc, id_eating, status, proz1, proz2) values (10, 1, null, 20, 25)"});
    // Editing and copying must restore the interval alike; only the modified flag tells them
    // apart.
    for (bool copy : {false, true}) {
        const RecordCardState range = Load(59, 9, copy);
        EXPECT_TRUE(F(range, 3).checked);
        EXPECT_FALSE(F(range, 1).checked);
        EXPECT_FALSE(F(range, 2).enabled);
        EXPECT_TRUE(F(range, 4).enabled);
        EXPECT_EQ(range.isModified, copy);
    }
    // Row 10 has the same percentages as row 9 but a null status, which counts as exact.
    EXPECT_TRUE(F(Load(59, 10), 1).checked);
}

TEST_F(CardLoadingTest, PrintAndSearchCards) {
    CardContext.printChoicePreset = 3;
    // The preset checks its option without any stored choice, and the card starts modified. Mode
    // 58 borrows the caption of item 39.
    const RecordCardState preset = Load(58);
    EXPECT_TRUE(F(preset, 3).checked);
    EXPECT_FALSE(F(preset, 1).checked);
    EXPECT_EQ(F(preset, 1).tag, "0");
    EXPECT_TRUE(preset.isModified);
    EXPECT_EQ(preset.title, ProgramTables().itemCaption[39]);

    CardContext = RecordCardContext{};  // as the card's opening empties it
    Run({"update inf set allPrint=2, [out]=2, vloj=-1, genVloj=0 where idlu=1"});
    // Both stored choices are 2, so the second option of each group is checked, fields 2 and 6,
    // and the first ones, 1 and 5, are not.
    const RecordCardState stored = Load(39);
    EXPECT_TRUE(F(stored, 2).checked);
    EXPECT_FALSE(F(stored, 1).checked);
    EXPECT_TRUE(F(stored, 6).checked);
    EXPECT_FALSE(F(stored, 5).checked);
    EXPECT_TRUE(F(stored, 8).checked);
    EXPECT_FALSE(F(stored, 9).checked);

    SearchWindowCaption = QStringLiteral("Продукты");
    // Loading the search card takes this value over into LastSearchKind. Loading mode 39 further
    // down must not, which is why SavedRefKind is changed to 5 before it.
    SavedRefKind = 12;
    const RecordCardState search = Load(40);
    EXPECT_EQ(search.title, "Найти: Продукты");
    EXPECT_EQ(search.okCaption, "Найти далее");
    EXPECT_TRUE(F(search, 4).checked);
    EXPECT_TRUE(F(search, 5).checked);
    EXPECT_EQ(F(search, 0).text, "");
    EXPECT_EQ(F(search, 3).text, "Вперед");
    EXPECT_EQ(LastSearchKind, 12);
    // A search asked of another list that showed no card leaves the built card to its own list,
    // whatever card opens next.
    SavedRefKind = 5;
    Load(39);
    EXPECT_EQ(LastSearchKind, 12);
}

TEST_F(CardLoadingTest, NewRowsPreselectTheCallersContext) {
    AddRecipes();
    Run({"insert into product_group (id, pname) values (2, 'Овощи')",
         "insert into products (id, pname, id_ed_izmer, time_period, rule_okr) values (4, 'Лук', 1, 2, null)",
         "insert into products (id, pname, id_ed_izmer, time_period, rule_okr) values (5, 'Чеснок', 1, 2, null)",
         "update products set time_period=4 where id<4", "update products set rule_okr=2 where id=1"});
    // What the two hand-over ids mean depends on the mode: CardOwnerId is the product group here
    // and the store for the lot below, while CardMasterRowId is first a dish card and then a
    // product. Each must be set before the Load that reads it.
    CardOwnerId = 2;
    const RecordCardState product = Load(12);
    EXPECT_EQ(F(product, 0).text, "Овощи");
    EXPECT_EQ(F(product, 2).text, "кг");
    // The products with ids below 4 have a period of 4, which wins over the 2 of the two products
    // added last.
    EXPECT_EQ(*F(product, 9).selectedId(), 4);
    EXPECT_EQ(*F(product, 10).selectedId(), 3) << "products without a rule do not count";

    // A new recipe line of card 10; its main-product list numbers equal names.
    CardMasterRowId = 10;
    const RecordCardState line = Load(4);
    EXPECT_EQ(F(line, 1).text.section(' ', 0, 0), "Пюре");
    EXPECT_FALSE(F(line, 8).enabled);
    EXPECT_EQ(FirstFocusField(line), 3);

    // A new lot takes the product of the stock window with its unit, and its store.
    Run({"insert into ed_izmer (id, ename, koef) values (2, 'шт', 1)",
         "update products set id_ed_izmer=2 where id=5",
         "insert into STORAGES (IDSS, name) values (7, 'Основной')"});
    CardMasterRowId = 5;
    CardOwnerId = 7;
    const RecordCardState lot = Load(19);
    EXPECT_EQ(F(lot, 0).text, "Чеснок");
    // Product 5 was moved to unit 2 just before, so "шт" shows that the unit follows the product
    // and is not simply the first of the list.
    EXPECT_EQ(F(lot, 1).text, "шт");
    EXPECT_EQ(F(lot, 11).text, "Основной");
    EXPECT_EQ(F(lot, 2).text, "0");
    // Values filled in from the context do not count as a change by the user.
    EXPECT_FALSE(lot.isModified);
}

TEST_F(CardLoadingTest, PlanMenuRowStartsWithTheFirstGroupAndLeavesTheDishListsUnlimited) {
    Run({"insert into type_menu (id, tname, status) values (1, 'Основное', 1)",
         "insert into days (id, dname, id_type_menu) values (4, 'День 1', 1)",
         "insert into type_meal (id, tname) values (8, 'Супы')",
         "insert into type_meal (id, tname) values (9, 'Вторые')",
         "insert into card_recipes (id, cname, id_type_meal) values (10, 'Борщ', 8)",
         "insert into card_recipes (id, cname, id_type_meal) values (11, 'Плов', 9)"});
    // For this mode the owner is the type of menu and the master row is the day.
    MenuTypeStatus = 1;
    CardOwnerId = 1;
    CardMasterRowId = 4;
    const RecordCardState row = Load(6);
    EXPECT_EQ(F(row, 0).text.section(' ', 0, 0), "Основное");
    EXPECT_EQ(F(row, 1).text, "День 1");
    // The first group goes by name, not by id or insertion: "Вторые" (9) sorts before "Супы" (8).
    // Its only dish is "Плов", hence the single item below.
    EXPECT_EQ(F(row, 2).text, "Вторые");
    ASSERT_EQ(F(row, 3).items.size(), 1u) << "the dishes of the first category";
    // The dish field holds one group's dishes, yet the card's lists carry no meal type limit,
    // which -1 stands for. The day menu line above sets 8 there instead.
    EXPECT_EQ(row.lists.mealTypeId, -1);
    CardContext.planMenuGroupId = 8;
    EXPECT_EQ(F(Load(6), 2).text, "Супы");
}

TEST_F(CardLoadingTest, RowsFillTheFirstColumnThenWrapIntoTheSecond) {
    // Builds a card of plain text rows without a database, with one long text at the given index
    // or none at -1, and runs only the placement on it.
    const auto place = [](int rows, int longTextAt = -1) {
        RecordCardState state;
        for (int i = 0; i < rows; ++i) {
            CardField field;
            field.row.kind = i == longTextAt ? ControlKind::LongText : ControlKind::Text;
            state.fields.push_back(field);
        }
        PlaceFields(state);
        return state;
    };
    const RecordCardState nineteen = place(19);
    EXPECT_EQ(nineteen.fields.back().column, 0);
    // Slots count from 0, so 19 rows fill slots 0 to 18, and the 20th row starts column 1 at slot
    // 0. The depth is the last slot used, not the number of rows: 6 rows give 5.
    EXPECT_EQ(nineteen.fields.back().slot, 18);
    EXPECT_EQ(nineteen.firstColumnDepth, 18);
    const RecordCardState twenty = place(20);
    EXPECT_EQ(twenty.fields.back().column, 1);
    EXPECT_EQ(twenty.fields.back().slot, 0);
    const RecordCardState withLongText = place(19, 2);
    // One long text among 19 rows pushes the last of them, which fitted before, into the second
    // column.
    EXPECT_EQ(withLongText.fields[17].column, 0);
    EXPECT_EQ(withLongText.fields[18].column, 1) << "a long text reaches the second column earlier";
    EXPECT_EQ(place(6).firstColumnDepth, 5);
}

TEST_F(CardLoadingTest, MenuRequirementCellShowsTotalsAndSharesInRowOrder) {
    Run({"insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
         "insert into products (id, pname, id_ed_izmer, rule_okr) values (3, 'Мука*', 1, 3)",
         "insert into card_recipes (id, cname) values (10, 'Блины*')",
         "insert into MENUTR_POINT1 (IDMP1, idm1, id_card, id_type_eating, id_eating, id_product, "
         "kol, kolv, kolN, kolNv) values (2, 1, 10, 1, 0, 3, 60, 1.2, 30, 0)",
         "insert into MENUTR_POINT1 (IDMP1, idm1, id_card, id_type_eating, id_eating, id_product, "
         "kol, kolv, kolN, kolNv) values (3, 1, 10, 2, 0, 3, 40, 0.4, 20, 0)"});
    // Card, product and working id together select both inserted rows, which differ in eater type,
    // so the cell shows totals over the two types.
    CardContext.requirementCell.cardId = 10;
    CardContext.requirementCell.productId = 3;
    CardContext.requirementCell.workingId = 1;
    MenuTypeStatus = 1;
    CardContext.requirementCell.byDishCategory = true;
    RecordCardState cell = Load(46);
    EXPECT_EQ(cell.title, "Продукт: Мука");
    // Totals over the two rows: kol 60 + 40 = 100, kolv 1.2 + 0.4 = 1.6, and kolNv 0 + 0 = 0 in
    // field 5.
    EXPECT_EQ(F(cell, 1).text, "100");
    EXPECT_EQ(F(cell, 2).text, "1,6");
    EXPECT_EQ(F(cell, 2).tag, "1,6");
    EXPECT_EQ(F(cell, 5).text, "0");
    // The shares are a separate step after loading and are written into the same state, so cell
    // cannot be const.
    ComputeReqEaterShares(db(), cell);
    // Percentages of the total, in the order of the rows: 60 and 40 of 100, then 1.2 / 1.6 = 75
    // and 0.4 / 1.6 = 25. The vectors are compared exactly, without a tolerance. The extra
    // parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(cell.eaterShares[0], (std::vector<double>{60, 40}));
    EXPECT_EQ(cell.eaterShares[1], (std::vector<double>{75, 25}));
    EXPECT_TRUE(cell.eaterShares[3].empty()) << "a total of 0 has no shares";

    Run({"update MENUTR_POINT1 set output=150 where IDMP1=2"});
    // The output is set only on the row of eater type 1, so that type has to be selected for the
    // 150 to be found.
    CardContext.requirementCell.eaterTypeId = 1;
    const RecordCardState output = Load(45);
    EXPECT_EQ(output.title, "Блины");
    EXPECT_EQ(F(output, 0).text, "150");
}

}  // namespace
