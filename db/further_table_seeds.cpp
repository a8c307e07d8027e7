/*
 * Fills a newly created table with its starting rows. WriteSeedRows picks a seeding function by
 * the table's name: some write constants held in the code, while the loss, card and norm seeds
 * walk the rows of another table and derive theirs from it, so an empty source gives no rows. Rows
 * are written through AddRow and SetField, whose own error guards keep a failure to one row or
 * field; the outer guard in a seed ends that seed when a recordset cannot be opened. No seed looks
 * for rows already in its table, so a second call tries to add them again.
 */
#include "db/further_table_seeds.h"

#include <array>
#include <span>

#include "db/skip_errors.h"
#include "platform/jet/recordset.h"

namespace {

// A mode recurs once for each of its searchable columns: mode 29 has five entries, for columns 1
// to 5.
struct SearchColumn {
    const char* caption;
    int mode;
    int column;
};

// The searchable columns of the lists: caption, registry mode of the list, column index.
constexpr std::array<SearchColumn, 43> kSearchColumns = {{
    {"Наименование", 0, 1},
    {"Наименование", 1, 1},
    {"Номер", 2, 1},
    {"Наименование", 2, 3},
    {"Номер рецептуры", 2, 2},
    {"Наименование", 3, 1},
    {"Краткое наименование", 3, 2},
    {"Номер", 4, 1},
    {"Наименование", 4, 2},
    {"Описание", 4, 13},
    {"Наименование", 7, 1},
    {"Группа продуктов", 8, 1},
    {"Продукт", 8, 2},
    {"Наименование", 10, 1},
    {"Наименование", 12, 1},
    {"Шифр", 12, 3},
    {"Наименование", 13, 1},
    {"Краткое наименование", 13, 2},
    {"Продукт", 14, 1},
    {"Наименование", 15, 1},
    {"Витамин", 16, 2},
    {"Блюдо", 16, 3},
    {"Продукт", 19, 1},
    {"Номер", 22, 3},
    {"Номер", 24, 3},
    {"Поставщик", 24, 5},
    {"Номер", 25, 3},
    {"Номер", 28, 4},
    {"Поставщик", 28, 6},
    {"Наименование", 29, 1},
    {"Контактное лицо", 29, 2},
    {"Телефон", 29, 3},
    {"Адрес", 29, 4},
    {"Директор", 29, 5},
    {"Наименование", 30, 1},
    {"Номер", 32, 1},
    {"Наименование", 32, 3},
    {"Номер рецептуры", 32, 2},
    {"Наименование", 35, 1},
    {"Пользователь", 36, 1},
    {"Наименование", 37, 1},
    {"Наименование", 43, 1},
    {"Краткое наименование", 43, 2},
}};

// A day and month at each end and no year; the values go into the loss table as they stand, with
// no conversion of the month.
struct LossPeriod {
    int dayFrom;
    int monthFrom;  // months count from 0 for January
    int dayTo;
    int monthTo;
    double percent;
};

// The four periods join up into a whole year, split at New Year: 1 September to 31 October 25, 1
// November to 31 December 30, 1 January to 29 February 35, 1 March to 31 August 40. Moving one
// boundary means moving its neighbour too.
constexpr std::array<LossPeriod, 4> kPotatoLosses = {{
    {1, 8, 31, 9, 25},
    {1, 10, 31, 11, 30},
    {1, 0, 29, 1, 35},
    {1, 2, 31, 7, 40},
}};
// The first period ends in "month 12", as the loss tables have always stored it; readers take
// an end month of 12 as December.
constexpr std::array<LossPeriod, 2> kRootLosses = {{
    {1, 8, 31, 12, 20},
    {1, 0, 31, 7, 25},
}};

// The five vitamins and minerals every technology card and physiological norm lists.
struct CardVitamin {
    // Serves both as the short name to look up and as the stem of field names: "ca" reads `ca` and
    // `pr_ca` from a card and `nca` from a norm. Changing it changes which fields are read.
    const char* code;
    // Written to a new vitamin row. It differs from `code` in letter case only, so the lookup by
    // `code` finds that row again only where the engine's text comparison ignores case.
    const char* shortName;
    const char* name;
};

constexpr std::array<CardVitamin, 5> kCardVitamins = {{
    {"ca", "Ca", "Кальций"},
    {"fe", "Fe", "Железо"},
    {"b1", "B1", "Витамин В1"},
    {"b2", "B2", "Витамин В2"},
    {"c", "C", "Витамин С"},
}};

// Sets one field of the row being added or edited, passing over a field the file lacks.
void SetField(jet::Recordset& rows, const QString& field, const jet::Value& value) {
    // Guarded for each field, inside AddRow's guard, so that after a failure the remaining fields
    // are still set and Update is still reached.
    SkipErrors([&] { rows.setValue(field, value); });
}

// Reads one field; where the read fails, the caller gets a default-constructed value and carries
// on with the row.
jet::Value Field(const jet::Recordset& rows, const QString& field) {
    jet::Value value;
    SkipErrors([&] { value = rows.value(field); });
    return value;
}

// Adds one row; a failing update loses this row only.
template <typename Fill>
void AddRow(jet::Recordset& rows, Fill&& fill) {
    const bool added = SkipErrors([&] {
        rows.AddNew();
        fill();
        rows.Update();
    });
    // A failed Update can leave the row begun by AddNew pending, which would get in the way of the
    // next row on the same recordset. The cancel has its own guard because AddNew itself may be
    // what failed.
    if (!added) {
        SkipErrors([&] { rows.CancelUpdate(); });
    }
}

// Default 0 belongs to the key and is not written here; defaults 1 and 2 become the two names. A
// definition with fewer than three defaults gets no row.
void SeedCollections(jet::Database& database, const TableDefinition& definition) {
    if (definition.DefFieldDefaults.size() < 3) {
        return;
    }
    SkipErrors([&] {
        jet::Recordset rows = database.OpenRecordset(QStringLiteral("select * from receptur;"));
        AddRow(rows, [&] {
            SetField(rows, QStringLiteral("namev"), definition.DefFieldDefaults.at(1));
            SetField(rows, QStringLiteral("namesh"), definition.DefFieldDefaults.at(2));
        });
    });
}

// Rows are added in the order of the list; the entry {"Номер", 2, 1} becomes namePole "Номер",
// nomTable 2, xpole 1.
void SeedSearchColumns(jet::Database& database) {
    SkipErrors([&] {
        jet::Recordset rows =
            database.OpenRecordset(QStringLiteral("NAMETABLE"), jet::RecordsetType::Table);
        for (const SearchColumn& column : kSearchColumns) {
            AddRow(rows, [&] {
                SetField(rows, QStringLiteral("namePole"), QString::fromUtf8(column.caption));
                SetField(rows, QStringLiteral("nomTable"), column.mode);
                SetField(rows, QStringLiteral("xpole"), column.column);
            });
        }
    });
}

// Adds one row per period, so a potato product gets four and a root product two. The first potato
// row reads day_n 1, mes_n 8, day_o 31, mes_o 9, proz 25.
void AddLossRows(jet::Recordset& rows, int productId, std::span<const LossPeriod> periods) {
    for (const LossPeriod& period : periods) {
        AddRow(rows, [&] {
            SetField(rows, QStringLiteral("id_product"), productId);
            SetField(rows, QStringLiteral("day_n"), period.dayFrom);
            SetField(rows, QStringLiteral("mes_n"), period.monthFrom);
            SetField(rows, QStringLiteral("day_o"), period.dayTo);
            SetField(rows, QStringLiteral("mes_o"), period.monthTo);
            SetField(rows, QStringLiteral("proz"), period.percent);
        });
    }
}

void SeedSeasonalLosses(jet::Database& database) {
    SkipErrors([&] {
        jet::Recordset products =
            database.OpenRecordset(QStringLiteral("select * from products order by id"));
        jet::Recordset losses = database.OpenRecordset(QStringLiteral("sezon"));
        for (; !products.EOF_(); products.MoveNext()) {
            // The first name found decides; a name spelled with "ё" matches none of them.
            const QString name = Field(products, QStringLiteral("pname")).toString().toLower();
            const int productId = Field(products, QStringLiteral("id")).toInt();
            // The order of these tests decides, not the order of words in the name: "Морковь и
            // картофель" gets the four potato rows and no root rows. The words are in small
            // letters because the name was lowered first.
            if (name.contains(QStringLiteral("картофель"))) {
                AddLossRows(losses, productId, kPotatoLosses);
            } else if (name.contains(QStringLiteral("морковь")) ||
                       name.contains(QStringLiteral("свекла"))) {
                AddLossRows(losses, productId, kRootLosses);
            }
        }
    });
}

// The key of the vitamin with this short name (compared as the engine compares text), or 0.
int FindVitamin(jet::Database& database, const QString& shortName) {
    int id = 0;
    // A query that fails leaves 0 as well, so callers treat it like a vitamin that is not there.
    SkipErrors([&] {
        jet::Recordset found = database.OpenRecordset(
            QStringLiteral("select * from vitamin where shname=?;"), {shortName});
        if (!found.EOF_()) {
            id = found.value(QStringLiteral("id")).toInt();
        }
    });
    return id;
}

// Looks the vitamin up first, so the row added for one card is found again for the next instead of
// being added once per card.
int FindOrAddCardVitamin(jet::Database& database, const CardVitamin& vitamin) {
    const int found = FindVitamin(database, QString::fromLatin1(vitamin.code));
    if (found != 0) {
        return found;
    }
    int id = 0;
    SkipErrors([&] {
        jet::Recordset rows = database.OpenRecordset(QStringLiteral("select * from vitamin"));
        AddRow(rows, [&] {
            SetField(rows, QStringLiteral("vname"), QString::fromUtf8(vitamin.name));
            SetField(rows, QStringLiteral("shname"), QString::fromLatin1(vitamin.shortName));
            SetField(rows, QStringLiteral("ispcard"), true);
            // Read between AddNew and Update, so it relies on the engine giving the new row its
            // key as soon as the row is begun.
            id = Field(rows, QStringLiteral("id")).toInt();
        });
    });
    return id;
}

// Turns the vitamin fields of each card into five rows, one per vitamin: for "fe", kol comes from
// the card's `fe` and kolpr from its `pr_fe`. Vitamins missing from the vitamin table are added on
// the way, but only if there is at least one card.
void SeedCardVitamins(jet::Database& database) {
    SkipErrors([&] {
        jet::Recordset cards = database.OpenRecordset(QStringLiteral("card_recipes"));
        jet::Recordset rows = database.OpenRecordset(QStringLiteral("select * from CARD_VITAMIN"));
        for (; !cards.EOF_(); cards.MoveNext()) {
            for (const CardVitamin& vitamin : kCardVitamins) {
                const QString code = QString::fromLatin1(vitamin.code);
                const int vitaminId = FindOrAddCardVitamin(database, vitamin);
                AddRow(rows, [&] {
                    SetField(rows, QStringLiteral("id_vitamin"), vitaminId);
                    SetField(rows, QStringLiteral("id_card_recipes"),
                             Field(cards, QStringLiteral("id")));
                    SetField(rows, QStringLiteral("kol"), Field(cards, code));
                    SetField(rows, QStringLiteral("kolpr"),
                             Field(cards, QStringLiteral("pr_") + code));
                });
            }
        }
    });
}

// Turns the vitamin fields of each norm into five rows, kol for "b1" coming from `nb1`. Vitamins
// added by the card seed are found here only if that seed ran earlier, so the order in which the
// two tables are created matters.
void SeedNormVitamins(jet::Database& database) {
    SkipErrors([&] {
        jet::Recordset norms = database.OpenRecordset(QStringLiteral("FNORMS"));
        jet::Recordset rows = database.OpenRecordset(QStringLiteral("FNORMS_VIT"));
        for (; !norms.EOF_(); norms.MoveNext()) {
            for (const CardVitamin& vitamin : kCardVitamins) {
                const QString code = QString::fromLatin1(vitamin.code);
                // No vitamin row is made here: a code without one gives id_vitamin 0.
                const int vitaminId = FindVitamin(database, code);
                AddRow(rows, [&] {
                    SetField(rows, QStringLiteral("idf"), Field(norms, QStringLiteral("idf")));
                    SetField(rows, QStringLiteral("id_vitamin"), vitaminId);
                    SetField(rows, QStringLiteral("kol"), Field(norms, QStringLiteral("n") + code));
                });
            }
        }
    });
}

void SeedCurrency(jet::Database& database) {
    SkipErrors([&] {
        jet::Recordset rows = database.OpenRecordset(QStringLiteral("VALUTA"));
        AddRow(rows, [&] {
            SetField(rows, QStringLiteral("namev"), QStringLiteral("Рубли"));
            SetField(rows, QStringLiteral("shnamev"), QStringLiteral("руб."));
            SetField(rows, QStringLiteral("status"), true);
        });
    });
}

void SeedStorage(jet::Database& database) {
    SkipErrors([&] {
        jet::Recordset rows = database.OpenRecordset(QStringLiteral("storages"));
        AddRow(rows, [&] { SetField(rows, QStringLiteral("Name"), QStringLiteral("Склад №1")); });
    });
}

}  // namespace

// The table must already exist, since the seeds open it by name. The name is put in capitals
// before comparing, so its letter case does not matter, and a name that matches no branch writes
// nothing.
void WriteSeedRows(jet::Database& database, const TableDefinition& definition) {
    const QString table = definition.DefTableName.toUpper();
    if (table == QStringLiteral("RECEPTUR")) {
        SeedCollections(database, definition);
    } else if (table == QStringLiteral("NAMETABLE")) {
        SeedSearchColumns(database);
    } else if (table == QStringLiteral("SEZON")) {
        SeedSeasonalLosses(database);
    } else if (table == QStringLiteral("VALUTA")) {
        SeedCurrency(database);
    } else if (table == QStringLiteral("STORAGES")) {
        SeedStorage(database);
    } else if (table == QStringLiteral("CARD_VITAMIN")) {
        SeedCardVitamins(database);
    } else if (table == QStringLiteral("FNORMS_VIT")) {
        SeedNormVitamins(database);
    }
}
