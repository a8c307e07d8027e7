#pragma once

#include "common/program_variables.h"
#include "common/shared_state.h"
#include "common/shell_state.h"
#include "recordcard/card_loading.h"
#include "tests/calc/calc_fixture.h"

// A made database with the record card's hand-over values of a fresh run.
class CardTest : public CalcTest {
protected:
    void SetUp() override {
        CalcTest::SetUp();
        CardFilterId = CardFilterValue = CardOwnerId = CardMasterRowId = 0;
        CardContext = RecordCardContext{};
        MenuTypeStatus = 0;
        DialogConfirmed = 0;
        SearchWindowCaption.clear();
    }

    // Loads a card of `mode` for row `id` (0: new), as the card's opening does.
    static RecordCardState Load(int mode, int id = 0, bool copy = false,
                                LoadOutcome expected = LoadOutcome::Loaded) {
        RefKind = mode;
        CurrentRecordId = id;
        CopyRowFlag = copy;
        RecordCardState state;
        EXPECT_EQ(LoadRecordCard(db(), state), expected) << "mode " << mode << " row " << id;
        return state;
    }

    static const CardField& F(const RecordCardState& state, int i) {
        return state.fields.at(static_cast<std::size_t>(i));
    }
};
