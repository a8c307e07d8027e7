/*
 * Saves document headers through SaveHeader on a small prepared database and checks the outcome,
 * the messages shown, the stored row and what comes back in the request. The fixture stores
 * receipts, a lot, an expense and a write-off; Request fills a header for the layout of one
 * document kind, and a test then changes the parts it is about. Number rules are worked through in
 * a table of cases, each inside a transaction that is rolled back. The other tests cover an
 * unchanged header, a receipt's lots, a failed write, the type of a day menu and a replacement
 * number that is taken too.
 */
#include "store/header_save.h"

#include "common/message_box.h"
#include "tests/store/day_menu_fixture.h"

namespace {

class HeaderSaveTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        // A Jet date literal with the month first: 15 June of last year. Receipt 3 has this date
        // and the largest number, 30, so a search that ignored the year would propose 31 where the
        // cases below expect 8.
        const QString lastYear = "#06/15/" + QString::number(QDate::currentDate().year() - 1) + "#";
        // The expected numbers follow from these rows: this year's receipts hold A12 and 7, the
        // expense 3 and the write-off 4. Receipt 1 also has a sum of 40 and owns lot 1, so the
        // tests can see the sum survive a save and the lot follow its receipt.
        Run({"insert into receipt (id, rdate, [№docum], sum) values (1, " + Day(0) +
                 ", 'A12', 40)",
             "insert into receipt (id, rdate, [№docum], sum) values (2, " + Day(0) + ", '7', 0)",
             "insert into receipt (id, rdate, [№docum], sum) values (3, " + lastYear +
                 ", '30', 0)",
             "insert into storage (id, id_receipt, quantity, rddate) values (1, 1, 2, " + Day(0) +
                 ")",
             "insert into expence_docum (id, ddate, [№docum]) values (1, " + Day(0) + ", '3')",
             "insert into spisanie (id, wdate, [№docum]) values (1, " + Day(0) + ", '4')"});
    }

    // Fields are filled by position, so the layout must have the number first and the date second.
    // The time goes wherever the layout has a field of that role and is left out when FieldOfRole
    // gives a negative index. A documentId of 0 asks for a new document.
    static HeaderSaveRequest Request(const StoreDocumentLayout& layout, const QString& number,
                                     std::int32_t documentId = 0) {
        HeaderSaveRequest request;
        request.documentId = documentId;
        request.fields.resize(layout.header.size());
        request.fields[0].text = number;
        request.fields[1].date = QDate::currentDate();
        if (layout.FieldOfRole(HeaderRole::Time) >= 0) {
            request.fields[layout.FieldOfRole(HeaderRole::Time)].time = QTime(9, 30);
        }
        // The blanks around the word matter: the comment is expected to be stored without them.
        request.comment = "  примечание ";
        return request;
    }

    const StoreDocumentLayout receipt = DocumentLayout(24, {});
};

TEST_F(HeaderSaveTest, NumberCases) {
    // The next number follows the year's largest by value: "7" ("A12" reads as 0).
    const QString offer12 =
        "Значение \"a12\" поля \"Номер\" уже имеется в другом документе. Следующий номер "
        "документа \"8\"? \"Да\" - заменить автоматически, \"Нет\" - изменить вручную.";
    // One save with its expected end. The cases that expect no message have the answer No, so an
    // unexpected offer of another number would end in a refusal and fail them.
    struct Case {
        const char* name;
        int kind;
        QString number;
        std::int32_t documentId;
        bool copy;
        bool autoExpense;
        ui::Answer answer;
        HeaderSaveOutcome outcome;
        QString stored;   // the number the header has afterwards
        QString message;  // the one message shown, if any
    };
    // A number already used this year can end in three ways. Declined, the save is refused;
    // accepted, the next number is stored, 8 for a12; for a copy, an automatic expense and a new
    // write-off the next number is taken without asking. A12 saved into row 1 is no duplicate, as
    // that row holds it itself. The length case has 21 characters for a field of 20. The override
    // character is shown as U+FFFD in the message, since printed as it is it would turn the text
    // around.
    const std::vector<Case> cases = {
        {"blank",
         24,
         "  ",
         0,
         false,
         false,
         ui::Answer::No,
         HeaderSaveOutcome::Refused,
         {},
         "Необходимо обязательно заполнить поле \"Номер\"."},
        {"holding a right-to-left override",
         24,
         "12\u202e-А",
         0,
         false,
         false,
         ui::Answer::No,
         HeaderSaveOutcome::Refused,
         {},
         "Значение \"12\ufffd-А\" поля \"Номер\" не корректно. Измените введенное значение."},
        {"longer than its field",
         24,
         QString(21, u'9'),
         0,
         false,
         false,
         ui::Answer::No,
         HeaderSaveOutcome::Refused,
         {},
         "Поле \"Номер\" вмещает не больше 20 символов. Измените введенное значение."},
        {"duplicate, letter case ignored, declined",
         24,
         "a12",
         0,
         false,
         false,
         ui::Answer::No,
         HeaderSaveOutcome::Refused,
         {},
         offer12},
        {"duplicate accepted", 24, "a12", 0, false, false, ui::Answer::Yes,
         HeaderSaveOutcome::Saved, "8", offer12},
        {"own row",
         24,
         "A12",
         1,
         false,
         false,
         ui::Answer::No,
         HeaderSaveOutcome::Saved,
         "A12",
         {}},
        {"copy replaced silently",
         24,
         "A12",
         1,
         true,
         false,
         ui::Answer::No,
         HeaderSaveOutcome::Saved,
         "8",
         {}},
        {"last year's number is free",
         24,
         "30",
         0,
         false,
         false,
         ui::Answer::No,
         HeaderSaveOutcome::Saved,
         "30",
         {}},
        {"a quote is data",
         24,
         "1\"2",
         0,
         false,
         false,
         ui::Answer::No,
         HeaderSaveOutcome::Saved,
         "1\"2",
         {}},
        {"automatic expense replaced silently",
         22,
         "3",
         0,
         false,
         true,
         ui::Answer::No,
         HeaderSaveOutcome::Saved,
         "4",
         {}},
        {"new write-off replaced silently",
         25,
         "4",
         0,
         false,
         false,
         ui::Answer::No,
         HeaderSaveOutcome::Saved,
         "5",
         {}},
        {"expense numbers are the headers'",
         22,
         "3",
         0,
         false,
         false,
         ui::Answer::No,
         HeaderSaveOutcome::Refused,
         {},
         "Значение \"3\" поля \"Номер\" уже имеется в другом документе. Следующий номер "
         "документа \"4\"? \"Да\" - заменить автоматически, \"Нет\" - изменить вручную."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's own presenter takes over from the fixture's until the end of the loop body,
        // so its list of texts starts empty for each case.
        ui::RecordingPresenter answers{c.answer};
        ui::ScopedPresenter scope{answers};
        // Undone at the end of the loop body. Without that, the 8 stored by the accepted duplicate
        // would make the later copy get 9.
        db().BeginTrans();
        const StoreDocumentLayout layout = DocumentLayout(c.kind, {});
        HeaderSaveRequest request = Request(layout, c.number, c.documentId);
        request.copy = c.copy;
        // For a copy both ids name the source row, and the save must still come back with another
        // id, as checked below.
        request.copySourceId = c.copy ? c.documentId : 0;
        request.autoExpense = c.autoExpense;
        const int before = Count("select * from " + layout.headerTable);

        const HeaderSaveResult result = SaveHeader(db(), layout, request);

        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(answers.texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        const int after = Count("select * from " + layout.headerTable);
        // A refusal must leave the table as it was and send the user back to the number, which is
        // field 0.
        if (c.outcome == HeaderSaveOutcome::Refused) {
            EXPECT_EQ(result.focusField, 0);
            EXPECT_EQ(after, before);
        } else {
            // The table grows by one for a new header or a copy and keeps its size for a save over
            // an existing row: the copy of row 1 gives before + 1, row 1 saved as itself before +
            // 0.
            EXPECT_EQ(after, before + (c.documentId == 0 || c.copy ? 1 : 0));
            ASSERT_GT(result.documentId, 0);
            EXPECT_TRUE(c.copy ? result.documentId != c.documentId
                               : c.documentId == 0 || result.documentId == c.documentId);
            // SaveHeader writes the number it settled on back into the request, so the caller can
            // show 8 after a12 was typed. The field and the stored row have to agree.
            EXPECT_EQ(request.fields[0].text, c.stored);
            const QString header = "select * from " + layout.headerTable +
                                   " where id=" + QString::number(result.documentId);
            EXPECT_EQ(Value(header, "№docum").toString(), c.stored);
            EXPECT_EQ(Value(header, "comment").toString(), "примечание");
            // A copy keeps its source's sum, a new header starts at 0.
            EXPECT_EQ(Number(header, "sum"), c.copy || c.documentId != 0 ? 40 : 0);
        }
        db().Rollback();
    }
}

TEST_F(HeaderSaveTest, UnchangedHeaderIsNotWritten) {
    // The blank number would be refused if it were checked, so the outcome Unchanged also shows
    // that modified = false ends the save ahead of the field checks. Row 2 keeps its 7.
    HeaderSaveRequest request = Request(receipt, "");
    request.documentId = 2;
    request.modified = false;
    const HeaderSaveResult result = SaveHeader(db(), receipt, request);
    EXPECT_EQ(result.outcome, HeaderSaveOutcome::Unchanged);
    EXPECT_EQ(result.documentId, 2);
    EXPECT_EQ(Value("select * from receipt where id=2", "№docum").toString(), "7");
    EXPECT_TRUE(presenter().texts().isEmpty());
}

TEST_F(HeaderSaveTest, ReceiptFieldsAndItsLotsFollowItsDate) {
    // Lots carry the receipt's date and time in rddate and rdtime, so saving the header has to
    // rewrite both. Lot 1 was stored for today and must read today - 2 and 9:30 afterwards.
    HeaderSaveRequest request = Request(receipt, "A12", 1);
    request.fields[1].date = QDate::currentDate().addDays(-2);
    // The two optional fields are emptied in different ways: a list without a choice reads back as
    // 0, while a text of blanks is stored as null and not as an empty string.
    request.fields[3].choiceId.reset();  // no supplier
    request.fields[4].text = "  ";       // no delivery note
    ASSERT_EQ(SaveHeader(db(), receipt, request).outcome, HeaderSaveOutcome::Saved);
    EXPECT_EQ(Value("select * from receipt where id=1", "rdate").toDate(),
              QDate::currentDate().addDays(-2));
    EXPECT_EQ(Number("select * from receipt where id=1", "id_supplier"), 0);
    EXPECT_TRUE(Value("select * from receipt where id=1", "nomerNaklText").isNull());
    EXPECT_EQ(Value("select * from storage where id=1", "rddate").toDate(),
              QDate::currentDate().addDays(-2));
    EXPECT_EQ(Value("select * from storage where id=1", "rdtime").toDateTime().time(),
              QTime(9, 30));
}

TEST_F(HeaderSaveTest, FailedWriteLeavesNothingNotEvenTheLots) {
    // The trigger aborts the update of the receipt row, not that of the lots. The request moves
    // the date, so a lot update that outlived the failure would show as today - 2 instead of
    // today.
    InstallRefusal(
        "create trigger refuse before update on receipt begin select raise(abort, 'занято'); "
        "end");
    HeaderSaveRequest request = Request(receipt, "A12", 1);
    request.fields[1].date = QDate::currentDate().addDays(-2);
    const HeaderSaveResult result = SaveHeader(db(), receipt, request);
    EXPECT_EQ(result.outcome, HeaderSaveOutcome::Failed);
    // The message ends with the database's error text, so just its fixed beginning is compared.
    ASSERT_EQ(presenter().texts().size(), 1);
    EXPECT_TRUE(presenter().texts()[0].startsWith(
        "Возникла ошибка при сохранении данных. Проверьте, изменились ли данные в документе. "
        "Ошибка: "));
    EXPECT_EQ(Value("select * from storage where id=1", "rddate").toDate(),
              QDate::currentDate());
}

TEST_F(HeaderSaveTest, NewDayMenuTakesTheTypeOfItsFirstPlanDay) {
    // Plan days are type*day pairs joined by slashes, and the type of the first pair becomes
    // id_type_menu: 5*17/6*18 gives 5. A first pair without a readable type, x*17, falls back to
    // dayMenuTypeId, here 9. The text itself is stored in idd_tm as given.
    const StoreDocumentLayout dayMenu = DocumentLayout(11, {});
    struct Case {
        QString planDays;
        int type;
    } cases[] = {{"5*17/6*18", 5}, {"x*17", 9}, {"", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planDays.toStdString());
        HeaderSaveRequest request = Request(dayMenu, "1");
        request.fields[2].text = c.planDays;
        request.fields[3].text = "приемам пищи";
        request.dayMenuTypeId = 9;
        // A day menu without plan days is refused, so the 9 beside this case is not compared, and
        // with nothing written it needs no transaction.
        if (c.planDays.isEmpty()) {
            EXPECT_EQ(SaveHeader(db(), dayMenu, request).outcome, HeaderSaveOutcome::Refused);
            continue;
        }
        db().BeginTrans();
        const HeaderSaveResult result = SaveHeader(db(), dayMenu, request);
        ASSERT_EQ(result.outcome, HeaderSaveOutcome::Saved);
        const QString header = "select * from day_menu where id=" + QString::number(result.documentId);
        EXPECT_EQ(Number(header, "id_type_menu"), c.type);
        EXPECT_EQ(Value(header, "idd_tm").toString(), c.planDays);
        db().Rollback();
    }
}

TEST_F(HeaderSaveTest, ReplacementStopsWhenTheNextNumberIsTakenToo) {
    // The largest number by value is "&H10" (16); its successor "1&H10" is stored as well.
    Run({"insert into spisanie (id, wdate, [№docum]) values (2, " + Day(0) + ", '&H10')",
         "insert into spisanie (id, wdate, [№docum]) values (3, " + Day(0) + ", '1&H10')"});
    const StoreDocumentLayout writeOff = DocumentLayout(25, {});
    // The fixture's write-off has number 4, and a new write-off gets the next number without a
    // question. That number is checked in turn and found taken, so the save gives up instead of
    // searching on. The message quotes the replacement, not the typed 4.
    HeaderSaveRequest request = Request(writeOff, "4");
    const HeaderSaveResult result = SaveHeader(db(), writeOff, request);
    EXPECT_EQ(result.outcome, HeaderSaveOutcome::Refused);
    EXPECT_EQ(presenter().texts(),
              QStringList{"Значение \"1&H10\" поля \"Номер\" уже имеется в другом документе. "
                          "Измените введенное значение."});
    // The fixture's write-off and the two added above; the refused one left no row.
    EXPECT_EQ(Count("select * from spisanie"), 3);
}

}  // namespace
