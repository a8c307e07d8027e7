/*
 * Turns a meal scheme and a norms edition into one apostrophe-separated text of meal shares and
 * stores it as rows of RASPS_CALL. CheckEnergyDistribution drives the path: only when the table is
 * empty does it pass the stored scheme through DefaultEnergyDistribution and hand the text to
 * RebuildEnergyDistribution. There each group of four values becomes one row, inside a
 * transaction, and a row that fails is dropped while the rest go on.
 */
#include "db/energy_distribution.h"

#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "db/skip_errors.h"

namespace {

// Four values per meal: name, status (0 a single share, -1 a range), share from, share to.
const char* DistributionText(int meals, bool fixedShares) {
    switch (meals) {
        case 4:
            return fixedShares ? "Завтрак'0'20'0'Завтрак 2'0'5'0'Обед'0'35'0'Полдник'0'15'0"
                               : "Завтрак'-1'20'25'Завтрак 2'0'5'0'Обед'-1'30'35'Полдник'-1'10'15";
        case 5:
            return fixedShares
                       ? "Завтрак'0'20'0'Завтрак 2'0'5'0'Обед'0'35'0'Полдник'0'15'0'Ужин'0'20'0"
                       : "Завтрак'-1'20'25'Завтрак 2'0'5'0'Обед'-1'30'35'Полдник'-1'10'15'"
                         "Ужин'-1'20'25";
        default:
            // Six meals have no fixed-share variant.
            return "Завтрак'-1'20'25'Завтрак 2'0'5'0'Обед'-1'30'35'Полдник'-1'10'15'"
                   "Ужин'-1'20'25'Ужин 2'0'5'0";
    }
}

// Gives 0 both when no meal has the name and when the query fails, so callers need a single test.
int MealIdByName(jet::Database& database, const QString& name) {
    int id = 0;
    SkipErrors([&] {
        jet::Recordset meal = database.OpenRecordset(
            QStringLiteral("select * from eating where ucase(ename)=?;"), {name.toUpper()});
        if (!meal.EOF_()) {
            id = meal.value(QStringLiteral("id")).toInt();
        }
    });
    return id;
}

}  // namespace

QString DefaultEnergyDistribution(int mealScheme, int normsEdition) {
    int meals = 0;
    switch (mealScheme) {
        case 0:
        case 3:
            meals = 4;
            break;
        case 1:
        case 4:
            meals = 5;
            break;
        case 2:
            meals = 6;
            break;
        default:
            return QString();
    }
    // Scheme 3 with edition 0 gives four meals with fixed shares; scheme 2 gives ranges whatever
    // the edition.
    return QString::fromUtf8(DistributionText(meals, normsEdition == 0));
}

// Rows are appended without a look at those already there, so a second call adds the same meals
// again.
void RebuildEnergyDistribution(jet::Database& database, const QString& distribution) {
    const QStringList values = distribution.split(u'\'');
    if (distribution.isEmpty() ||
        CountRecords(database, QStringLiteral("select * from eating;")) == 0) {
        return;
    }
    static const QStringList kFields = {QStringLiteral("id_eating"), QStringLiteral("status"),
                                        QStringLiteral("proz1"), QStringLiteral("proz2")};
    jet::Transaction transaction(database);
    SkipErrors([&] {
        jet::Recordset rows = database.OpenRecordset(QStringLiteral("select * from RASPS_CALL"));
        // Sixteen values over four fields make four rows, and row 2 starts at index 8. Integer
        // division drops an incomplete last group.
        for (int row = 0; row < values.size() / kFields.size(); ++row) {
            const bool added = SkipErrors([&] {
                rows.AddNew();
                for (int field = 0; field < kFields.size(); ++field) {
                    const QString& text = values.at(row * kFields.size() + field);
                    if (text.isEmpty()) {
                        continue;
                    }
                    // A meal missing from `eating` leaves the row without its meal.
                    jet::Value value;
                    if (field == 0) {
                        const int mealId = MealIdByName(database, text);
                        value = mealId != 0 ? jet::Value(mealId) : jet::Value();
                    } else if (field == 1) {
                        // "-1" becomes true, a range, and "0" becomes false, a single share.
                        value = jet::Val(text) != 0;
                    } else {
                        value = jet::Value(static_cast<int>(jet::Val(text)));
                    }
                    // A field that cannot be set is skipped by itself; the row is still stored
                    // with the others.
                    SkipErrors([&] { rows.setValue(kFields.at(field), value); });
                }
                rows.Update();
            });
            // Drops the half-made record so that the next pass starts with a fresh AddNew.
            if (!added) {
                SkipErrors([&] { rows.CancelUpdate(); });
            }
        }
    });
    // Reached even when the loop above broke off, so the rows added until then are kept.
    SkipErrors([&] { transaction.Commit(); });
}

int CountEnergyDistributionRows(jet::Database& database) {
    jet::Recordset rows = database.OpenRecordset(QStringLiteral("select * from RASPS_CALL"));
    if (rows.EOF_()) {
        return 0;
    }
    // A DAO-style recordset counts the records reached so far, so the last one is visited first;
    // an empty set has none to visit and has already returned.
    rows.MoveLast();
    return rows.RecordCount();
}

void CheckEnergyDistribution(jet::Database& database, int normsEdition) {
    if (CountEnergyDistributionRows(database) > 0) {
        return;
    }
    // Without a stored scheme nothing is written; a scheme outside 0..4 gives an empty text, which
    // the rebuild ignores.
    if (const std::optional<int> scheme = StoredMealScheme()) {
        RebuildEnergyDistribution(database, DefaultEnergyDistribution(*scheme, normsEdition));
    }
}
