/*
 * Describes, for each mode of the reference window, which columns its list has, which column it is
 * first sorted by and, for many modes, the fixed table or Jet SQL select it reads.
 * BuildModeLayouts passes one ModeLayouts through two fillers in turn, together with the short
 * name of the main currency. Columns and sources are tied by field name: a column that shows a
 * computed value names an alias of the select, so the two have to be changed together.
 */
#include "reference/list_layout.h"
#include "reference/list_layout_parts.h"

#include <QVariant>

#include "calc/vitamin_columns.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/table_registry.h"
#include "common/menu_type_names.h"
#include "reference/reference_modes.h"

namespace {

using namespace layout_parts;

// A whole SQL expression, not a suffix: the selects below put it between a comma and "as ttname".
// It is set during static initialisation, so MenuTypeNameSql must not rely on static objects of
// other source files being ready.
const QString kSeasonSuffix = MenuTypeNameSql();

}  // namespace

// Fills `out` in place and leaves it untouched for a mode without a case. `c` is the currency
// short name and matters just for the plan costs.
void ReferenceBookLayouts(jet::Database& database, int mode, ModeLayouts& out, const QString& c) {
    switch (mode) {
        case ref_mode::DishCategories:
            out.master = NameLayout(QStringLiteral("Наименование"), QStringLiteral("tname"), 5,
                                    10000, QStringLiteral("id"));
            out.masterSortColumn = 2;
            // A source is either a bare table name, as here, or a complete select where columns
            // are computed or tables joined. A bare name gives no order of its own, so the order
            // shown rests on masterSortColumn.
            out.fixedSource = QStringLiteral("type_meal");
            break;
        case ref_mode::CulinaryKinds:
            out.master = NameLayout(QStringLiteral("Наименование"), QStringLiteral("cname"), 2,
                                    2000, QStringLiteral("id"));
            out.masterSortColumn = 2;
            out.fixedSource = QStringLiteral("type_culinary");
            break;
        case ref_mode::EaterTypes:
            // Both joined tables have an id, and with "select *" Jet tells such fields apart by
            // the table alias. The key therefore has to be read as t.id, as a plain id would not
            // name one field.
            out.master = Layout({Col("Наименование", 8, 2000, L, "ename", T),
                                 Col("Краткое наименование", 8, 100, L, "shname", T),
                                 Col("Код категории", 10, 1000, L, "kod", T),
                                 Col("Сотрудники", 10, 1000, M, "Pess", T),
                                 Col("Тип меню", 10, 100, L, "ttname", T),
                                 Col("Стоит на довольствии", 8, 100, M, "stat", T),
                                 Key("id ", "t.id")});
            out.masterSortColumn = 2;
            // Jet stores True as -1, so -1 shows as "Да" and 0 as "Нет". A null matches neither
            // test and shows as empty text. The join is an inner one: a type whose id_type_menu
            // has no menu type is not listed.
            out.fixedSource = QStringLiteral(
                                  "select *,iif([t.status]=-1,\"Да\",iif([t.status]=0,\"Нет\","
                                  "\"\")) As stat,") +
                              kSeasonSuffix +
                              QStringLiteral(
                                  " as ttname,iif([t.Pes]=-1,\"Да\",iif([t.Pes]=0,\"Нет\",\"\")) "
                                  "As Pess from type_eating as t,type_menu as tm where "
                                  "tm.id=t.id_type_menu order by ename;");
            break;
        case ref_mode::Meals: {
            // For edition 4 the meal time has no column. The select below still computes time1,
            // which then simply goes unused.
            if (StoredNormsEdition(database) == 4) {
                out.master = NameLayout(QStringLiteral("Наименование"), QStringLiteral("ename"), 2,
                                        2000, QStringLiteral("id"));
            } else {
                out.master = Layout({Col("Наименование", 2, 2000, L, "ename", T),
                                     Col("Время приема", 4, 1000, L, "time1", T),
                                     Key("id", "id")});
            }
            // The refresh sorts only by columns after the first, so 1 keeps the rows in the
            // select's own order by id.
            out.masterSortColumn = 1;
            // A meal without a time gets empty text. Otherwise the hour has no leading zero: 08:05
            // shows as 8:05.
            out.fixedSource = QStringLiteral(
                "select *,iif(time is null,\"\",format(timevalue(time),\"H:mm\"))as time1 from "
                "eating order by id");
            break;
        }
        case ref_mode::ProductGroups:
            out.master = NameLayout(QStringLiteral("Наименование"), QStringLiteral("pname"), 2,
                                    4000, QStringLiteral("id"));
            out.masterSortColumn = 2;
            out.fixedSource = QStringLiteral("product_group");
            break;
        case ref_mode::Vitamins:
            out.master = Layout({Col("Наименование", 3, 2000, L, "vname", T),
                                 Col("Краткое наименование", 3, 1000, L, "shname", T),
                                 Col("Участвует в расчетах", 5, 1000, L, "s", T), Key("id", "id")});
            out.masterSortColumn = 2;
            // A null ispCard counts as false in iif and shows as "Нет".
            out.fixedSource =
                QStringLiteral("select *,iif(ispCard,\"Да\",\"Нет\") as s from vitamin");
            break;
        case ref_mode::Suppliers:
            out.master = Layout({Col("Наименование", 6, 2000, L, "sname", T),
                                 Col("Контактное лицо", 6, 2000, L, "contact", T),
                                 Col("Телефон", 6, 1000, L, "phone", T),
                                 Col("Адрес", 6, 2000, L, "address", T),
                                 Col("Директор", 6, 2000, L, "director", T),
                                 Col("Примечание", 6, 2000, L, "notes", T), Key("id", "id")});
            out.masterSortColumn = 2;
            out.fixedSource = QStringLiteral("supplier");
            break;
        case ref_mode::Units:
            out.master = Layout({Col("Наименование", 10, 500, L, "ename", T),
                                 Col("Коэффициент пересчета в граммы", 8, 3000, R, "koef", T),
                                 Key("id", "id")});
            out.masterSortColumn = 2;
            out.fixedSource = QStringLiteral("ed_izmer");
            break;
        case ref_mode::PlanDays:
            out.master = NameLayout(QStringLiteral("День"), QStringLiteral("dname"), 8, 2000,
                                    QStringLiteral("id"));
            // No fixedSource is set here, nor for the plan costs, dish volumes and season losses.
            // Their source text has to come from elsewhere before the list can be read.
            out.masterSortColumn = 3;
            break;
        case ref_mode::MenuTypes:
            out.master = Layout({Col("Наименование", 3, 2000, L, "ttname", T),
                                 Col("Формировать меню:", 7, 300, L, "st", T),
                                 Col("Сумма долей сут. потребности, %", 6, 300, L, "sumdolpotr", N),
                                 Key("id", "id")});
            out.masterSortColumn = 2;
            // Status 1 means the menu is made by dish categories. Every other value, null
            // included, shows as by meals.
            out.fixedSource = QStringLiteral(
                                  "select *,iif(status=1,\"по категориям блюд\",\"по приемам "
                                  "пищи\") as st, ") +
                              kSeasonSuffix + QStringLiteral(" as ttname from type_menu;");
            break;
        case ref_mode::Users:
            out.master = Layout({Col("Пользователь", 4, 250, L, "NAIM", T),
                                 Col("Роль", 4, 250, L, "ROL", T),
                                 Col("Примечание", 3, 250, L, "MEMO", T), Key("IDU", "IDU", R)});
            out.masterSortColumn = 2;
            // Role 0 is the administrator and 1 the operator. Any other value, null included,
            // falls through to the plain user.
            out.fixedSource = QStringLiteral(
                "SELECT USERS.*,IIF(USERS.ROLE=0,\"Администратор\",IIF(USERS.ROLE=1,\"Оператор\","
                "\"Пользователь\")) AS ROL FROM USERS ORDER BY USERS.NAIM;");
            break;
        case ref_mode::Stores:
            out.master = NameLayout(QStringLiteral("Наименование"), QStringLiteral("name"), 3,
                                    2000, QStringLiteral("IDSS"));
            out.masterSortColumn = 2;
            out.fixedSource = QStringLiteral("select * from storages;");
            break;
        case ref_mode::PhysiologicalNorms:
            out.master = Layout({Col("Тип довольствующихся", 7, 2000, L, "s", T),
                                 Col("Белки, г", 9, 1000, M, "nprotein", N),
                                 Col("Жиры, г", 9, 1000, M, "nfat", N),
                                 Col("Углеводы, г", 9, 1000, M, "ncarbohyd", N),
                                 Col("Калорийность, ккал", 9, 1000, M, "ncalories", N)});
            // The number of vitamin columns depends on the database, so the key is added after
            // them and stays the last column, as in the fixed layouts. Code that needs the key
            // must not count on a fixed column number here.
            Append(out.master, VitaminColumns(VitaminShortNames(database, false), false));
            out.master.push_back(Key("IDF", "IDF"));
            out.masterSortColumn = 2;
            // Norms of eater types with status 0 are left out, and so are those with a null
            // status, since the negated comparison is then null and not true.
            out.fixedSource = QStringLiteral(
                "select *, shname as s from fnorms,type_eating where "
                "type_eating.id=fnorms.id_type_eating and not type_eating.status=0 ;");
            break;
        case ref_mode::Currencies:
            out.master = Layout({Col("Наименование", 7, 1000, L, "namev", T),
                                 Col("Краткое наименование", 9, 500, M, "shnamev", T),
                                 Col("Статус", 9, 500, L, "stat", T), Key("IDVAL", "IDVAL")});
            out.masterSortColumn = 2;
            // Just the currency with status -1 is marked as the main one. The others get empty
            // text.
            out.fixedSource = QStringLiteral(
                "select namev,shnamev,IDVAL,iif(status=-1,\"Основная\",\"\") as stat  from "
                "valuta;");
            break;
        case ref_mode::RecipeCollections:
            out.master = Layout({Col("Наименование", 2, 600, L, "namev", T),
                                 Col("Краткое наименование", 5, 500, L, "namesh", T),
                                 Key("id", "id", R)});
            out.masterSortColumn = 2;
            out.fixedSource = QStringLiteral("select namev,namesh,id from receptur;");
            break;
        case ref_mode::PlanCosts:
            // The money caption gets the currency name while the layout is built, so a later
            // change of the main currency shows only after the layout is built again.
            out.master = Layout({Col("Дата", 7, 1000, L, "pldate", D),
                                 MoneyCol(WithCurrency(QStringLiteral("Стоимость,"), c), 5, 1000, M,
                                     "stoim"),
                                 Key("IDPLS", "IDPLS")});
            out.masterSortColumn = 2;
            break;
        case ref_mode::DishVolumes:
            // The caption is likewise read at this moment from a shared variable and copied into
            // the column.
            out.master = Layout({Col("Прием пищи", 7, 1000, L, "ename", T),
                                 Col(DishVolumeCaption + QStringLiteral(", г"), 5, 1000, M, "objem",
                                     N),
                                 Key("IDso", "IDso")});
            out.masterSortColumn = 1;
            break;
        case ref_mode::SeasonLosses:
            out.master = Layout({Col("Период с:", 10, 500, L, "dn", T),
                                 Col("Период по:", 10, 500, L, "do", N),
                                 Col("Процент потерь (брутто),%", 6, 1000, M, "proz", N),
                                 Key("id", "idsez")});
            out.masterSortColumn = 4;
            break;
        case ref_mode::EnergyDistribution:
            out.master = Layout({Col("Прием пищи", 3, 2000, L, "ename", T),
                                 Col("Процент распределения", 3, 2000, L, "prRasp", T),
                                 Key("id", "idrc")});
            out.masterSortColumn = 1;
            // A row whose status is false shows one percentage, any other a range: 20 and 25 give
            // "20-25". The result is text even for a single number. With sort column 1 the order
            // by ename is kept.
            out.fixedSource = QStringLiteral(
                "select *,iif(not status,proz1,proz1 & \"-\" & proz2)as prRasp from "
                "rasps_call,eating where eating.id=rasps_call.id_eating order by eating.ename");
            break;
        case ref_mode::Rooms:
            out.master = NameLayout(QStringLiteral("Наименование"), QStringLiteral("name"), 3,
                                    2000, QStringLiteral("idRoom"));
            out.masterSortColumn = 2;
            out.fixedSource = QStringLiteral("ROOM");
            break;
        case ref_mode::RoomEquipment:
            out.master = Layout({Col("Наименование помещения", 4, 1000, L, "Name", T),
                                 Col("Оборудование", 4, 1000, L, "naim", T),
                                 Col("Марка", 6, 500, L, "marka", T),
                                 Col("Примечание", 4, 1000, L, "prim", T), Key("IDRJ", "IDRJ")});
            out.masterSortColumn = 2;
            // There is one row per ROOM_JUR record, so a room is repeated for each piece of its
            // equipment, and a room without equipment is missing from the list.
            out.fixedSource = QStringLiteral(
                "select * from ROOM_JUR as rj,OBORUDOV as o,ROOM as r where r.idRoom=rj.idRoom and "
                "o.idObor=rj.idObor");
            break;
        case ref_mode::Equipment:
            out.master = Layout({Col("Наименование", 3, 2000, L, "naim", T),
                                 Col("Марка", 6, 500, L, "Marka", T), Key("idObor", "idObor")});
            out.masterSortColumn = 2;
            out.fixedSource = QStringLiteral("OBORUDOV");
            break;
        // Modes without a case here are left for DishAndJournalLayouts, which BuildModeLayouts
        // calls next with the same object.
        default:
            break;
    }
}

// Gives other files the same expression that the selects above use, so that a menu type is named
// alike everywhere it is used.
QString MenuTypeNameExpression() {
    return kSeasonSuffix;
}

// Both fillers run for every mode, in this order, and the currency name is read once for the two.
ModeLayouts BuildModeLayouts(jet::Database& database, int mode) {
    ModeLayouts out;
    const QString currency = MainCurrencyShortName(database);
    ReferenceBookLayouts(database, mode, out, currency);
    DishAndJournalLayouts(database, mode, out, currency);
    // Set after both fillers, so it replaces anything they may have put there. For the norms,
    // frmSprav::ref() still switches the upper list to extended selection at each refresh.
    out.singleSelection = mode == ref_mode::Dishes || mode == ref_mode::Recipes ||
                          mode == ref_mode::Norms || mode == ref_mode::VitaminContents ||
                          mode == ref_mode::Replacements;
    return out;
}
