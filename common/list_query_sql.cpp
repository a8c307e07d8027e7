#include "common/list_query_sql.h"

#include <array>

namespace {

struct ListFields {
    const char* idField;
    const char* shownField;
};

// Id and shown field of kinds 0..62, in kind order.
constexpr std::array<ListFields, 63> kListFields = {{
    {"id", "tname"},                  // 0
    {"id", "shname"},                 // 1
    {"id", "pname"},                  // 2
    {"id", "ename"},                  // 3
    {"id", "cname"},                  // 4
    {"", ""},                         // 5, a fixed list
    {"id", "sname"},                  // 6
    {"id", "pname"},                  // 7
    {"id", "pname"},                  // 8
    {"id", "ename"},                  // 9
    {"id", "card_name"},              // 10
    {"id", "dname"},                  // 11
    {"gname", "gname"},               // 12
    {"id", "dname"},                  // 13
    {"id", "shname"},                 // 14
    {"d.id", "storname1"},            // 15
    {"", ""},                         // 16, a fixed list
    {"id", "ord"},                    // 17
    {"id", "shname"},                 // 18
    {"id", "ttname"},                 // 19
    {"", ""},                         // 20, a fixed list
    {"id", "card_name"},              // 21
    {"id", "shname"},                 // 22
    {"id", "pname"},                  // 23
    {"id", "comment"},                // 24
    {"", ""},                         // 25, a fixed list
    {"IDSS", "name"},                 // 26
    {"id", "ttname"},                 // 27
    {"id", "card_name"},              // 28
    {"", ""},                         // 29, a fixed list
    {"IDNT", "namePole"},             // 30
    {"", ""},                         // 31
    {"", ""},                         // 32, a fixed list
    {"id", "ttname"},                 // 33
    {"id", "card_name"},              // 34
    {"id", "card_name"},              // 35
    {"id", "card_name"},              // 36
    {"id", "card_name"},              // 37
    {"id", "namesh"},                 // 38
    {"id", "f"},                      // 39
    {"", ""},                         // 40, a fixed list
    {"id", "shname"},                 // 41
    {"IDM", "ddf"},                   // 42
    {"id_product_replace", "pname"},  // 43
    {"", ""},                         // 44, a fixed list
    {"id", "card_name"},              // 45
    {"id", "pname"},                  // 46
    {"", ""},                         // 47
    {"id", ""},                       // 48
    {"id", "pname"},                  // 49
    {"id", ""},                       // 50
    {"id", "shname"},                 // 51
    {"id", "card_name"},              // 52
    {"id", "card_name"},              // 53
    {"id", "tname"},                  // 54
    {"id", "dname"},                  // 55
    {"idzhir", "naim"},               // 56
    {"idzhar", "naim"},               // 57
    {"idRoom", "Name"},               // 58
    {"idObor", "Naim"},               // 59
    {"id", "shname"},                 // 60
    {"id", "ttname"},                 // 61
    {"ido", "naim"},                  // 62
}};

// A type of menu's name followed by its season.
const QString kMenuTypeWithSeason = QStringLiteral(
    R"sql(select *,tname & iif(isnull(sezon) or sezon=0,"", iif(sezon=1," (осенне-зимний)",iif(sezon=2," (весенне-летний)",iif(sezon=3," (весенний)", iif(sezon=4," (летний)", iif(sezon=5," (зимний)", iif(sezon=6," (осенний)", iif(sezon=7," (зимне-весенний)"," (летне-осенний)")))))))))sql");

QString N(std::int32_t number) {
    return QString::number(number);
}

// The SQL text of a dependent kind, or none when the context lacks the value it needs.
template <typename Sql, typename... Values>
QString Needs(const Sql& sql, const Values&... values) {
    return (values.has_value() && ...) ? sql() : QString();
}

QString ListSql(int kind, std::int32_t filterId, std::int32_t extraId, const QString& extraSql,
                const ListQueryContext& context) {
    const auto& c = context;
    switch (kind) {
        case 0:
            return QStringLiteral("SELECT * From type_meal ORDER BY tname;");
        case 1:
            return QStringLiteral("SELECT * From type_eating WHERE not status=0 ORDER BY shname;");
        case 2:
            return QStringLiteral("SELECT * From product_group ORDER BY pname;");
        case 3:
            return QStringLiteral("select * from ed_izmer order by id;");
        case 4:
            return QStringLiteral("SELECT * From type_culinary ORDER BY cname;");
        case 6:
            return QStringLiteral("select * from supplier order by sname;");
        case 7:
            return QStringLiteral("select * from products order by pname;");
        case 8:
            return QStringLiteral(
                "select distinct pname,p.id from storage as s,products as p where "
                "s.id_product=p.id order by pname;");
        case 9:
            return QStringLiteral("select * from eating;");
        case 10:
            return QStringLiteral(
                R"sql(select id,cname  & " " & number & " " & numrec as card_name,id_type_meal from card_recipes order by cname,id_type_meal,id;)sql");
        case 11:
            return Needs(
                [&] {
                    return QStringLiteral("select * from days where id_type_menu=") +
                           N(*c.daysMenuTypeId) + QStringLiteral(" order by id;");
                },
                c.daysMenuTypeId);
        case 12:
            return QStringLiteral("select distinct gname from norms order by gname;");
        case 13:
            return QStringLiteral("select * from days where id_type_menu=") + N(filterId) +
                   QStringLiteral(";");
        case 14:
            return QStringLiteral(
                R"sql(select id,shname from vitamin; union all select id,pname from products where id_product_group=(select id from product_group where pname like "*витамин*"))sql");
        case 15:
            // The lots `sad` lists, each joined to its own row and product: one row per lot,
            // the lot's name made only for the lots shown.
            return QStringLiteral(
                R"sql(select (p.pname & " " & d.storname & " количество = " & ost & " " & sad.ename & " по цене " & cost & " " & (select shnamev from valuta where status=-1 ) ) as storname1,p.id,d.id from (sad inner join (select (iif(s.status=-1,iif(not rddate is null,rddate,#01/01/1990#),rdate) & iif(s.status=-1,"-","  №" & iif(isnull(№docum) or №docum="","б/н (" & s.id & ")",№docum))) as storname,s.id,s.id_product,cost from storage as s left join receipt as r on s.id_receipt=r.id) as d on d.id=sad.[s.id]) inner join products as p on p.id=d.id_product where sad.id_product=d.id_product order by trim(p.pname), d.storname, d.id)sql");
        case 17:
            return QStringLiteral(
                R"sql(select o.id,odate & " " & sname & "  №" & №docum as ord from orders as o left join supplier as s on o.id_supplier=s.id where   o.status=-1 and o.status1=0;)sql");
        case 18:
            return QStringLiteral("SELECT * From type_eating WHERE not status=0  ORDER BY shname;");
        case 19:
            return kMenuTypeWithSeason +
                   QStringLiteral(" as ttname from type_menu order by tname;");
        case 21:
            return Needs(
                [&] {
                    return QStringLiteral(
                               R"sql(select * ,cname  & " " & number & " " & numrec as card_name from card_recipes where id_type_meal=)sql") +
                           N(*c.mealTypeId) + QStringLiteral(" order by cname;");
                },
                c.mealTypeId);
        case 22:
            return Needs(
                [&] {
                    return QStringLiteral(
                               "SELECT * From type_eating  WHERE not status=0 and id_type_menu=") +
                           N(*c.menuTypeId) + QStringLiteral(" ORDER BY shname;");
                },
                c.menuTypeId);
        case 23:
            return Needs(
                [&] {
                    // The line being edited is left out of its own list; a line being copied
                    // is not.
                    const QString other = c.copiesLine
                                              ? QString()
                                              : QStringLiteral(" and r.id<>") + N(c.editedLineId);
                    return QStringLiteral(
                               "select r.id,pname from recipes as r,products as p where "
                               "p.id=r.id_product and r.id_card_recipes=") +
                           N(*c.cardId) + QStringLiteral(" ") + other +
                           QStringLiteral(
                               " and r.isvariant<>-1 and r.iscomment<>-1  and iscard<>-1; union  "
                               "all select r.id,cname from recipes as r,card_recipes as p where "
                               "p.id=r.id_product and r.id_card_recipes=") +
                           N(*c.cardId) + QStringLiteral(" ") + other +
                           QStringLiteral(
                               " and r.isvariant<>-1 and r.iscomment<>-1 and iscard=-1;");
                },
                c.cardId);
        case 24:
            return QStringLiteral("select comment from recipes where id=") + N(c.editedLineId) +
                   QStringLiteral(";");
        case 26:
            return QStringLiteral("select * from storages");
        case 27:
            return kMenuTypeWithSeason + QStringLiteral(" as ttname from type_menu where status=") +
                   N(filterId) + QStringLiteral(" order by tname;");
        case 28:
            return QStringLiteral(
                R"sql(select cname  & " " & number & " " & numrec as card_name,id from card_recipes order by cname;)sql");
        case 30:
            return Needs(
                [&] {
                    return QStringLiteral("select * from nametable where nomTable=") +
                           N(*c.searchedMode) + QStringLiteral(";");
                },
                c.searchedMode);
        case 33:
            return kMenuTypeWithSeason + QStringLiteral(" ") +
                   QStringLiteral(" as ttname from type_menu where status_diet=-1");
        case 34:
            return QStringLiteral(
                R"sql(select *,cname  & " " & number & " " & numrec as card_name from card_recipes order by cname;)sql");
        case 35:
            return Needs(
                [&] {
                    return QStringLiteral(
                               R"sql(select * ,cname  & " " & number & " " & numrec as card_name from card_recipes as ca,complect as com where ca.id=com.id_card_recipes and id_type_menu=)sql") +
                           N(*c.menuTypeId) + QStringLiteral(" order by cname");
                },
                c.menuTypeId);
        case 36:
            return Needs(
                [&] {
                    return QStringLiteral(
                               R"sql(select * ,cname  & " " & number & " " & numrec as card_name  from card_recipes as ca,complect as com where ca.id=com.id_card_recipes and id_type_menu=)sql") +
                           N(*c.menuTypeId) + QStringLiteral(" and  id_type_meal=") +
                           N(*c.mealTypeId) + QStringLiteral(" order by cname;");
                },
                c.menuTypeId, c.mealTypeId);
        case 37:
            return Needs(
                [&] {
                    return QStringLiteral(
                               R"sql(select * ,cname  & " " & number & " " & numrec as card_name  from card_recipes where id_type_meal=)sql") +
                           N(*c.mealTypeId) + QStringLiteral(" order by cname;");
                },
                c.mealTypeId);
        case 38:
            return QStringLiteral("select * from receptur;");
        case 39:
            return QStringLiteral(
                R"sql(select ("№" & nom & " от " & ddate )as f,id from day_menu order by ddate;)sql");
        case 41:
            return QStringLiteral(
                       R"sql(select "Все довольствующиеся" as shname,-1 as id from type_eating  ; union select "По типам довольствующихся" as shname,0 as id from type_eating  ; union SELECT distinct shname,id from type_eating,menutr_point1 where idm1=)sql") +
                   N(extraId) +
                   QStringLiteral(" and menutr_point1.id_type_eating=type_eating.id  order by id;");
        case 42:
            return Needs(
                [&] {
                    return QStringLiteral(
                               R"sql(select menutr.idm, date & " (" & iif(status=0,"Черновик", "Утверждено") & ")" as ddf from menutm,menutr where menutr.idm=menutm.idm and id_day_menu=)sql") +
                           N(*c.dayMenuId) + QStringLiteral(" order by status;");
                },
                c.dayMenuId);
        case 43:
            return QStringLiteral(
                       "select * from products as p, replace as r where p.id=r.id_product and "
                       "p.id=") +
                   N(filterId) + QStringLiteral(";");
        case 45:
            return QStringLiteral(
                       R"sql(select * ,cname  & " " & number & " " & numrec as card_name from card_recipes where id_type_meal=)sql") +
                   N(filterId) + QStringLiteral(" and id<>") + N(extraId) +
                   QStringLiteral(" order by cname;");
        case 46:
            return Needs(
                [&] {
                    return QStringLiteral(
                               "select r.id,pname from recipes as r,products as p where "
                               "p.id=r.id_product and r.id_card_recipes=") +
                           N(*c.cardId) + QStringLiteral(" and r.id<>") + N(c.editedLineId) +
                           QStringLiteral(
                               " ; union  all select r.id,cname from recipes as r,card_recipes "
                               "as p where p.id=r.id_product and r.id_card_recipes=") +
                           N(*c.cardId) + QStringLiteral(" and r.id<>") + N(c.editedLineId) +
                           QStringLiteral(" ;");
                },
                c.cardId);
        case 49:
            return QStringLiteral("select * from products where id<>") + N(filterId) +
                   QStringLiteral(" order by pname;");
        case 51:
            return QStringLiteral("select * from type_eating where id<>") + N(filterId) +
                   QStringLiteral(" and not status=0;");
        case 52:
            return QStringLiteral(
                       R"sql(select * from (select distinct card_recipes.id,cname  & " " & number & " " & numrec as card_name,id_type_meal from card_recipes, output ,type_eating where card_recipes.id=output.id_card_recipe and output.id_type_eating = type_eating.id and id_type_menu=)sql") +
                   N(filterId) + QStringLiteral(") order by card_name,id_type_meal,id");
        case 53:
            return Needs(
                [&] {
                    return QStringLiteral(
                               R"sql(select * from (select distinct card_recipes.id,cname  & " " & number & " " & numrec as card_name From card_recipes, output, type_eating where id_type_meal=)sql") +
                           N(*c.mealTypeId) +
                           QStringLiteral(
                               " and card_recipes.id=output.id_card_recipe and "
                               "output.id_type_eating = type_eating.id and id_type_menu=") +
                           N(filterId) + QStringLiteral(") order by card_name");
                },
                c.mealTypeId);
        case 54:
            return QStringLiteral(
                       "select * from (SELECT distinct tname, type_meal.id From "
                       "type_meal,card_recipes , output ,type_eating where "
                       "card_recipes.id_type_meal=type_meal.id and "
                       "card_recipes.id=output.id_card_recipe and output.id_type_eating = "
                       "type_eating.id and id_type_menu=") +
                   N(filterId) + QStringLiteral(") ORDER BY tname;");
        case 55:
            return Needs(
                [&] {
                    return QStringLiteral("select * from days where id_type_menu=") +
                           N(*c.daysMenuTypeId) + QStringLiteral(" and id<>") + N(filterId) +
                           QStringLiteral(" order by id;");
                },
                c.daysMenuTypeId);
        case 56:
            return QStringLiteral("select * from vidzhir;");
        case 57:
            return QStringLiteral("select * from tipzhar;");
        case 58:
            return QStringLiteral("select * from ROOM order by Name");
        case 59:
            return QStringLiteral("select * from OBORUDOV order by Naim");
        case 60:
            return QStringLiteral("SELECT * From type_eating WHERE not status=0 ") + extraSql +
                   QStringLiteral(" ORDER BY shname;");
        case 61:
            return kMenuTypeWithSeason + QStringLiteral(" as ttname from type_menu where status=") +
                   N(filterId) + QStringLiteral(" and id<>") + N(extraId) +
                   QStringLiteral(" order by tname;");
        case 62:
            return QStringLiteral("select * from otdelenia");
        default:
            // The fixed lists and the kinds without a query.
            return {};
    }
}

}  // namespace

std::optional<QString> ListQuerySql(int kind, int part, std::int32_t filterId, std::int32_t extraId,
                                    const QString& extraSql, const ListQueryContext& context) {
    if (kind < 0 || kind >= static_cast<int>(kListFields.size())) {
        return std::nullopt;
    }
    switch (part) {
        case kListQuerySql:
            return ListSql(kind, filterId, extraId, extraSql, context);
        case kListQueryIdField:
            return QString::fromUtf8(kListFields[kind].idField);
        case kListQueryShownField:
            return QString::fromUtf8(kListFields[kind].shownField);
        default:
            return QString();
    }
}
