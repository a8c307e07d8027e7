#include "calc/eater_type_cleanup.h"
#include "tests/calc/calc_fixture.h"

namespace {

using EaterTypeCleanupTest = CalcTest;

TEST_F(EaterTypeCleanupTest, RowsOfTheTypeGoAndOtherTypesStay) {
    Run({"insert into type_eating (id, ename) values (1, 'Ясли')",
         "insert into type_eating (id, ename) values (2, 'Сад')"});
    for (int type : {1, 2}) {
        const QString t = QString::number(type);
        for (int card = 1; card <= 20; ++card) {
            Run({"insert into output (id_card_recipe, id_type_eating, output1) values (" +
                 QString::number(card) + ", " + t + ", 100)"});
        }
        for (int norm = 0; norm < 3; ++norm) {  // the third norm has no lines
            const QString id = QString::number(type * 10 + norm);
            Run({"insert into norms (id, id_type_eating) values (" + id + ", " + t + ")"});
            for (int line = 0; line < (norm < 2 ? 3 : 0); ++line) {
                Run({"insert into norms_point (id_norms, kol) values (" + id + ", 1)"});
            }
        }
        Run({"insert into fnorms (idf, id_type_eating) values (" + t + ", " + t + ")"});
        for (int vitamin = 1; vitamin <= 12; ++vitamin) {
            Run({"insert into fnorms_vit (idf, id_vitamin, kol) values (" + t + ", " +
                 QString::number(vitamin) + ", 1)"});
        }
    }
    DeleteEaterTypeDependents(db(), 1);
    const struct {
        const char* table;
        int left;
    } cases[] = {{"output", 20}, {"norms", 3},       {"norms_point", 6},
                 {"fnorms", 1},  {"fnorms_vit", 12}, {"type_eating", 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(Count(QStringLiteral("select * from ") + QLatin1String(c.table)), c.left)
            << c.table;
    }
    EXPECT_EQ(Count("select * from output where id_type_eating=1"), 0);
    EXPECT_EQ(Count("select * from fnorms_vit where idf=1"), 0);
}

}  // namespace
