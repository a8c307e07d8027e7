/*
 * Reads one technology card from the database into the plain structures that the printing code
 * lays out. ReadTechCard takes the card's own record with its recipe collection, and gives nothing
 * when the id has no record. It then has ReadCardLines fetch the recipe, choose what each line
 * prints and put the lines in printing order. Nothing is scaled or rounded here: amounts stay as
 * stored, and the caller works out the portions.
 */
#include "printforms/tech_card_data.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "platform/jet/recordset.h"

namespace {

// A printed line with the two ids its place depends on; they are needed only for sorting and are
// dropped afterwards.
struct StoredLine {
    std::int32_t id = 0;
    std::int32_t mainLineId = 0;
    TechCardLine line;
};

// A null field counts as not set and any non-zero number as set, so the -1 that Jet stores for
// True passes.
bool Flag(const jet::Recordset& rows, const QString& field) {
    const jet::Value value = rows.value(field);
    return !value.isNull() && value.toInt() != 0;
}

std::vector<TechCardLine> ReadCardLines(jet::Database& database, std::int32_t cardId) {
    std::vector<StoredLine> stored;
    // id_product is matched against both products and card_recipes, so one number may find a name
    // in each; isCard decides below which one counts.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT r.id, r.isCard, r.isComment, r.isVariant, r.id_MainCard, r.brutto, "
                       "r.netto, r.comment, p.pname, c.cname FROM (recipes AS r LEFT JOIN "
                       "products AS p ON p.id=r.id_product) LEFT JOIN card_recipes AS c ON "
                       "c.id=r.id_product WHERE r.id_card_recipes=? ORDER BY r.id"),
        std::vector<jet::Value>{cardId}, jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        StoredLine line;
        line.id = rows.value(QStringLiteral("id")).toInt();
        line.mainLineId = rows.value(QStringLiteral("id_MainCard")).toInt();
        TechCardLine& printed = line.line;
        // A comment keeps zero amounts and no variant mark, whatever its record holds in those
        // fields.
        if (Flag(rows, QStringLiteral("isComment"))) {
            printed.kind = TechCardLine::Kind::Comment;
            printed.name = rows.value(QStringLiteral("comment")).toString();
        } else {
            if (Flag(rows, QStringLiteral("isCard"))) {
                printed.kind = TechCardLine::Kind::NestedCard;
                printed.name =
                    rows.value(QStringLiteral("cname")).toString() + QStringLiteral(" (п/ф)");
            } else {
                printed.name = rows.value(QStringLiteral("pname")).toString();
            }
            printed.variant = Flag(rows, QStringLiteral("isVariant"));
            printed.brutto = rows.value(QStringLiteral("brutto")).toDouble();
            printed.netto = rows.value(QStringLiteral("netto")).toDouble();
        }
        stored.push_back(std::move(line));
    }
    // All ids are gathered before sorting, as a line's main line may stand anywhere in the card.
    std::set<std::int32_t> ids;
    for (const StoredLine& line : stored) {
        ids.insert(line.id);
    }
    // A line that names another line of the card as its main one follows it; a main line that
    // is gone leaves it in its own place.
    const auto key = [&](const StoredLine& line) {
        const bool attached = line.mainLineId != line.id && ids.count(line.mainLineId) > 0;
        return std::make_tuple(attached ? line.mainLineId : line.id, attached, line.id);
    };
    std::stable_sort(stored.begin(), stored.end(),
                     [&](const StoredLine& a, const StoredLine& b) { return key(a) < key(b); });
    std::vector<TechCardLine> lines;
    for (StoredLine& line : stored) {
        lines.push_back(std::move(line.line));
    }
    return lines;
}

}  // namespace

std::optional<TechCard> ReadTechCard(jet::Database& database, std::int32_t cardId) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT c.cname, c.[number], c.numRec, c.description, c.orgOc, c.protein, "
                       "c.fat, c.carbohyd, c.calories, c.b1, c.b2, c.c, c.ca, c.fe, s.namev, "
                       "s.namesh FROM card_recipes AS c LEFT JOIN RECEPTUR AS s ON "
                       "s.ID=c.id_receptur WHERE c.id=?"),
        std::vector<jet::Value>{cardId}, jet::RecordsetType::Snapshot);
    if (rows.EOF_()) {
        return std::nullopt;
    }
    TechCard card;
    card.id = cardId;
    card.name = rows.value(QStringLiteral("cname")).toString();
    card.number = rows.value(QStringLiteral("number")).toString().trimmed();
    card.recipeNumber = rows.value(QStringLiteral("numRec")).toString();
    card.collection = rows.value(QStringLiteral("namev")).toString().trimmed();
    // namesh stands in when namev is empty or blank, which is why namev is trimmed before the
    // test.
    if (card.collection.isEmpty()) {
        card.collection = rows.value(QStringLiteral("namesh")).toString();
    }
    card.technology = rows.value(QStringLiteral("description")).toString();
    card.organoleptic = rows.value(QStringLiteral("orgOc")).toString();
    // Values are found by position later: the first four are the base nutrients and the rest the
    // extra ones. Nulls are pushed too, so that no later value moves up.
    for (const char* field :
         {"protein", "fat", "carbohyd", "calories", "b1", "b2", "c", "ca", "fe"}) {
        card.nutrients.push_back(rows.value(QString::fromLatin1(field)));
    }
    card.lines = ReadCardLines(database, cardId);
    return card;
}
