#include "orders/order_settings.h"
#include "tests/orders/orders_fixture.h"

namespace {

class OrderSettingsTest : public OrdersTest {
protected:
    static QStringList Saved() {
        QStringList rows;
        jet::Recordset r = db().OpenRecordset(
            "select a.id_type_menu, a.id_storge, a.day, p.id_type_eating, p.kol from AvtZak AS "
            "a, AvtZak_Point AS p where a.IDAvt=p.IDAvt order by a.id_type_menu, "
            "p.id_type_eating");
        for (; !r.EOF_(); r.MoveNext()) {
            QStringList row;
            for (int i = 0; i < r.fieldCount(); ++i) {
                row << r.value(i).toString();
            }
            rows << row.join(' ');
        }
        return rows;
    }
};

TEST_F(OrderSettingsTest, LoadingCleansTheSavedSettingsAndCopiesThem) {
    Run({"insert into type_menu (id, tname) values (3, 'Без типов')"});
    AddSettings(1, 1, 2, 4, {{1, 10}, {99, 5}});  // type 99 was deleted; type 2 has no row
    AddSettings(2, 3, 0, 4, {{7, 1}});            // a menu type without types of eaters
    EXPECT_EQ(LoadSettingsWorkCopy(db()), 4);
    EXPECT_EQ(Saved(), (QStringList{"1 2 4 1 10", "1 2 4 2 0"}));
    EXPECT_EQ(Count("select * from AVTZAK1 where status=-1"), 2);
    EXPECT_EQ(Count("select * from AvtZak_Point"), 2);

    // Nothing saved: an empty work copy.
    Run({"delete from AvtZak", "delete from AvtZak_Point"});
    EXPECT_EQ(LoadSettingsWorkCopy(db()), std::nullopt);
    EXPECT_EQ(Count("select * from AVTZAK1"), 0);

    // Only menu types with a type of eaters in use make tabs.
    Run({"update type_eating set status=0 where id=3"});
    const std::vector<SettingsTab> tabs = SettingsTabs(db());
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0].name, "Зимнее");
}

TEST_F(OrderSettingsTest, TabsEditTheWorkCopyThatSavingWrites) {
    AddSettings(1, 2, 1, 3, {{3, 20}});
    LoadSettingsWorkCopy(db());

    // A saved menu type shows its rows; a first visit makes rows counted 0, not yet entered.
    const SettingsTabState saved = ShowSettingsTab(db(), 2, 3);
    EXPECT_TRUE(saved.inUse);
    EXPECT_EQ(saved.storeId, 1);
    ASSERT_EQ(saved.rows.size(), 1u);
    EXPECT_NE(saved.rows[0].workId, 0);
    EXPECT_EQ(saved.rows[0].count, 20);
    const SettingsTabState fresh = ShowSettingsTab(db(), 1, 3);
    EXPECT_FALSE(fresh.inUse);
    EXPECT_EQ(fresh.storeId, 0);
    ASSERT_EQ(fresh.rows.size(), 2u);
    EXPECT_EQ(fresh.rows[0].workId, 0);
    EXPECT_EQ(fresh.rows[1].name, "Сад");
    EXPECT_NE(ShowSettingsTab(db(), 1, 3).rows[0].workId, 0);  // the second visit reads them

    SetTabInUse(db(), 1, true);
    SetTabStore(db(), 1, 2);
    SetEaterCount(db(), 1, 2, 15, 2, 3, true);
    // A count for a type of eaters without a work row makes one with the tab's mark.
    Run({"delete from AVTZAK1 where id_type_eating=1"});
    const std::int32_t made = SetEaterCount(db(), 1, 1, 7, 2, 3, true);
    EXPECT_EQ(Number("select kol from AVTZAK1 where IDAv=" + QString::number(made), "kol"), 7);
    SaveSettings(db(), true, 7);
    EXPECT_EQ(Saved(), (QStringList{"1 2 7 1 7", "1 2 7 2 15", "2 1 7 3 20"}));
    EXPECT_EQ(Count("select * from AvtZak"), 2);

    // A menu type taken out is not saved; switching orders off saves nothing.
    SetTabInUse(db(), 2, false);
    SaveSettings(db(), true, 2);
    EXPECT_EQ(Saved(), (QStringList{"1 2 2 1 7", "1 2 2 2 15"}));
    SaveSettings(db(), false, 2);
    EXPECT_EQ(Count("select * from AvtZak"), 0);
    EXPECT_EQ(Count("select * from AvtZak_Point"), 0);
}

TEST_F(OrderSettingsTest, TypedNumbersAreReadAsTheSettingsNeedThem) {
    const std::pair<QString, std::optional<int>> counts[] = {
        {"12", 12}, {"2,7", 2},  {"2.7", 2},  {"1,5", 1}, {"32767", 32767}, {"", {}},
        {"0", {}},  {"0,6", {}}, {"0,4", {}}, {"-3", {}}, {"абв", {}},      {"32768", {}},
    };
    for (const auto& [text, expected] : counts) {
        EXPECT_EQ(ParseEaterCount(text), expected) << text.toStdString();
    }
    const std::pair<QString, std::optional<int>> days[] = {
        {"3", 3}, {"7", 7}, {"0", {}}, {"-1", {}}, {"2,5", {}}, {"", {}}, {"x", {}},
    };
    for (const auto& [text, expected] : days) {
        EXPECT_EQ(ParseDayCount(text), expected) << text.toStdString();
    }
}

}  // namespace
