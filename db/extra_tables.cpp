/*
 * Holds the layouts of 38 further tables as constant data and copies one of them, picked by its
 * number, into a TableDefinition. DefineExtraTables checks the number, looks up the layout at that
 * position and fills in the name, the fields, the defaults and a primary key built from the first
 * field. DefineCollectionDefaults supplies the defaults for the one table that has them, number
 * 20. Nothing here opens a database or creates a table: the result is only a description for the
 * caller to use. The layouts are shared by all calls and never change, while the definition
 * belongs to the caller.
 */
#include "db/extra_tables.h"

#include "db/table_layout.h"

using namespace jet;

namespace {

// Further tables in their numbered order. Only their names, field order, types and key
// matter to the engine: sizes of numbers and dates are handed over as given.
const std::vector<TableLayout>& ExtraTables() {
    // Built once, on the first call, and kept until the program ends. A table's place in the list
    // is its number, so an entry put in or taken out before the end shifts the numbers after it,
    // and the test for table 20 in DefineExtraTables would then hit another table. The first field
    // of each entry becomes the primary key, so a new table must begin with its key: MENUTM starts
    // with IDTM, and its IDM, the name of MENUTR's key, is an ordinary field. Text sizes differ on
    // purpose of the data, 50 for shnamev, 100 for namesh and 255 elsewhere.
    static const std::vector<TableLayout> tables = {
        // 1
        {"STORAGES",
         {
             {"IDSS", dbLong, 4, 17},
             {"name", dbText, 255, 2},
         }},
        // 2
        {"FNORMS",
         {
             {"IDF", dbLong, 4, 17},
             {"id_type_eating", dbLong, 4, 1},
             {"nfat", dbSingle, 4, 1},
             {"nprotein", dbSingle, 4, 1},
             {"ncarbohyd", dbSingle, 4, 1},
             {"ncalories", dbSingle, 4, 1},
             {"nB1", dbSingle, 4, 1},
             {"nB2", dbSingle, 4, 1},
             {"nCa", dbSingle, 4, 1},
             {"nC", dbSingle, 4, 1},
             {"nFe", dbSingle, 4, 1},
         }},
        // 3
        {"NAMETABLE",
         {
             {"IDNT", dbLong, 4, 17},
             {"namePole", dbText, 255, 2},
             {"nomTable", dbLong, 4, 1},
             {"xpole", dbLong, 4, 1},
         }},
        // 4
        {"VALUTA",
         {
             {"IDVAL", dbLong, 4, 17},
             {"namev", dbText, 255, 2},
             {"shnamev", dbText, 50, 2},
             {"status", dbBoolean, 1, 1},
         }},
        // 5
        {"MENUTR",
         {
             {"IDM", dbLong, 4, 17},
             {"date", dbDate, 4, 1},
             {"status", dbBoolean, 1, 1},
             {"id_ex", dbLong, 4, 1},
             {"date_m", dbDate, 4, 1},
             {"nom_m", dbText, 255, 2},
         }},
        // 6
        {"MENUTM",
         {
             {"IDTM", dbLong, 4, 17},
             {"IDM", dbLong, 4, 1},
             {"ID_day_menu", dbLong, 4, 1},
         }},
        // 7
        {"MENUTR_POINT",
         {
             {"IDMP", dbLong, 4, 17},
             {"id_product", dbLong, 4, 1},
             {"id_type_eating", dbLong, 4, 1},
             {"id_eating", dbLong, 4, 1},
             {"id_card", dbLong, 4, 1},
             {"kol", dbDouble, 4, 1},
             {"kolv", dbDouble, 4, 1},
             {"output", dbSingle, 4, 1},
             {"IDM", dbLong, 4, 1},
         }},
        // 8
        {"MENUTR1",
         {
             {"IDM1", dbLong, 4, 17},
             {"date", dbDate, 4, 1},
             {"stoim", dbSingle, 4, 1},
             {"status", dbBoolean, 1, 1},
             {"id_ex", dbLong, 4, 1},
             {"date_m", dbDate, 4, 1},
             {"nom_m", dbText, 255, 2},
             {"nk", dbLong, 4, 1},
         }},
        // 9
        {"MENUTM1",
         {
             {"IDTM1", dbLong, 4, 17},
             {"IDM1", dbLong, 4, 1},
             {"ID_day_menu", dbLong, 4, 1},
         }},
        // 10
        {"MENUTR_POINT1",
         {
             {"IDMP1", dbLong, 4, 17},
             {"id_product", dbLong, 4, 1},
             {"id_type_eating", dbLong, 4, 1},
             {"id_eating", dbLong, 4, 1},
             {"id_card", dbLong, 4, 1},
             {"kol", dbDouble, 4, 1},
             {"kolv", dbDouble, 4, 1},
             {"output", dbSingle, 4, 1},
             {"ost", dbDouble, 4, 1},
             {"IDM1", dbLong, 4, 1},
         }},
        // 11
        {"PLSTOIM",
         {
             {"IDPLS", dbLong, 4, 17},
             {"id_type_eating", dbLong, 4, 1},
             {"pldate", dbDate, 4, 1},
             {"stoim", dbSingle, 4, 1},
         }},
        // 12
        {"VREMTABLANALIZ",
         {
             {"IDvrem", dbLong, 4, 17},
             {"tid", dbLong, 4, 1},
             {"pid", dbLong, 4, 1},
             {"pname", dbText, 255, 2},
             {"plano", dbSingle, 4, 1},
             {"shname", dbText, 255, 2},
             {"dname", dbText, 255, 2},
             {"id_eating", dbLong, 4, 1},
             {"tname", dbText, 255, 2},
             {"did", dbLong, 4, 1},
         }},
        // 13
        {"AVTZAK",
         {
             {"IDAvt", dbLong, 4, 17},
             {"id_storge", dbLong, 4, 1},
             {"id_type_menu", dbLong, 4, 1},
             {"day", dbLong, 4, 1},
         }},
        // 14
        {"AVTZAK_POINT",
         {
             {"IDAP", dbLong, 4, 17},
             {"IDAvt", dbLong, 4, 1},
             {"id_type_eating", dbLong, 4, 1},
             {"kol", dbLong, 4, 1},
         }},
        // 15
        {"AVTZAK1",
         {
             {"IDAv", dbLong, 4, 17},
             {"id_storge", dbLong, 4, 1},
             {"id_type_menu", dbLong, 4, 1},
             {"day", dbLong, 4, 1},
             {"id_type_eating", dbLong, 4, 1},
             {"kol", dbLong, 4, 1},
         }},
        // 16
        {"VREM_TAB",
         {
             {"IDVR", dbLong, 4, 17},
             {"id_product", dbLong, 4, 1},
             {"id_ed_izmer", dbLong, 4, 1},
             {"quantity", dbSingle, 4, 1},
             {"idss", dbLong, 4, 1},
         }},
        // 17
        {"ZAKAZ",
         {
             {"IDZ", dbLong, 4, 17},
             {"id_type_menu", dbLong, 4, 1},
             {"id_day", dbLong, 4, 1},
             {"id_orders", dbLong, 4, 1},
         }},
        // 18
        {"CARD_VITAMIN",
         {
             {"IDcv", dbLong, 4, 17},
             {"id_vitamin", dbLong, 4, 1},
             {"id_card_recipes", dbLong, 4, 1},
             {"kol", dbSingle, 4, 1},
             {"kolpr", dbSingle, 4, 1},
         }},
        // 19
        {"FNORMS_VIT",
         {
             {"idfv", dbLong, 4, 17},
             {"kol", dbSingle, 4, 1},
             {"id_vitamin", dbLong, 4, 1},
             {"idf", dbLong, 4, 1},
         }},
        // 20
        {"RECEPTUR",
         {
             {"ID", dbLong, 4, 17},
             {"namev", dbText, 255, 2},
             {"namesh", dbText, 100, 2},
         }},
        // 21
        {"ROOM",
         {
             {"idRoom", dbLong, 4, 17},
             {"Name", dbText, 255, 2},
         }},
        // 22
        {"ROOM_JUR",
         {
             {"IDRJ", dbLong, 4, 17},
             {"idRoom", dbLong, 4, 1},
             {"idObor", dbLong, 4, 1},
             {"Prim", dbMemo, 0, 0},
         }},
        // 23
        {"OBORUDOV",
         {
             {"idObor", dbLong, 4, 17},
             {"Naim", dbText, 255, 2},
             {"Marka", dbText, 255, 2},
         }},
        // 24
        {"VREMNABVED",
         {
             {"idvremved", dbLong, 4, 17},
             {"tt", dbLong, 4, 1},
             {"ename", dbText, 255, 2},
             {"koef", dbLong, 4, 1},
             {"fat", dbSingle, 4, 1},
             {"protein", dbSingle, 4, 1},
             {"carbohyd", dbSingle, 4, 1},
             {"calories", dbSingle, 4, 1},
             {"id", dbLong, 4, 1},
             {"pname", dbMemo, 0, 2},
             {"shname", dbText, 255, 2},
             {"quantity", dbLong, 4, 1},
             {"nettto", dbSingle, 4, 1},
             {"ddate", dbDate, 4, 1},
         }},
        // 25
        {"SEZON",
         {
             {"idSEZ", dbLong, 4, 17},
             {"id_PRODUCT", dbLong, 4, 1},
             {"DAY_N", dbLong, 4, 1},
             {"MES_N", dbLong, 4, 1},
             {"DAY_O", dbLong, 4, 1},
             {"MES_O", dbLong, 4, 1},
             {"PROZ", dbSingle, 4, 1},
         }},
        // 26
        {"SOBBLUD",
         {
             {"idSO", dbLong, 4, 17},
             {"id_type_eating", dbLong, 4, 1},
             {"id_eating", dbLong, 4, 1},
             {"objemMin", dbSingle, 4, 1},
             {"objemMax", dbSingle, 4, 1},
         }},
        // 27
        {"VREM_OS",
         {
             {"IDosvrem", dbLong, 4, 17},
             {"pid", dbLong, 4, 1},
             {"idss", dbLong, 4, 1},
             {"pname", dbText, 255, 2},
             {"osted", dbSingle, 4, 1},
             {"bolll", dbBoolean, 1, 1},
             {"koef", dbLong, 4, 1},
         }},
        // 28
        {"VREM_TAB_KOL",
         {
             {"IDtk", dbLong, 4, 17},
             {"pid", dbLong, 4, 1},
             {"pname", dbText, 255, 2},
             {"kol", dbSingle, 4, 1},
             {"koef", dbLong, 4, 1},
             {"eid", dbLong, 4, 1},
         }},
        // 29
        {"RASPS_CALL",
         {
             {"IDRC", dbLong, 4, 17},
             {"id_eating", dbLong, 4, 1},
             {"status", dbBoolean, 1, 1},
             {"proz1", dbLong, 4, 1},
             {"proz2", dbLong, 4, 1},
         }},
        // 30
        {"VREMTABLANALIZCALL",
         {
             {"IDvrem", dbLong, 4, 17},
             {"eid", dbLong, 4, 1},
             {"plano", dbSingle, 4, 1},
             {"dname", dbText, 255, 2},
             {"did", dbLong, 4, 1},
             {"tid", dbLong, 4, 1},
         }},
        // 31
        {"NORMS_POINT",
         {
             {"IDNP", dbLong, 4, 17},
             {"id_norms", dbLong, 4, 1},
             {"id_eating", dbLong, 4, 1},
             {"kol", dbSingle, 4, 1},
         }},
        // 32
        {"PM_PRINT",
         {
             {"IDPMP", dbLong, 4, 17},
             {"id", dbLong, 4, 1},
             {"pname", dbMemo, 0, 2},
             {"ename", dbText, 255, 2},
             {"nettto", dbSingle, 4, 1},
             {"bruttto", dbSingle, 4, 1},
         }},
        // 33
        {"VREMAUTOZ",
         {
             {"IDVAZ", dbLong, 4, 17},
             {"id", dbLong, 4, 1},
             {"kol1", dbSingle, 4, 1},
             {"tid", dbLong, 4, 1},
             {"id_card_recipes", dbLong, 4, 1},
             {"koltip", dbLong, 4, 1},
             {"rule_okr", dbLong, 4, 1},
         }},
        // 34
        {"VREMANPROD",
         {
             {"IDVAPB", dbLong, 4, 17},
             {"pid", dbLong, 4, 1},
             {"pname", dbMemo, 0, 2},
             {"did", dbLong, 4, 1},
             {"cid", dbLong, 4, 1},
             {"cidpr", dbLong, 4, 1},
         }},
        // 35
        {"SORT",
         {
             {"ID", dbLong, 4, 17},
             {"id_card", dbLong, 4, 1},
             {"ide", dbLong, 4, 1},
             {"sort", dbLong, 4, 1},
         }},
        // 36
        {"UCHZHIR",
         {
             {"IDuchzh", dbLong, 4, 17},
             {"id_zhir", dbLong, 4, 1},
             {"id_zhar", dbLong, 4, 1},
             {"id_product", dbLong, 4, 1},
             {"id_sotrud", dbLong, 4, 1},
             {"isCard", dbBoolean, 1, 1},
             {"dnach", dbDate, 4, 1},
             {"dcon", dbDate, 4, 1},
             {"ocnach", dbMemo, 0, 2},
             {"ockon", dbMemo, 0, 2},
             {"ostzhir", dbDouble, 4, 1},
             {"utzhir", dbDouble, 4, 1},
         }},
        // 37
        {"VIDZHIR",
         {
             {"IDzhir", dbLong, 4, 17},
             {"naim", dbMemo, 0, 2},
         }},
        // 38
        {"TIPZHAR",
         {
             {"IDzhar", dbLong, 4, 17},
             {"naim", dbMemo, 0, 2},
         }},
    };
    // Handed out by reference, so a lookup copies none of the 38 layouts. A reference to a single
    // entry stays valid too, since the list is constant and outlives the call; DefineExtraTables
    // relies on this.
    return tables;
}

}  // namespace

// One entry for each field of RECEPTUR, in the order of its layout: the first stands for the key
// ID, the second for namev and the third for namesh, which share the same word. The list is
// matched to that table by nothing but order and length, so a field added to RECEPTUR, or moved
// within it, needs the same change here. With three fields there must be three entries, including
// the one for the key, or the words would slide to the wrong fields.
QStringList DefineCollectionDefaults() {
    return {QString(), QStringLiteral("Сборник"), QStringLiteral("Сборник")};
}

// Every part set here is assigned anew, never appended to, so one definition can be reused for
// table after table in a loop. Only the primary key is described: fields that carry another
// table's key name, such as IDM in MENUTR_POINT, get no index and no relation from this function.
void DefineExtraTables(int n, TableDefinition& definition) {
    // Numbers start at 1, so 0 and negative numbers are turned away along with those past the end,
    // and the definition keeps whatever it held before. The caller gets no sign of this, so after
    // reusing a definition it would still see the previous table. The lookup below does no bounds
    // check of its own, which means kExtraTableCount must not exceed the number of entries in the
    // list; a table added at the end is reachable only once the constant covers it.
    if (n < 1 || n > kExtraTableCount) {
        return;
    }
    // Turns the number, counted from 1, into a position counted from 0: n = 1 reads position 0,
    // STORAGES, and n = 29 reads position 28, RASPS_CALL, the table that the energy distribution
    // is written to.
    const TableLayout& table = ExtraTables()[n - 1];
    definition.DefTableName = QString::fromUtf8(table.name);
    // Has to come before the index is described, because the key's name is taken from this list
    // further down. With the old fields still in place, a reused definition would get the key of
    // the table before it.
    definition.DefFields = table.Fields();
    // Table 20 is RECEPTUR. For the other numbers an empty list is assigned rather than the member
    // being left alone: a definition that was just used for table 20 would otherwise carry its
    // three defaults into table 21, ROOM, which has two fields. DefineBaseTable leaves this member
    // untouched, so a definition that goes from here to there keeps what was set on this line.
    definition.DefFieldDefaults = n == 20 ? DefineCollectionDefaults() : QStringList();
    // The index names and the index fields are parallel lists with one entry each, so the name
    // here belongs to the field text set next. A second index would need an entry in both, at the
    // same position.
    definition.DefIndexNames = QStringList{QStringLiteral("PrimaryKey")};
    // The plus sign is DAO's mark for ascending order in front of an indexed field. Table 1 gives
    // "+IDSS" and table 6 gives "+IDTM". Taking the front field needs a list that is not empty,
    // which holds because each layout has at least two fields; the key is always this single
    // field, never a combination.
    definition.DefIndexFields = QStringList{u'+' + definition.DefFields.front().name};
}
