#include "db/vitamin_list.h"

#include <array>

#include "db/skip_errors.h"
#include "platform/jet/recordset.h"

namespace {

struct EditionVitamin {
    const char* shortName;  // Latin letters
    const char* name;
    int firstEdition;  // 0 for vitamin C, 3 for the later additions, 1 for the others
};

constexpr std::array<EditionVitamin, 13> kVitamins = {{
    {"B1", "Витамин B1 (тиамин)", 1},
    {"B2", "Витамин B2 (рибофлавин)", 1},
    {"C", "Витамин C", 0},
    {"Fe", "Железо", 1},
    {"Ca", "Кальций", 1},
    {"A", "Витамин A", 3},
    {"Mg", "Магний", 3},
    {"D", "Витамин D", 3},
    {"K", "Калий", 3},
    {"P", "Фосфор", 3},
    {"I", "Йод", 3},
    {"Se", "Селен", 3},
    {"F", "Фтор", 3},
}};

constexpr int kLastEdition = 4;

void MarkVitamin(jet::Database& database, const EditionVitamin& vitamin) {
    const QString shortName = QString::fromLatin1(vitamin.shortName);
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select * from vitamin where shname=?;"), {shortName});
    if (rows.EOF_()) {
        rows.AddNew();
    } else {
        rows.Edit();
    }
    SkipErrors([&] { rows.setValue(QStringLiteral("vname"), QString::fromUtf8(vitamin.name)); });
    SkipErrors([&] { rows.setValue(QStringLiteral("shname"), shortName); });
    SkipErrors([&] { rows.setValue(QStringLiteral("ispCard"), true); });
    rows.Update();
}

}  // namespace

void SeedVitamins(jet::Database& database, int edition) {
    jet::Transaction transaction(database);
    SkipErrors([&] { database.Execute(QStringLiteral("UPDATE vitamin SET ispCard = False")); });
    if (edition >= 0 && edition <= kLastEdition) {
        for (const EditionVitamin& vitamin : kVitamins) {
            if (edition >= vitamin.firstEdition) {
                SkipErrors([&] { MarkVitamin(database, vitamin); });
            }
        }
    }
    SkipErrors([&] { transaction.Commit(); });
}
