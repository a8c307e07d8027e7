#include "db/vitamin_list.h"
#include "tests/db/database_fixture.h"

class VitaminListTest : public MadeDatabaseTest {
protected:
    void AddVitamin(const QString& shortName, const QString& name, bool marked) {
        database_->Execute("INSERT INTO vitamin (shname, vname, ispCard) VALUES (?, ?, ?)",
                           {shortName, name, marked});
    }
    // "shname=vname" of the marked vitamins, and the short names of all, in table order.
    QStringList Marked() {
        QStringList marked;
        jet::Recordset rows =
            database_->OpenRecordset("select * from vitamin where ispCard = True order by id");
        for (; !rows.EOF_(); rows.MoveNext()) {
            marked << rows.value("shname").toString() + "=" + rows.value("vname").toString();
        }
        return marked;
    }
    QStringList All() {
        QStringList all;
        jet::Recordset rows = database_->OpenRecordset("select * from vitamin order by id");
        for (; !rows.EOF_(); rows.MoveNext()) {
            all << rows.value("shname").toString();
        }
        return all;
    }
};

TEST_F(VitaminListTest, EditionMarksExactlyItsVitaminsAndKeepsTheOthers) {
    AddVitamin("Fe", "Железо (Fe)", false);
    AddVitamin("B6", "Витамин B6", true);
    AddVitamin("С", "Витамин С кириллицей", true);  // a Cyrillic letter

    SeedVitamins(*database_, 0);
    EXPECT_EQ(Marked(), QStringList{"C=Витамин C"});
    EXPECT_EQ(All(), (QStringList{"Fe", "B6", "С", "C"}));

    SeedVitamins(*database_, 1);
    EXPECT_EQ(Marked(), (QStringList{"Fe=Железо", "C=Витамин C", "B1=Витамин B1 (тиамин)",
                                     "B2=Витамин B2 (рибофлавин)", "Ca=Кальций"}));

    SeedVitamins(*database_, 3);
    EXPECT_EQ(Marked().size(), 13);
    EXPECT_EQ(All().size(), 15);
    SeedVitamins(*database_, 3);
    EXPECT_EQ(Marked().size(), 13);
    EXPECT_EQ(All().size(), 15);

    SeedVitamins(*database_, 7);
    EXPECT_EQ(Marked(), QStringList());
    EXPECT_EQ(All().size(), 15);
}
