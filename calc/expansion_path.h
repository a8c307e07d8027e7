#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <QString>

#include "common/action_log.h"

// The cards on the way from the top of an expansion to the card being visited. A card that is
// already on the way closes a cycle of nested cards: it is logged and counted as nothing.
class ExpansionPath {
public:
    bool Enter(std::int32_t cardId) {
        if (std::find(cards_.begin(), cards_.end(), cardId) != cards_.end()) {
            LogAction(QStringLiteral("Вложенные технологические карты образуют цикл: карта %1 "
                                     "входит сама в себя и не учтена")
                          .arg(cardId));
            return false;
        }
        cards_.push_back(cardId);
        return true;
    }
    void Leave() { cards_.pop_back(); }

private:
    std::vector<std::int32_t> cards_;
};
