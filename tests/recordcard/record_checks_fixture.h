/*
 * Lets tests of the record checks work on a plain RecordCardState without opening a window. Card
 * copies global hand-over values into the state, so a test sets those first, then builds the state
 * and fills its rows by index with the small setters. Questions go to a presenter owned by the
 * fixture, which Answer replaces.
 */
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "common/message_box.h"
#include "recordcard/record_checks.h"
#include "tests/recordcard/card_fixture.h"

// A card of a mode built from its layout, filled by the test, and the messages its checks show.
class RecordChecksTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        CurrentDocumentId = 0;
        RowMenuTypeId = 0;
        MenuTypeStatus = 0;
        Answer(ui::Answer::Ok);
    }
    // The scope is ended before the base class cleans up, in the reverse order of SetUp.
    void TearDown() override {
        scopedAnswers_.reset();
        CardTest::TearDown();
    }

    // Answers every later question with `answer` unless one is queued; forgets earlier messages.
    void Answer(ui::Answer answer) {
        // The scope refers to the presenter, so it must end before emplace destroys the old one.
        scopedAnswers_.reset();
        answers_.emplace(answer);
        scopedAnswers_.emplace(*answers_);
    }
    ui::RecordingPresenter& answers() { return *answers_; }

    static RecordCardState Card(int mode, std::int32_t recordId = 0, bool copy = false) {
        LayoutContext context;
        context.recordId = recordId;
        context.copy = copy;
        context.stockWindowLot = CardContext.stockWindowLot;
        context.menuTypeStatus = MenuTypeStatus;
        RecordCardState state;
        state.mode = mode;
        state.recordId = recordId;
        state.copy = copy;
        state.menuTypeStatus = MenuTypeStatus;
        state.request.rowMenuTypeId = RowMenuTypeId;
        state.request.documentId = CurrentDocumentId;
        state.today = QDate::currentDate();
        for (const FieldRow& row : BuildFieldLayout(db(), mode, context).rows) {
            CardField field;
            field.row = row;
            field.label = row.caption;
            state.fields.push_back(field);
        }
        return state;
    }

    static CardField& At(RecordCardState& state, int i) {
        // A row index outside the layout throws here instead of reaching stray memory.
        return state.fields.at(static_cast<std::size_t>(i));
    }
    static void Choose(RecordCardState& state, int i, std::int32_t id, const QString& text) {
        // The list gets this single item, so its index is 0 whatever the id is.
        At(state, i).items = {{text, id}};
        At(state, i).listIndex = 0;
        At(state, i).text = text;
    }
    static void Type(RecordCardState& state, int i, const QString& text) {
        At(state, i).text = text;
    }
    static void Tick(RecordCardState& state, int i, bool on = true) { At(state, i).checked = on; }
    static void SetDate(RecordCardState& state, int i, const QDate& date) {
        At(state, i).dateTime = QDateTime(date, QTime(0, 0));
    }

    // The texts shown, joined by " | ".
    QString Shown() const { return answers_->texts().join(QStringLiteral(" | ")); }

private:
    std::optional<ui::RecordingPresenter> answers_;
    // Declared after the presenter it refers to, so it is destroyed first.
    std::optional<ui::ScopedPresenter> scopedAnswers_;
};
