#include "analysis/expense_walk.h"

#include "platform/jet/value.h"

std::vector<ExpenseTake> TakeFromBatches(std::vector<ExpenseBatch>& batches,
                                         const NeedInUnit& needIn) {
    std::vector<ExpenseTake> takes;
    if (batches.empty()) {
        return takes;
    }
    double open = needIn(batches.front().factor) * batches.front().factor;
    for (ExpenseBatch& batch : batches) {
        const double available = jet::RoundHalfEven(batch.balance, 3);
        const double wanted = open / batch.factor;
        if (wanted <= available) {
            takes.push_back({batch.lotId, wanted});
            batch.balance -= wanted;
            return takes;
        }
        if (available > 0) {
            takes.push_back({batch.lotId, available});
            batch.balance -= available;
            open -= available * batch.factor;
        }
    }
    ExpenseBatch& last = batches.back();
    if (takes.empty()) {
        const double whole = needIn(last.factor);
        takes.push_back({last.lotId, whole});
        last.balance -= whole;
        return takes;
    }
    const double rest = open / last.factor;
    if (takes.back().lotId == last.lotId) {
        takes.back().quantity += rest;
    } else {
        takes.push_back({last.lotId, rest});
    }
    last.balance -= rest;
    return takes;
}
