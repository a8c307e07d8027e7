/*
 * Produces the SQL text that fills a master list for a given mode. SourceKindOf sorts the mode
 * first, and BuildMasterSource follows that answer to the filtered texts, the journal query or the
 * store balance; the remaining kinds get an empty string. Filtered modes take their text from a
 * map built once and never changed afterwards, with the chosen id placed between its two halves.
 * The functions return text and leave opening it to the caller, but the store balance has its
 * saved queries built first, because the returned text reads from them.
 */
#include "reference/master_sources.h"

#include <map>

#include "calc/lot_balance.h"
#include "common/figure_text.h"
#include "common/query_helpers.h"
#include "reference/list_layout.h"
#include "reference/reference_modes.h"

namespace {

// The map is filled by the lambda on the first call and shared by reference from then on. Its keys
// also decide the kind of a mode: SourceKindOf reports Filtered for a mode it doesn't name itself
// but finds here, so a new entry changes how that mode is refreshed.
const std::map<int, FilteredSourceTexts>& FilteredSources() {
    static const std::map<int, FilteredSourceTexts> sources = [] {
        std::map<int, FilteredSourceTexts> texts;
        // The head ends inside an open bracket that the tail closes, so the two must be edited
        // together. With id 7 the condition reads "and((c.id_type_meal)=7) and
        // r.id=c.id_receptur".
        texts[ref_mode::Dishes] = {
            QStringLiteral("SELECT  c.number,c.cname,c.id_type_culinary,namesh,tc.cname,c.id,cost,"
                           "numrec FROM card_recipes as c,type_culinary as tc, receptur as r WHERE "
                           "c.id_type_culinary=tc.id and((c.id_type_meal)="),
            QStringLiteral(") and r.id=c.id_receptur ORDER BY c.id;"),
            QStringLiteral("SELECT c.number,c.cname,c.id_type_culinary,tc.cname,c.id,cost,namesh,"
                           "numrec FROM card_recipes as c,type_culinary as tc, receptur as r  WHERE "
                           "c.id_type_culinary=tc.id and ((c.id_type_meal)=0) and "
                           "r.id=c.id_receptur;")};
        // Recipes and Outputs share these texts, so a column added for one list reaches the other
        // too.
        const FilteredSourceTexts dishes{
            QStringLiteral("SELECT  c.number,c.cname,c.id_type_culinary,namesh,tc.cname,c.id , "
                           "fat,protein,carbohyd,calories,b1,b2,c,ca,fe,numrec FROM card_recipes as "
                           "c,type_culinary as tc, receptur as r WHERE c.id_type_culinary=tc.id "
                           "and((c.id_type_meal)="),
            QStringLiteral(") and r.id=c.id_receptur ORDER BY c.id;"),
            QStringLiteral("SELECT c.number,c.cname,c.id_type_culinary,namesh,tc.cname,c.id ,fat,"
                           "protein,carbohyd,calories,b1,b2,c,ca,fe,numrec FROM card_recipes as "
                           "c,type_culinary as tc, receptur as r  WHERE c.id_type_culinary=tc.id "
                           "and ((c.id_type_meal)=0) and r.id=c.id_receptur;")};
        texts[ref_mode::Recipes] = dishes;
        texts[ref_mode::Outputs] = dishes;
        // An eater type whose status is 0 yields no rows even when its id is chosen. The sort by
        // gname first keeps the products of one group together, which ReadNormRows needs: it
        // recognises a group by consecutive rows.
        texts[ref_mode::Norms] = {
            QStringLiteral("SELECT norms.*, products.pname, type_eating.shname From type_eating, "
                           "products, norms WHERE  products.id = norms.id_product and "
                           "type_eating.id = norms.id_type_eating  and not type_eating.status=0 "
                           "and type_eating.id="),
            QStringLiteral(" ORDER BY norms.gname, products.pname;"),
            QStringLiteral("SELECT norms.*, products.pname, type_eating.shname From type_eating, "
                           "products, norms WHERE  products.id = norms.id_product and "
                           "type_eating.id = norms.id_type_eating and type_eating.id=0 and not "
                           "type_eating.status=0 ;")};
        // Used by all three product modes as their nothing-chosen text.
        const QString noProducts =
            QStringLiteral("SELECT * FROM products as p WHERE p.id_product_group=0;");
        // The code columns are turned into display texts inside the query. A time_storage of 3
        // with time_period 2 becomes "3 сут."; a period code outside 1 to 5 leaves the number and
        // a blank. The inner join with ed_izmer drops a product whose unit does not exist.
        texts[ref_mode::Products] = {
            QStringLiteral(
                "SELECT *, (time_storage & \" \" & "
                "IIf([time_period]=1,\"час.\",IIf([time_period]=2,\"сут.\",IIf([time_period]=3,"
                "\"нед.\",IIf([time_period]=4,\"мес.\",IIf([time_period]=5,\"г.\",\"\")))))) AS "
                "t_storage,IIf([rule_okr]=1,\"целых (1)\",IIf([rule_okr]=2,\"десятых "
                "(1,5)\",IIf([rule_okr]=3,\"сотых (1,55)\",IIf([rule_okr]=4,\"тысячных "
                "(1,555)\",\"\")))) as rul, iif(trueVit,\"Да\",\"Нет\") as Tvit, "
                "iif(trueLak,\"Да\",\"Нет\") as Tlak FROM products as p,ed_izmer as e WHERE "
                "p.id_ed_izmer=e.id and p.id_product_group="),
            QStringLiteral(" ORDER BY p.pname;"), noProducts};
        // Plain product rows without the unit join, so a product with no matching unit is still
        // listed in these two modes.
        const FilteredSourceTexts products{
            QStringLiteral("SELECT * FROM products as p WHERE p.id_product_group="),
            QStringLiteral(" ORDER BY pname;"), noProducts};
        texts[ref_mode::VitaminContents] = products;
        texts[ref_mode::Replacements] = products;
        // No sort is requested here, so the days come in whatever order the engine delivers them.
        texts[ref_mode::PlanDays] = {QStringLiteral("SELECT * From days WHERE id_type_menu="),
                                     QStringLiteral(";"),
                                     QStringLiteral("select * from days where id_type_menu=0;")};
        // The energy loss is read from pr_calories, the column the card calculation keeps.
        texts[ref_mode::TechCards] = {
            QStringLiteral("SELECT  c.number,numrec,c.cname,namesh,c.id_type_culinary,c.description,"
                           "tc.cname,c.id,b1,b2,c,ca,fe,fat,protein,carbohyd,calories,cost,pr_fat,"
                           "pr_carbohyd,pr_calories,pr_c,pr_ca,pr_fe,pr_b1,pr_b2,pr_protein,orgOc "
                           "FROM card_recipes as c,type_culinary as tc,receptur as rtp WHERE "
                           "rtp.id=c.id_receptur and c.id_type_culinary=tc.id and((c.id_type_meal)="),
            QStringLiteral(") ORDER BY c.id;"),
            QStringLiteral("SELECT c.number,c.cname,numrec,c.id_type_culinary,c.description,tc.cname,"
                           "c.id,b1,b2,c,ca,fe,fat,protein,carbohyd,calories,cost,pr_fat,pr_carbohyd,"
                           "pr_calories,pr_c,pr_ca,pr_fe,pr_b1,pr_b2,pr_protein,orgOc FROM "
                           "card_recipes as c,type_culinary as tc  WHERE c.id_type_culinary=tc.id "
                           "and ((c.id_type_meal)=0);")};
        // The chosen id is compared with id_type_eating, and the rows are sorted by pldate.
        texts[ref_mode::PlanCosts] = {
            QStringLiteral("select *  from PLSTOIM  where PLSTOIM.id_type_eating="),
            QStringLiteral(" ORDER BY pldate;"),
            QStringLiteral("select *  from PLSTOIM  where PLSTOIM.id_type_eating=0;")};
        // The objem column shows one figure or a range: with objemmin 150 and objemmax 200 it is
        // "150" while status is false and "150 - 200" otherwise.
        texts[ref_mode::DishVolumes] = {
            QStringLiteral("select * ,iif(not status,objemmin,objemmin & \" - \" & objemmax) as "
                           "objem from sobblud,eating  where sobblud.id_type_eating="),
            QStringLiteral(" and eating.id=sobblud.id_eating ORDER BY ename;"),
            QStringLiteral("select *  from sobblud  where sobblud.id_type_eating=0;")};
        // Day and month are padded to two digits, and the stored month counts from 0, hence the
        // +1. A day_n of 5 with mes_n 0 is shown as "05.01".
        texts[ref_mode::SeasonLosses] = {
            QStringLiteral(" select  *, iif(len(day_n)<2,0 & day_n,day_n) & \".\" & "
                           "iif(len(mes_n+1) <2,0 & (mes_n+1) ,(mes_n+1)) as dN,  "
                           "iif(len(day_o)<2,0 & day_o,day_o) & \".\" & iif(len(mes_o+1) <2,0 & "
                           "(mes_o+1) ,(mes_o+1)) as do from sezon where id_product="),
            QStringLiteral("   ;"), QStringLiteral("select  * from sezon where id_product=0 ;")};
        return texts;
    }();
    return sources;
}

// The lookup with at() throws for a mode that has no entry. BuildMasterSource calls this only
// after SourceKindOf has found the mode in the same map.
QString FilteredSql(jet::Database& database, int mode, std::optional<std::int32_t> chosenId) {
    const FilteredSourceTexts& texts = FilteredSources().at(mode);
    // The products list takes its full text only while there are products at all.
    const bool usable = chosenId.has_value() &&
                        (mode != ref_mode::Products ||
                         CountRecords(database, QStringLiteral("select top 1 id from products")) > 0);
    // For PlanDays with id 3 the result is "SELECT * From days WHERE id_type_menu=3;". An id of 0
    // still counts as a choice; only an absent one selects the nothing-chosen text.
    return usable ? texts.head + QString::number(*chosenId) + texts.tail : texts.nothingChosen;
}

// Both ends of the period belong to it, since each query compares with >= and <=. The cases here
// and the journal cases in SourceKindOf list the same modes, so a new journal has to be added to
// both.
QString JournalSql(int mode, const MasterQueryInput& input) {
    const QString start = JetDateText(input.start);
    const QString end = JetDateText(input.end);
    const QString name = MenuTypeNameExpression();
    // A store document's sum in kopecks, as its printout and editor show it.
    const QString sum = QStringLiteral("format(round (sum,") + QString::number(kMoneyDecimals) +
                        QStringLiteral("),\"0.00\") as summ");
    // Both halves of the vitamin journal's union start with this piece, which keeps their columns
    // equal in number and order. A missing time becomes an empty text instead of null.
    const QString times =
        QStringLiteral("select vr.*,iif(vr.time1 is null,\"\",format(timevalue(vr.time1),\"H:mm\"))"
                       "as time11,iif(vr.time2 is null,\"\",format(timevalue(vr.time2),\"H:mm\")) as "
                       "time22,");
    switch (mode) {
        case ref_mode::DayMenus:
            // The grouping has no aggregate: it only merges equal rows. Every column read in the
            // select list also stands in the group by, and a new one must be added to both or the
            // engine rejects the query.
            return QStringLiteral("SELECT ") + name +
                   QStringLiteral(" as ttname,iif(t.status=1,\"по категориям блюд\",\"по приемам "
                                  "пищи\") as st,ddate,comment,dm.id,dm.sum,iif(dm.status=-1,"
                                  "\"Выполнен расход\",\"Не выполнен расход\") AS stat,nom, idd_tm "
                                  "From type_menu as t,day_menu as dm where t.id=dm.id_type_menu and "
                                  "ddate>=#") +
                   start + QStringLiteral("# and ddate<=#") + end +
                   QStringLiteral("# group by dm.id,ddate,comment,dm.status,") + name +
                   QStringLiteral(",t.status,dm.sum,nom,idd_tm;");
        // The pro column tells what id_vitamin points to: a vitamin when 0, a product when -1. A
        // union takes its column names from the first half, so product names arrive under shname.
        case ref_mode::VitaminJournal:
            // One query: the vitamin rows, then the product rows.
            return times +
                   QStringLiteral("v.shname,c.cname from vitamin_report as vr,vitamin as "
                                  "v,card_recipes as c where c.id=vr.id_cards_recipes and "
                                  "v.id=vr.id_vitamin and vdate>=#") +
                   start + QStringLiteral("# and vdate<=#") + end +
                   QStringLiteral("# and pro=0 Union All ") + times +
                   QStringLiteral("p.pname,c.cname from vitamin_report as vr,products as "
                                  "p,card_recipes as c where c.id=vr.id_cards_recipes and "
                                  "p.id=vr.id_vitamin and vdate>=#") +
                   start + QStringLiteral("# and vdate<=#") + end + QStringLiteral("# And pro = -1 ;");
        case ref_mode::Expenses:
            return QStringLiteral("select *, ddate & \" \" & dtime as "
                                  "ddatetime,iif([status]=-1,\"Выполнен\",iif([status]=0,"
                                  "\"Черновик\",\"\")) as stat, ") +
                   sum + QStringLiteral(" from expence_docum where ddate>=#") + start +
                   QStringLiteral("# and ddate<=#") + end + QStringLiteral("#;");
        // The left join keeps a receipt in the journal even when its supplier is not found; the
        // supplier columns are then null.
        case ref_mode::Receipts:
            return QStringLiteral("select *, rdate & \" \" & rtime as "
                                  "rdatetime,iif([r.status]=-1,\"Выполнен\",iif([r.status]=0,"
                                  "\"Черновик\",\"\")) as stat,  ") +
                   sum +
                   QStringLiteral(" from receipt as r left join supplier as s on "
                                  "s.id=r.id_supplier where rdate>=#") +
                   start + QStringLiteral("# and rdate<=#") + end + QStringLiteral("#;");
        case ref_mode::WriteOffs:
            return QStringLiteral("select *,wdate & \" \" & wtime as "
                                  "wdatetime,iif([status]=-1,\"Выполнено\",iif([status]=0,"
                                  "\"Черновик\",\"\")) as stat,  ") +
                   sum + QStringLiteral(" from spisanie as sp where wdate>=#") + start +
                   QStringLiteral("# and wdate<=#") + end + QStringLiteral("#;");
        // Two separate states are shown: stat for the approval and stat1 for the execution. The
        // receipt commands set status1 to -1 once the receipt made from the order is approved.
        case ref_mode::Orders:
            return QStringLiteral("select *,iif([status]=-1,\"Утвержден\",iif([status]=0,"
                                  "\"Черновик\",\"\")) as stat,iif([status1]=-1,\"Да\","
                                  "iif([status1]=0,\"Нет\",\"\")) as stat1,  ") +
                   sum +
                   QStringLiteral(" from orders as o left join supplier as s on "
                                  "s.id=o.id_supplier where odate>=#") +
                   start + QStringLiteral("# and odate<=#") + end + QStringLiteral("#;");
        // Left joins keep a requirement that has no expense document or day menu. One linked to
        // several menutm rows appears once for each link.
        case ref_mode::Requirements:
            return QStringLiteral(
                       "SELECT date,stoim,iif(isnull(e.id),\"Нет документа "
                       "расхода\",e.№docum) as nomE,iif(m.status=-1,\"Выполнен расход\",\"Не "
                       "выполнен расход\") AS st,e.id,m.idm,nom,day_menu.ddate  from ((menutr as m "
                       "left join expence_docum as e on m.id_ex=e.id)  left join menutm on "
                       "m.idm=menutm.idm )left join day_menu on day_menu.id=menutm.id_day_menu  "
                       "where date>=#") +
                   start + QStringLiteral("#  and date<=#") + end + QStringLiteral("#;");
        default:
            return {};
    }
}

// Only the start date counts here; the end of the period is not read. Without a chosen store no
// saved query is built, and the text looks for id 0.
QString StoreBalanceSql(jet::Database& database, const MasterQueryInput& input) {
    if (!input.chosenId) {
        return QStringLiteral("SELECT * FROM storage AS s where id=0;");
    }
    // The suffix, date, form and store must be set before Build runs, and Build must run before
    // the returned text is opened, because that text reads ostatokStorOst.
    LotBalanceQueries queries;
    queries.suffix = QStringLiteral("Ost");
    queries.date = input.start;
    queries.form = LotBalanceQueries::Form::StoreRestricted;
    queries.storeId = *input.chosenId;
    queries.Build(database);
    // Lots are added up per product and unit, then rounded, so lots of 1.2504 and 0.5 show as
    // 1.75. A product kept in two units gives two rows.
    return QStringLiteral(
        "select * from (SELECT  ename, round(sum(ostatok),3) as ost, s.id_ed_izmer,s.id_product "
        "FROM ostatokStorOst AS o,  storage AS s, ed_izmer AS e Where o.id = s.id  And "
        "s.id_ed_izmer = e.id GROUP BY e.id, s.id_product, ename,s.id_ed_izmer) as s ,products AS "
        "p where p.id = s.id_product");
}

}  // namespace

// The modes named in the switch are settled before the map is consulted.
MasterSourceKind SourceKindOf(int mode) {
    switch (mode) {
        case ref_mode::DayMenus:
        case ref_mode::VitaminJournal:
        case ref_mode::Expenses:
        case ref_mode::Receipts:
        case ref_mode::WriteOffs:
        case ref_mode::Orders:
        case ref_mode::Requirements:
            return MasterSourceKind::Journal;
        case ref_mode::Stock:
            return MasterSourceKind::StoreBalance;
        // Named here so that they stay without a source whatever IsReferenceMode says of them in
        // the default branch.
        case ref_mode::FryingFats:
        case ref_mode::FryingEquipment:
        case ref_mode::FryingFatUse:
            return MasterSourceKind::None;
        default:
            if (FilteredSources().contains(mode)) {
                return MasterSourceKind::Filtered;
            }
            return IsReferenceMode(mode) ? MasterSourceKind::Fixed : MasterSourceKind::None;
    }
}

// Hands out a copy, so a caller may alter the texts without touching the shared map.
std::optional<FilteredSourceTexts> FilteredSourceOf(int mode) {
    const auto found = FilteredSources().find(mode);
    if (found == FilteredSources().end()) {
        return std::nullopt;
    }
    return found->second;
}

QString BuildMasterSource(jet::Database& database, int mode, const MasterQueryInput& input) {
    switch (SourceKindOf(mode)) {
        case MasterSourceKind::Filtered:
            return FilteredSql(database, mode, input.chosenId);
        case MasterSourceKind::Journal:
            return JournalSql(mode, input);
        case MasterSourceKind::StoreBalance:
            return StoreBalanceSql(database, input);
        // Fixed modes end here as well: their source is set at load, so an empty result does not
        // mean that the mode has no list.
        default:
            return {};
    }
}

// The month comes first, as the engine reads dates between "#" signs whatever the regional
// settings: the fifth of March starts with "03/05". An invalid date gives an empty text.
QString JetDateText(const QDate& date) {
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}
