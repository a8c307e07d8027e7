#include "packages/card_nesting.h"

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

#include "packages/package_values.h"
#include "packages/recipe_elements.h"
#include "packages/xml_package.h"

namespace packages {

namespace {

struct CardKey {
    QString name;
    QString number;
    QString numrec;
};

struct Reference {
    CardKey key;
    pugi::xml_node nameElement;
};

// Whether the card answers the reference, the way the import looks nested cards up.
bool Answers(const CardKey& card, const CardKey& reference) {
    if (reference.number.isEmpty()) {
        return true;
    }
    if (card.number.toCaseFolded() != reference.number.toCaseFolded()) {
        return false;
    }
    return reference.numrec.isEmpty() ||
           card.numrec.toCaseFolded() == reference.numrec.toCaseFolded();
}

}  // namespace

void RefuseRepeatedOrCircularCards(const pugi::xml_node& root) {
    std::vector<CardKey> cards;
    std::vector<std::vector<Reference>> references;
    QHash<QString, std::vector<int>> byName;
    PackageKeys keys;
    for (const pugi::xml_node& recipe : ChildElements(root)) {
        if (LocalName(recipe) != QStringLiteral("recipe")) {
            continue;
        }
        CardKey card;
        pugi::xml_node nameElement;
        std::vector<Reference> nested;
        for (const pugi::xml_node& part : ChildElements(recipe)) {
            const QString partName = LocalName(part);
            if (partName == QStringLiteral("name")) {
                card.name = Text(part);
                nameElement = part;
            } else if (partName == QStringLiteral("number")) {
                card.number = Text(part);
            } else if (partName == QStringLiteral("numrec")) {
                card.numrec = Text(part);
            } else if (partName == QStringLiteral("ingredient") && IngredientFlag(part, "isCard")) {
                nested.push_back({{IngredientText(part, "name"), IngredientText(part, "Vloj_Number"),
                                   IngredientText(part, "Vloj_Numrec")},
                                  IngredientElement(part, "name")});
            }
        }
        // A card without a number is stored as "б/н".
        if (card.number.isEmpty()) {
            card.number = QStringLiteral("б/н");
        }
        if (!card.name.isEmpty()) {
            keys.Add(nameElement, card.name + QStringLiteral(" № ") + card.number +
                                      (card.numrec.isEmpty() ? QString() : QStringLiteral("/") + card.numrec));
        }
        byName[card.name.toCaseFolded()].push_back(static_cast<int>(cards.size()));
        cards.push_back(card);
        references.push_back(std::move(nested));
    }
    // Every card a reference may find, as an edge to it.
    std::vector<std::vector<std::pair<std::size_t, const Reference*>>> edges(cards.size());
    for (std::size_t card = 0; card < cards.size(); ++card) {
        for (const Reference& reference : references[card]) {
            for (const int target : byName.value(reference.key.name.toCaseFolded())) {
                const auto index = static_cast<std::size_t>(target);
                if (Answers(cards[index], reference.key)) {
                    edges[card].emplace_back(index, &reference);
                }
            }
        }
    }
    // A depth-first walk without recursion; reaching a card still on the path closes a circle.
    enum State { Unseen, OnPath, Done };
    std::vector<State> states(cards.size(), Unseen);
    struct Step {
        std::size_t card;
        std::size_t edge = 0;
    };
    for (std::size_t start = 0; start < cards.size(); ++start) {
        if (states[start] != Unseen) {
            continue;
        }
        std::vector<Step> path{{start}};
        states[start] = OnPath;
        while (!path.empty()) {
            const std::size_t card = path.back().card;
            if (path.back().edge == edges[card].size()) {
                states[card] = Done;
                path.pop_back();
                continue;
            }
            const auto [target, reference] = edges[card][path.back().edge++];
            if (states[target] == OnPath) {
                RefuseElement(reference->nameElement, reference->key.name,
                              QStringLiteral("технологическая карта содержит саму себя."),
                              kCardContainsItself);
            }
            if (states[target] == Unseen) {
                states[target] = OnPath;
                path.push_back({target});
            }
        }
    }
}

}  // namespace packages
