/*
 * Builds the items of a choice list, each a text and an id, from the number of its kind. Fixed
 * kinds are written out in the code, some depending on program switches; the other kinds, apart
 * from -1, get their SQL and the names of the shown and id fields from ListQuerySql and are read
 * from the working database. Kind 15 first has its saved queries rebuilt. Errors in opening or
 * reading the rows are logged, and the list keeps what could be read.
 */
#include "common/choice_lists.h"
#include "common/skipped_error.h"

#include <QDate>
#include <cmath>
#include <limits>

#include "common/app_database.h"
#include "common/list_query_sql.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "platform/jet/querydefs.h"

namespace {

// More rows than any real list holds; a runaway query stops here.
constexpr int kMaxRowsAfterFirst = 1000000;

std::vector<ChoiceListItem> Items(std::initializer_list<ChoiceListItem> items) {
    return items;
}

bool StoreTracked() {
    return StoreAccountingOn();
}

// Must name the same kinds as FixedListItems: a kind missing here would go to the database
// instead, and one listed only here would give an empty list.
bool IsFixedKind(int kind) {
    switch (kind) {
        case 5:
        case 16:
        case 20:
        case 25:
        case 29:
        case 32:
        case 40:
        case 44:
        case 101:
        case 102:
        case 103:
        case 250:
        case 251:
        case 252:
        case 253:
        case 254:
        case 255:
            return true;
        default:
            return false;
    }
}

// The ids are set by hand and need not follow the position: kind 101 shows id 1 before id 0. Items
// can change places freely, but a changed id changes what callers receive.
std::vector<ChoiceListItem> FixedListItems(int kind) {
    switch (kind) {
        case 5:
            return Items({{"час.", 1}, {"сут.", 2}, {"нед.", 3}, {"мес.", 4}, {"г.", 5}});
        case 16:
            return Items({{"Администратор", 0}, {"Оператор", 1}, {"Пользователь", 2}});
        case 20: {
            auto items = Items({{"категориям блюд", 1}});
            // Id 2 is offered only while menus by meals are on, so a caller that looks for it can
            // find no such item.
            if (MenusByMealsOn()) {
                items.push_back({QStringLiteral("приемам пищи"), 2});
            }
            return items;
        }
        case 25:
            return Items({{"целых (1)", 1},
                          {"десятых (1,5)", 2},
                          {"сотых (1,55)", 3},
                          {"тысячных (1,555)", 4}});
        case 29:
            return Items({{"Вперед", 0}, {"Назад", 1}});
        case 32:
            return Items({{"Основная", 1}});
        case 40:
            return Items({{"Все", 0}, {"Недостаток", 1}, {"В достатке", 2}});
        case 44:
            return Items({{"По приемам пищи", 0}, {"По категориям блюд", 1}});
        case 101:
            return Items({{"Меню-требование №299", 1},
                          {"Меню-требование №299-мех", 0},
                          {"Меню-требование по ОКУД 0504202", 2}});
        case 102: {
            std::vector<ChoiceListItem> items;
            for (int day = 1; day <= 31; ++day) {
                items.push_back({QString::number(day), day});
            }
            return items;
        }
        case 103: {
            const char* const months[] = {"Январь",   "Февраль", "Март",   "Апрель",
                                          "Май",      "Июнь",    "Июль",   "Август",
                                          "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
            std::vector<ChoiceListItem> items;
            // Month ids count from 0, January being 0 and December 11, while the day ids of kind
            // 102 start at 1.
            for (int month = 0; month < 12; ++month) {
                items.push_back({QString::fromUtf8(months[month]), month});
            }
            return items;
        }
        case 250:
            return Items({{"СанПиН 2.3/2.4.3590-20", 3}, {"СанПиН 2.3/2.4.3590-20 (ред. 23г)", 4}});
        case 251:
            return Items({{"Детский сад", 0}, {"Школа", 1}});
        case 252:
            // The same id means different things with the store switch on and off: the planned
            // product price is 1 with store accounting and 0 without it. An id from this list can
            // be read only together with that switch.
            if (StoreTracked()) {
                return Items({{"По последней поставке", 0},
                              {"По плановой цене продуктов", 1},
                              {"По плановой цене тех.карт", 2}});
            }
            return Items({{"По плановой цене продуктов", 0}, {"По плановой цене тех.карт", 1}});
        case 253:
            return Items({{"Осенне-зимний", 1},
                          {"Весенне-летний", 2},
                          {"Весенний", 3},
                          {"Летний", 4},
                          {"Зимний", 5},
                          {"Осенний", 6},
                          {"Зимне-весенний", 7},
                          {"Летне-осенний", 8}});
        case 254:
            // The ids shift here as in kind 252: the planned product price is 1 with store
            // accounting and 0 without.
            if (StoreTracked()) {
                return Items({{"По последней поставке", 0}, {"По плановой цене продуктов", 1}});
            }
            return Items({{"По плановой цене продуктов", 0}});
        case 255:
            return Items({{"Брутто", 0}, {"Нетто", 1}, {"Брутто/Нетто", 2}});
        default:
            return {};
    }
}

// Rebuilds the saved queries of each lot's balance as of today, which list kind 15 reads.
// Only these five queries are replaced; every other saved query of the file stays.
void RebuildLotBalanceQueries() {
    // Up to the end of today, so that documents dated today with a time still count.
    const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("MM/dd/yyyy"));
    // Listed in order of dependence: ostatokStor reads prihod, rashod and spisano, and sad reads
    // ostatokStor. The balance is the lot's quantity less what was issued and written off. A lot
    // without such rows has Null for r or s, which the iif turns into 0; otherwise the whole
    // balance would be Null. A lot of 10 with 3 issued and nothing written off gives 10 - 3 - 0 =
    // 7.
    const std::pair<const char*, QString> queries[] = {
        {"prihod",
         QStringLiteral(
             "SELECT storage.id_product, storage.id, storage.quantity FROM (storages left join "
             "storage on storages.IDSS=storage.IDSS) LEFT JOIN receipt ON "
             "storage.id_receipt=receipt.id WHERE  "
             "(((IIf([storage].[status]=-1,[storage].[status],[receipt].[status]))=-1)) and "
             "iif(storage.status=-1,iif(not rddate is null,rddate,#01/01/1990#),rdate) < #") +
             tomorrow + QStringLiteral("#;")},
        {"rashod",
         QStringLiteral(
             "SELECT expense.id_storage, sum(expense.quantity) AS r FROM ((expense LEFT JOIN "
             "expence_docum ON expense.id_expence_docum=expence_docum.id) left join storage on "
             "expense.id_storage=storage.id) left join storages on storages.IDSS=storage.IDSS "
             "Where expence_docum.Status = -1  and ddate < #") +
             tomorrow + QStringLiteral("# GROUP BY expense.id_storage;")},
        {"spisano",
         QStringLiteral(
             "SELECT spisanie_point.id_storage, sum(spisanie_point.quantity) AS s FROM "
             "(((spisanie_point LEFT JOIN spisanie ON spisanie.id=spisanie_point.id_spisanie) "
             "left join storage on spisanie_point.id_storage=storage.id)left join storages on "
             "storages.IDSS=storage.IDSS) Where spisanie.Status = -1  and wdate < #") +
             tomorrow + QStringLiteral("# GROUP BY spisanie_point.id_storage;")},
        {"ostatokStor",
         QStringLiteral(
             "SELECT [prihod].id, quantity-iif(r>0,r,0)-iif(s>0,s,0) AS ostatok FROM (prihod "
             "LEFT JOIN rashod ON [prihod].id=rashod.id_storage) LEFT JOIN spisano ON "
             "spisano.id_storage=[prihod].id;")},
        {"sad",
         QStringLiteral(
             "select * from (SELECT  ename, round((ostatok),3) as ost, s.id_ed_izmer,s.id_product "
             ",s.id FROM ostatokStor AS o,  storage AS s, ed_izmer AS e Where o.id = s.id  And "
             "s.id_ed_izmer = e.id ) as s ,products AS p where p.id = s.id_product")},
    };
    // Each query has its own try, so one that cannot be replaced does not keep the later ones from
    // being rebuilt.
    for (const auto& [name, sql] : queries) {
        try {
            AppDatabase().queryDefs().ReplaceTemporary(QString::fromUtf8(name), sql);
        } catch (const jet::Error& error) {
            // The list is then filled from whatever the query held before.
            LogSkippedError(error);
        }
    }
}

// The id an item gets from its id field's text: the number at the start of the text, 0 when
// there is none.
std::int32_t IdFromText(const QString& text) {
    // The range is checked while the number is still a double, because casting one that does not
    // fit is undefined. The finite test is needed as well: a value that is not a number would pass
    // both comparisons.
    const double number = jet::RoundHalfEven(jet::Val(text));
    if (!std::isfinite(number) || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    return static_cast<std::int32_t>(number);
}

// The id of an item from its id field: a whole number as it is, anything else by its text.
std::int32_t IdFromValue(const jet::Value& value) {
    // Compared at 64 bits before narrowing, so 3000000000 gives 0 and not a wrapped negative id.
    if (value.type() == jet::ValueType::Integer) {
        const std::int64_t number = value.integer();
        const bool fits = number >= std::numeric_limits<std::int32_t>::min() &&
                          number <= std::numeric_limits<std::int32_t>::max();
        return fits ? static_cast<std::int32_t>(number) : 0;
    }
    return IdFromText(value.toString());
}

// Gives one item per row read, in the order of the query. An empty result can mean no rows, no SQL
// for the kind or a query that failed; the caller cannot tell these apart.
std::vector<ChoiceListItem> QueryListItems(int kind, std::int32_t filterId, bool useExtra,
                                           std::int32_t extraId, const QString& extraSql,
                                           const ListQueryContext& context) {
    std::vector<ChoiceListItem> items;
    if (kind == 15) {
        RebuildLotBalanceQueries();
    }
    // Without useExtra the extra id and SQL are replaced by 0 and empty text, so whatever the
    // caller left in them has no effect. A kind without SQL yields empty text here and is not
    // opened.
    const QString sql = ListQuerySql(kind, kListQuerySql, filterId, useExtra ? extraId : 0,
                                     useExtra ? extraSql : QString(), context)
                            .value_or(QString());
    jet::Recordset rows;
    if (!sql.isEmpty()) {
        try {
            rows = AppDatabase().OpenRecordset(sql);
        } catch (const jet::Error& error) {
            // A list whose query fails stays empty.
            LogSkippedError(error);
        }
    }
    // Covers both ways of having no rows: the SQL was empty, or opening it threw and left the
    // recordset as it was created.
    if (!rows.isOpen()) {
        return items;
    }
    const QString shownField = ListQuerySql(kind, kListQueryShownField).value_or(QString());
    const QString idField = ListQuerySql(kind, kListQueryIdField).value_or(QString());
    // Found once for the list; a missing field is asked for by name, which fails, row by row.
    const int shownIndex = rows.fieldIndex(shownField);
    const int idIndex = rows.fieldIndex(idField);
    // Reads by position when the field was found. Otherwise the read by name raises the error
    // inside the try of the item being filled, where it costs only that text or id.
    const auto field = [&rows](int index, const QString& name) {
        return index >= 0 ? rows.value(index) : rows.value(name);
    };
    // The outer try is for errors in stepping through the rows, which end the reading; the two
    // inner ones let the loop go on after a bad field.
    try {
        for (int counter = 0; !rows.EOF_();) {
            ChoiceListItem item;
            try {
                item.text = field(shownIndex, shownField).toString();
            } catch (const jet::Error& error) {
                // A missing shown field gives an item without text.
                LogSkippedError(error);
            }
            try {
                item.id = IdFromValue(field(idIndex, idField));
            } catch (const jet::Error& error) {
                // A missing id field leaves the id 0.
                LogSkippedError(error);
            }
            // Added even when both fields failed, as an item with no text and id 0, so the list
            // keeps one entry per row.
            items.push_back(item);
            rows.MoveNext();
            // Counted after the row is added, so the loop stops with 1000001 items: the first row
            // and the million after it.
            if (++counter > kMaxRowsAfterFirst) {
                break;
            }
        }
    } catch (const jet::Error& error) {
        // The rows read so far stay in the list.
        LogSkippedError(error);
    }
    return items;
}

}  // namespace

// For callers without a query context: a default one is passed on, and everything else goes
// through unchanged.
std::vector<ChoiceListItem> ChoiceListItems(int kind, std::int32_t filterId, bool useExtra,
                                            std::int32_t extraId, const QString& extraSql) {
    return ChoiceListItems(kind, ListQueryContext{}, filterId, useExtra, extraId, extraSql);
}

// Fixed kinds are answered first and ignore the filter, the extra item and the context; these
// matter only to kinds read by a query.
std::vector<ChoiceListItem> ChoiceListItems(int kind, const ListQueryContext& context,
                                            std::int32_t filterId, bool useExtra,
                                            std::int32_t extraId, const QString& extraSql) {
    if (IsFixedKind(kind)) {
        return FixedListItems(kind);
    }
    // Kind -1 stands for no list and returns before any SQL is asked for.
    if (kind == -1) {
        return {};
    }
    return QueryListItems(kind, filterId, useExtra, extraId, extraSql, context);
}

// Puts an entry with id 0 for all stores ahead of the stores, which keep the order their own list
// gives them. Callers have to treat 0 as no restriction to one store.
std::vector<ChoiceListItem> AllStoresChoiceItems() {
    std::vector<ChoiceListItem> items{{QStringLiteral("Все склады"), 0}};
    std::vector<ChoiceListItem> stores = ChoiceListItems(kStoreListKind);
    items.insert(items.end(), stores.begin(), stores.end());
    return items;
}
