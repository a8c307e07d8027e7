#include "store/document_copies.h"
#include "tests/store/day_menu_fixture.h"

namespace {

class DocumentCopiesTest : public DayMenuTest {
protected:
    void SetUp() override {
        DayMenuTest::SetUp();
        Run({"insert into receipt (id, rdate, status, [№docum]) values (1, " + Day(-1) +
                 ", -1, '5')",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS, date_realization, temphr, izg, nom_sert, sum_NDS) values (1, 1, 2, "
             "10, 1, 1, -1, 1, " +
                 Day(9) + ", 4, 'Завод', 'С-1', 22)",
             "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
             "status, IDSS) values (2, 2, 3, 7, 1, 1, 0, 1)",
             "insert into receipt (id, rdate, status, [№docum]) values (2, " + Day(-1) +
                 ", 0, '6')"});
    }

    // Stores a new header of `table` as the save would, inside the copy's transaction.
    static std::function<std::optional<std::int32_t>()> Header(const QString& table) {
        return [table]() -> std::optional<std::int32_t> {
            jet::Recordset header = db().OpenRecordset("select * from " + table + " where id=0");
            header.AddNew();
            const std::int32_t id = header.value(QStringLiteral("id")).toInt();
            header.Update();
            return id;
        };
    }
};

TEST_F(DocumentCopiesTest, ReceiptCopyTakesTheTabledFieldsOnly) {
    const StoreDocumentLayout receipt = DocumentLayout(24, {});
    EXPECT_TRUE(SourceHasRows(db(), receipt, 1));
    EXPECT_FALSE(SourceHasRows(db(), receipt, 2));

    const DocumentCopy copy = CopyDocument(db(), receipt, 1, true, Header("receipt"));

    ASSERT_EQ(copy.result, CopyResult::Copied);
    EXPECT_TRUE(copy.rowsCopied);
    const QString rows =
        "select * from storage where id_receipt=" + QString::number(copy.documentId) +
        " order by id";
    ASSERT_EQ(Count(rows), 2);
    jet::Recordset first = db().OpenRecordset(rows);
    EXPECT_EQ(first.value(QStringLiteral("id_product")).toInt(), 1);
    EXPECT_EQ(first.value(QStringLiteral("cost")).toDouble(), 10);
    EXPECT_EQ(first.value(QStringLiteral("status")).toInt(), -1);
    EXPECT_EQ(first.value(QStringLiteral("date_realization")).toDate(),
              QDate::currentDate().addDays(9));
    for (const char* empty : {"temphr", "izg", "nom_sert", "sum_NDS"}) {
        EXPECT_TRUE(first.value(QString::fromUtf8(empty)).isNull()) << empty;
    }
    // The source keeps its rows.
    EXPECT_EQ(Count("select * from storage where id_receipt=1"), 2);
}

TEST_F(DocumentCopiesTest, DayMenuCopyBringsTheNumbersOfEaters) {
    const DocumentCopy copy =
        CopyDocument(db(), DocumentLayout(11, {}), 1, true, Header("day_menu"));
    ASSERT_EQ(copy.result, CopyResult::Copied);
    jet::Recordset rows = db().OpenRecordset("select * from day_menu_point where id_day_menu=" +
                                             QString::number(copy.documentId) + " order by id");
    QStringList dishes;
    for (; !rows.EOF_(); rows.MoveNext()) {
        const int key = rows.value(QStringLiteral("id")).toInt();
        dishes << DishRow(key).section(':', 0, 1);
        EXPECT_EQ(EaterCounts(key), (QStringList{"1=20", "2=10", "3=0"}));
    }
    EXPECT_EQ(dishes, (QStringList{"40:1", "41:2", "42:1"}));
    EXPECT_EQ(Count("select * from quantity_eating"), 18);
}

TEST_F(DocumentCopiesTest, HeaderWithoutRowsWhenNotAsked) {
    const DocumentCopy copy =
        CopyDocument(db(), DocumentLayout(24, {}), 1, false, Header("receipt"));
    ASSERT_EQ(copy.result, CopyResult::Copied);
    EXPECT_FALSE(copy.rowsCopied);
    EXPECT_EQ(Count("select * from storage where id_receipt=" + QString::number(copy.documentId)),
              0);
}

TEST_F(DocumentCopiesTest, RefusedHeaderOrFailingRowLeavesNothing) {
    const StoreDocumentLayout dayMenu = DocumentLayout(11, {});
    EXPECT_EQ(
        CopyDocument(db(), dayMenu, 1, true, [] { return std::optional<std::int32_t>(); }).result,
        CopyResult::Refused);
    InstallRefusal(
        "create trigger refuse before insert on quantity_eating when new.quantity=10 begin "
        "select raise(abort, 'refused'); end");
    EXPECT_EQ(CopyDocument(db(), dayMenu, 1, true, Header("day_menu")).result, CopyResult::Failed);
    EXPECT_EQ(Count("select * from day_menu"), 1);
    EXPECT_EQ(Count("select * from day_menu_point"), 3);
    EXPECT_EQ(Count("select * from quantity_eating"), 9);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Возникла ошибка при сохранении данных."));
}

// The editor shows a norm's copy stored with its meals; a failing meal stores nothing.
TEST_F(DocumentCopiesTest, NormCopyTakesItsMealsOrNothing) {
    Run(
        {"insert into norms (id, id_type_eating, norm, id_product, gname) values (7, 1, 30, 1, "
         "'Молочные')",
         "insert into norms_point (id_norms, id_eating, kol) values (7, 1, 10)",
         "insert into norms_point (id_norms, id_eating, kol) values (7, 2, 20)"});
    EXPECT_EQ(StoreNormCopy(db(), 9), std::nullopt);
    EXPECT_EQ(Count("select * from norms"), 1);

    const std::optional<std::int32_t> copy = StoreNormCopy(db(), 7);
    ASSERT_TRUE(copy.has_value());
    const QString id = QString::number(*copy);
    EXPECT_EQ(Count("select * from norms where id_type_eating=1 and norm=30 and id_product=1 and "
                    "gname='Молочные' and id=" +
                    id),
              1);
    EXPECT_EQ(Count("select * from norms_point where id_norms=" + id +
                    " and ((id_eating=1 and kol=10) or (id_eating=2 and kol=20))"),
              2);

    InstallRefusal(
        "create trigger refuse before insert on norms_point when new.kol=20 begin "
        "select raise(abort, 'refused'); end");
    EXPECT_THROW(StoreNormCopy(db(), 7), jet::Error);
    EXPECT_EQ(Count("select * from norms"), 2);
    EXPECT_EQ(Count("select * from norms_point"), 4);
}

}  // namespace
