/*
 * Saves a norm through SaveHeader and follows the questions it asks about the product group, the
 * norm and the product. The fixture stores four norms for two types of eaters, and Rows turns the
 * table into one text that is compared with kStored or with the rows a case expects. The case
 * table lists the answers in the order they are used up and checks the messages, the stored rows
 * and the values handed back for the editor: the group list, the norm text and whether to close.
 * Two smaller tests cover lists without a choice and the reading of a number from text.
 */
#include "store/norm_header_steps.h"

#include "common/message_box.h"
#include "store/header_save.h"
#include "tests/store/day_menu_fixture.h"

namespace {

// M1 to M4 are compared word for word with what the save shows. M1 is for a blank group, M2 for a
// typed new name on a stored norm, M3 for a changed norm and M4 for a stored norm moved to another
// group of the list.
const QString M1 = "Необходимо выбрать группу продуктов из списка или ввести новую!";
const QString M2 =
    "Вы ввели новое наименование группы продуктов! Изменить группу продуктов или сохранить как "
    "новую? \"Да\" - изменить уже существующую группу, \"Нет\" - сохранить как новую, "
    "\"Отмена\" - не сохранять.";
const QString M4 =
    "Вы изменили наименование группы продуктов! Изменить группу продуктов у всех? \"Да\" - "
    "изменить у всех, \"Нет\" - изменить только у выбранного продукта.";

// The group is the one the norm is being saved under, so after a rename or a move the message
// carries the new name.
QString M3(const QString& group) {
    return "Вы изменили норму для группы продуктов \"" + group +
           "\"! Сохранить для всей группы продуктов? \"Да\" - сохранить, \"Нет\" - сохранить "
           "прежнее значение, \"Отмена\" - не сохранять.";
}

// The fixture's norms as Rows prints them; it must be kept equal to the inserts in SetUp. Мясо has
// the norm 100 for type 1 and 80 for type 2, so a change that spreads past one type of eaters
// shows up in row 3. The group with quotes in its name checks that such a name can be stored,
// found and quoted in a message.
const QString kStored = "1 1 10 Мясо 100|2 1 11 Мясо 100|3 2 10 Мясо 80|4 1 12 Рыба \"Х\" 50";

class NormHeaderStepsTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        // These take the ids 1 to 4, so a norm added by a case is expected as row 5.
        Run(
            {"insert into norms (id, id_type_eating, id_product, gname, norm) "
             "values (1, 1, 10, 'Мясо', 100)",
             "insert into norms (id, id_type_eating, id_product, gname, norm) "
             "values (2, 1, 11, 'Мясо', 100)",
             "insert into norms (id, id_type_eating, id_product, gname, norm) "
             "values (3, 2, 10, 'Мясо', 80)",
             "insert into norms (id, id_type_eating, id_product, gname, norm) "
             "values (4, 1, 12, 'Рыба \"Х\"', 50)"});
    }

    // Every norm row as "id type product group norm", by id.
    static QString Rows() {
        // A new snapshot is opened on every call, so the text shows the rows as they stand inside
        // the running transaction. The order by id keeps it comparable after updates.
        jet::Recordset rows =
            db().OpenRecordset("select * from norms order by id", jet::RecordsetType::Snapshot);
        QStringList texts;
        for (; !rows.EOF_(); rows.MoveNext()) {
            // The norm goes through a double so that its text does not depend on how the column
            // returns it: 100 prints as 100 and 90.5 as 90.5.
            texts << QStringList{rows.value("id").toString(),
                                 rows.value("id_type_eating").toString(),
                                 rows.value("id_product").toString(),
                                 rows.value("gname").toString(),
                                 QString::number(rows.value("norm").toDouble())}
                         .join(' ');
        }
        return texts.join('|');
    }

    const StoreDocumentLayout norm = DocumentLayout(8, {});
};

TEST_F(NormHeaderStepsTest, GroupAndProductCases) {
    const QStringList list{"Мясо", "Рыба \"Х\""};
    // The field selected tells a group picked from the list from a typed one. The name is more
    // than a label: checks at the end of the loop search it for certain words, so renaming a case
    // can change what is checked.
    struct Case {
        const char* name;
        std::int32_t documentId;
        QString group;
        bool selected;
        QString normText;
        std::int32_t product;
        std::int32_t eaterType;
        std::vector<ui::Answer> answers;
        HeaderSaveOutcome outcome;
        QStringList messages;
        QString rows;           // the norms afterwards; kStored when nothing may change
        QStringList listAfter;  // the group list the editor must show
        QString normAfter;      // the norm field's text afterwards
        bool pendingCopy = false;
    };
    // Norm 1 alone changes its group and gets 50, while norm 2 stays in Мясо with 100.
    const QString movedOne =
        "1 1 10 Рыба \"Х\" 50|2 1 11 Мясо 100|3 2 10 Мясо 80|4 1 12 Рыба \"Х\" 50";
    // A typed name on a stored norm asks M2. Yes renames the group within its type of eaters, rows
    // 1 and 2 but not 3, and replaces the name in the list; No gives the name to norm 1 alone and
    // puts it in front of the list. A changed norm then asks M3: with 120 typed, Yes stores 120 in
    // both rows, No keeps 100 and puts 100 back in the field, Cancel stores nothing. The text
    // 100,0 equals the stored 100, so M3 is not asked.
    const std::vector<Case> cases = {
        {"no group",
         1,
         " ",
         false,
         "100",
         10,
         1,
         {},
         HeaderSaveOutcome::Refused,
         {M1},
         kStored,
         list,
         "100"},
        {"new name in a new norm",
         0,
         "Овощи",
         false,
         "20",
         13,
         1,
         {},
         HeaderSaveOutcome::Saved,
         {},
         kStored + "|5 1 13 Овощи 20",
         {"Овощи", "Мясо", "Рыба \"Х\""},
         "20"},
        {"rename, same norm with a comma",
         1,
         "Мясное",
         false,
         "100,0",
         10,
         1,
         {ui::Answer::Yes},
         HeaderSaveOutcome::Saved,
         {M2},
         "1 1 10 Мясное 100|2 1 11 Мясное 100|3 2 10 Мясо 80|4 1 12 Рыба \"Х\" 50",
         {"Мясное", "Рыба \"Х\""},
         "100,0"},
        {"rename with a new norm for all",
         1,
         "Мясное",
         false,
         "120",
         10,
         1,
         {ui::Answer::Yes, ui::Answer::Yes},
         HeaderSaveOutcome::Saved,
         {M2, M3("Мясное")},
         "1 1 10 Мясное 120|2 1 11 Мясное 120|3 2 10 Мясо 80|4 1 12 Рыба \"Х\" 50",
         {"Мясное", "Рыба \"Х\""},
         "120"},
        {"rename keeping the group's norm",
         1,
         "Мясное",
         false,
         "120",
         10,
         1,
         {ui::Answer::Yes, ui::Answer::No},
         HeaderSaveOutcome::Saved,
         {M2, M3("Мясное")},
         "1 1 10 Мясное 100|2 1 11 Мясное 100|3 2 10 Мясо 80|4 1 12 Рыба \"Х\" 50",
         {"Мясное", "Рыба \"Х\""},
         "100"},
        {"rename cancelled at the norm closes",
         1,
         "Мясное",
         false,
         "120",
         10,
         1,
         {ui::Answer::Yes, ui::Answer::Cancel},
         HeaderSaveOutcome::Refused,
         {M2, M3("Мясное")},
         kStored,
         list,
         "120"},
        {"typed name saved as a new group",
         1,
         "Мясное",
         false,
         "100",
         10,
         1,
         {ui::Answer::No},
         HeaderSaveOutcome::Saved,
         {M2},
         "1 1 10 Мясное 100|2 1 11 Мясо 100|3 2 10 Мясо 80|4 1 12 Рыба \"Х\" 50",
         {"Мясное", "Мясо", "Рыба \"Х\""},
         "100"},
        {"typed name cancelled",
         1,
         "Мясное",
         false,
         "100",
         10,
         1,
         {ui::Answer::Cancel},
         HeaderSaveOutcome::Refused,
         {M2},
         kStored,
         list,
         "100"},
        {"move the whole group",
         1,
         "Рыба \"Х\"",
         true,
         "50",
         10,
         1,
         {ui::Answer::Yes, ui::Answer::Yes},
         HeaderSaveOutcome::Saved,
         {M4, M3("Рыба \"Х\"")},
         "1 1 10 Рыба \"Х\" 50|2 1 11 Рыба \"Х\" 50|3 2 10 Мясо 80|4 1 12 Рыба \"Х\" 50",
         list,
         "50"},
        {"move only this norm",
         1,
         "Рыба \"Х\"",
         true,
         "50",
         10,
         1,
         {ui::Answer::No, ui::Answer::Yes},
         HeaderSaveOutcome::Saved,
         {M4, M3("Рыба \"Х\"")},
         movedOne,
         list,
         "50"},
        {"group norm changed, kept",
         1,
         "Мясо",
         true,
         "90",
         10,
         1,
         {ui::Answer::No},
         HeaderSaveOutcome::Saved,
         {M3("Мясо")},
         kStored,
         list,
         "100"},
        {"group norm changed for all",
         1,
         "Мясо",
         true,
         "90.5",
         10,
         1,
         {ui::Answer::Yes},
         HeaderSaveOutcome::Saved,
         {M3("Мясо")},
         "1 1 10 Мясо 90.5|2 1 11 Мясо 90.5|3 2 10 Мясо 80|4 1 12 Рыба \"Х\" 50",
         list,
         "90.5"},
        {"group norm change cancelled",
         1,
         "Мясо",
         true,
         "90",
         10,
         1,
         {ui::Answer::Cancel},
         HeaderSaveOutcome::Refused,
         {M3("Мясо")},
         kStored,
         list,
         "90"},
        {"product already in a new norm",
         0,
         "Мясо",
         true,
         "100",
         11,
         1,
         {},
         HeaderSaveOutcome::Refused,
         {"Продукт \"Говядина\" уже добавлен в нормы в группу \"Мясо\"."},
         kStored,
         list,
         "100"},
        {"product already in a stored norm",
         4,
         "Рыба \"Х\"",
         true,
         "50",
         10,
         1,
         {},
         HeaderSaveOutcome::Refused,
         {"Продукт \"Говядина\" уже добавлен в нормы в группу \"Мясо\" для типа "
          "довольствующихся \"Дети\"."},
         kStored,
         list,
         "50"},
        {"a refused product undoes the rename",
         1,
         "Мясное",
         false,
         "100",
         12,
         1,
         {ui::Answer::Yes},
         HeaderSaveOutcome::Refused,
         {M2,
          "Продукт \"Говядина\" уже добавлен в нормы в группу \"Рыба \"Х\"\" для типа "
          "довольствующихся \"Дети\"."},
         kStored,
         {"Мясное", "Рыба \"Х\""},
         "100"},
        {"same product for another type of eaters",
         0,
         "Мясо",
         true,
         "80",
         11,
         2,
         {},
         HeaderSaveOutcome::Saved,
         {},
         kStored + "|5 2 11 Мясо 80",
         list,
         "80"},
        {"unchanged pending copy collides with its source",
         5,
         "Мясо",
         true,
         "100",
         10,
         1,
         {},
         HeaderSaveOutcome::Refused,
         {"Продукт \"Говядина\" уже добавлен в нормы в группу \"Мясо\"."},
         kStored + "|5 1 10 Мясо 100",
         list,
         "100",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ok stands in for an answer the case did not queue. An unexpected question would then
        // show up as an extra text in the comparison of messages.
        ui::RecordingPresenter answers{ui::Answer::Ok};
        for (ui::Answer answer : c.answers) {
            answers.QueueAnswer(answer);
        }
        ui::ScopedPresenter scope{answers};
        // Rolled back at the end of the loop body, since a rename kept from one case would take
        // away the group the next one starts from.
        db().BeginTrans();
        // The pending copy is already a row of its own, norm 5, with the type and product of norm
        // 1. Saved unchanged it meets norm 1 and is refused with the shorter message a new norm
        // gets, without the type of eaters. Inserted inside the transaction, it is gone again for
        // other cases.
        if (c.pendingCopy) {
            Run(
                {"insert into norms (id, id_type_eating, id_product, gname, norm) "
                 "values (5, 1, 10, 'Мясо', 100)"});
        }
        HeaderSaveRequest request;
        request.documentId = c.documentId;
        request.fields.resize(norm.header.size());
        request.fields[0].choiceId = c.eaterType;
        request.fields[0].text = "Дети";
        request.fields[1].text = c.group;
        request.fields[2].text = c.normText;
        // A product may be in the norms once for a type of eaters: product 11 is refused for type
        // 1, where norm 2 has it, and accepted for type 2 as row 5. When the refusal comes after a
        // confirmed rename, the renamed rows must go back to kStored as well.
        request.fields[3].choiceId = c.product;
        // This text and the type's name stay the same whatever ids a case uses, and the messages
        // quote them: products 10, 11 and 12 are all reported as Говядина.
        request.fields[3].text = "Говядина";
        request.norm.groupSelected = c.selected;
        // The save works on the editor's own list and hands the changed one back in result.norm,
        // so it has to start with the groups that are stored.
        request.norm.groupNames = list;
        request.norm.currentDocumentId = c.documentId;
        request.norm.copyPending = c.pendingCopy;

        const HeaderSaveResult result = SaveHeader(db(), norm, request);

        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(answers.texts(), c.messages);
        EXPECT_EQ(Rows(), c.rows);
        // The values for the editor are expected after a refusal too, because the norm text or the
        // list may have to be shown again. The assert also guards the dereferences below.
        ASSERT_TRUE(result.norm.has_value());
        EXPECT_EQ(result.norm->groupNames, c.listAfter);
        EXPECT_EQ(result.norm->normText, c.normAfter);
        // One case has this word in its name, the rename cancelled at the norm question. The other
        // two cases that end with Cancel refuse the save but leave the editor open.
        EXPECT_EQ(result.closeEditor, QString(c.name).contains("closes"));
        // A saved norm gives its type of eaters as the filter for the list; a refused one gives no
        // filter, read here as 0.
        EXPECT_EQ(result.listFilterId.value_or(0),
                  c.outcome == HeaderSaveOutcome::Saved ? c.eaterType : 0);
        // Picks three cases by name, two that begin with product and the pending copy. Their
        // refusal must lead to field 3, the product. The refusal after a rename is not among them,
        // as its name begins differently.
        if (QString(c.name).startsWith("product") || QString(c.name).contains("pending")) {
            EXPECT_EQ(result.focusField, 3);
        }
        db().Rollback();
    }
}

TEST_F(NormHeaderStepsTest, ARequiredListWithNothingChosenIsRefused) {
    const QString prefix = "Необходимо обязательно выбрать строку в списке ";
    struct Case {
        const char* name;
        std::optional<std::int32_t> eaterType;
        QString eaterText;
        std::optional<std::int32_t> product;
        int focus;
        QString message;
    };
    // Product 13 is in no stored norm, and the group and norm are filled in properly, so the
    // missing choice alone can cause the refusal. The focus is the index of the field the message
    // names, 0 or 3, and a text of blanks counts as no choice.
    const Case cases[] = {
        {"no type of eaters", std::nullopt, "", 13, 0, prefix + "\"Тип довольствующихся\"."},
        {"blank type of eaters", std::nullopt, "  ", 13, 0, prefix + "\"Тип довольствующихся\"."},
        {"no product", 1, "Дети", std::nullopt, 3, prefix + "\"Продукт\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::RecordingPresenter answers{ui::Answer::Ok};
        ui::ScopedPresenter scope{answers};
        HeaderSaveRequest request;
        request.fields.resize(norm.header.size());
        request.fields[0].choiceId = c.eaterType;
        request.fields[0].text = c.eaterText;
        request.fields[1].text = "Мясо";
        request.fields[2].text = "100";
        request.fields[3].choiceId = c.product;
        request.norm.groupSelected = true;
        request.norm.groupNames = {"Мясо", "Рыба \"Х\""};

        const HeaderSaveResult result = SaveHeader(db(), norm, request);

        EXPECT_EQ(result.outcome, HeaderSaveOutcome::Refused);
        EXPECT_EQ(result.focusField, c.focus);
        EXPECT_EQ(answers.texts(), QStringList{c.message});
        // Nothing may be written in these cases, so they run without a transaction and the full
        // table is compared instead.
        EXPECT_EQ(Rows(), kStored);
    }
}

TEST(NormValueTest, ReadsTheLeadingNumber) {
    // Comma and point both work as the decimal separator, a leading blank is skipped, and text
    // after the number is ignored, so 12.5 г gives 12.5. Text that does not begin with a number
    // gives 0, and so does -3, while ,5 reads as 0.5.
    const std::vector<std::pair<QString, double>> cases = {
        {"12,5", 12.5}, {"12.5 г", 12.5}, {"", 0}, {"abc", 0}, {" 7", 7}, {"-3", 0}, {",5", 0.5}};
    for (const auto& [text, value] : cases) {
        EXPECT_DOUBLE_EQ(NormValue(text), value) << text.toStdString();
    }
}

}  // namespace
