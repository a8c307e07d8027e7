/*
 * Holds the fields that upgrades add to existing tables and hands out one item at a time as a
 * TableDefinition. UpgradeSchemaFields counts through the items, and ItemUpgrade calls
 * DefineUpgradeItem for each, then adds the fields the table lacks in the order listed here.
 * ItemUpgrade also picks special fills and renames by item number, so the list and that class must
 * be changed together. Several items may extend one table, and a later one sees the fields an
 * earlier one added.
 */
#include "db/upgrade_items.h"

using namespace jet;

namespace {

struct UpgradeField {
    // Compared with the table's fields without regard to letter case, and skipped if present: once
    // item 2 has added procNe, item 11 adds only P_NDS. In items 6 and 10 this is the name the
    // older field moves to: quantity becomes quantity1, and the type and size given here go to a
    // new quantity.
    const char* name;
    int type;
    int size;
    // Written as text and converted by the field's type: "1" becomes yes in a dbBoolean field, the
    // number 1 in a dbLong field and stays text in a dbText field. The "1" of NewSanpin is not
    // used, as ItemUpgrade derives that value from sanPin.
    const char* firstValue;  // "" for none
};

struct UpgradeItem {
    // Has to exist in the database: the upgrade stops with a message at the first item whose table
    // is missing.
    const char* table;
    // Chooses how rows already there are filled. With true, FillFirstValue writes the first
    // values; with false they are ignored and FillItem applies the fills coded for the item or
    // field.
    bool hasFirstValues;
    // Order counts where a fill reads another field of the same item. In item 8 sanPin stands
    // before NewSanpin: a table lacking both gets sanPin as no, and NewSanpin then becomes 0. For
    // the same reason ImP precedes ImPP in item 7 and nomerNakl precedes nomerNaklText in item 27.
    std::vector<UpgradeField> fields;
};

const std::vector<UpgradeItem>& UpgradeItems() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Entry n - 1 is item n; an item put in the middle would shift the later ones away from
    // the numbers ItemUpgrade tests, such as 15 for qv or 22 for id_receptur.
    static const std::vector<UpgradeItem> items = {
        // 1
        {"PRODUCTS",
         false,
         {
             {"schif", dbText, 100, ""},
             {"plpris", dbSingle, 4, ""},
             {"trueVit", dbBoolean, 1, ""},
             {"trueLak", dbBoolean, 1, ""},
         }},
        // 2
        {"PRODUCTS",
         false,
         {
             {"rule_okr", dbLong, 4, ""},
             {"procNe", dbSingle, 4, ""},
         }},
        // 3
        {"STORAGE",
         true,
         {
             {"IDSS", dbLong, 4, "1"},
             {"sum_NDS", dbSingle, 4, "0"},
             {"OrgOc", dbMemo, 0, ""},
             {"tempHr", dbSingle, 4, "0"},
             {"rdtime", dbDate, 4, ""},
             {"date_izg", dbDate, 4, ""},
             {"izg", dbText, 255, ""},
             {"nom_sert", dbText, 255, ""},
         }},
        // 4
        {"ORDER_POINT",
         false,
         {
             {"IDSS", dbLong, 4, ""},
         }},
        // 5
        {"CARD_RECIPES",
         false,
         {
             {"cost", dbSingle, 4, ""},
             {"pr_fat", dbSingle, 4, ""},
             {"pr_protein", dbSingle, 4, ""},
             {"pr_carbohyd", dbSingle, 4, ""},
             {"pr_c", dbSingle, 4, ""},
             {"pr_ca", dbSingle, 4, ""},
             {"pr_fe", dbSingle, 4, ""},
             {"pr_call", dbSingle, 4, ""},
             {"pr_b1", dbSingle, 4, ""},
             {"pr_b2", dbSingle, 4, ""},
             {"orgOc", dbText, 255, ""},
             {"numRec", dbText, 50, ""},
             {"fat_vih", dbSingle, 4, ""},
             {"protein_vih", dbSingle, 4, ""},
             {"carbohyd_vih", dbSingle, 4, ""},
             {"calories_vih", dbSingle, 4, ""},
             {"vih", dbLong, 4, ""},
             {"pr_calories", dbSingle, 4, ""},
             {"depthLevel", dbLong, 4, ""},
             {"nacenka", dbSingle, 4, ""},
         }},
        // 6
        {"ORDER_POINT",
         false,
         {
             {"quantity1", dbSingle, 4, ""},
         }},
        // 7
        {"INF",
         false,
         {
             {"wordAll", dbBoolean, 1, ""},   {"allrazd", dbBoolean, 1, ""},
             {"famMat", dbText, 100, ""},     {"ImMat", dbText, 100, ""},
             {"OtchMat", dbText, 100, ""},    {"famB", dbText, 100, ""},
             {"ImB", dbText, 100, ""},        {"OtchB", dbText, 100, ""},
             {"famMS", dbText, 100, ""},      {"ImMS", dbText, 100, ""},
             {"OtchMS", dbText, 100, ""},     {"famK", dbText, 100, ""},
             {"ImK", dbText, 100, ""},        {"OtchK", dbText, 100, ""},
             {"famP", dbText, 100, ""},       {"ImP", dbText, 100, ""},
             {"OtchP", dbText, 100, ""},      {"Sezonnost", dbBoolean, 1, ""},
             {"ImPP", dbText, 100, ""},       {"Galka", dbBoolean, 1, ""},
             {"arhividmenu", dbMemo, 0, ""},  {"struktur", dbText, 255, ""},
             {"okpo", dbText, 255, ""},       {"tupe_dou", dbText, 255, ""},
             {"TKlist", dbBoolean, 1, ""},    {"type_dou_proc", dbLong, 4, ""},
             {"tipAndtip", dbBoolean, 1, ""}, {"INN", dbText, 255, ""},
         }},
        // 8
        {"INF",
         true,
         {
             {"allPrint", dbLong, 4, "1"},
             {"out", dbLong, 4, "1"},
             {"vloj", dbBoolean, 1, "0"},
             {"genVloj", dbBoolean, 1, "0"},
             {"schab", dbLong, 4, "0"},
             {"sanPin", dbBoolean, 1, "0"},
             {"VestSkl", dbBoolean, 1, "1"},
             {"AvtSpis", dbBoolean, 1, "0"},
             {"vidsbornik", dbLong, 4, "-1"},
             {"NewSanpin", dbLong, 4, "1"},
             {"NDS_PR", dbSingle, 4, "0"},
             {"NDS", dbBoolean, 1, "0"},
             {"TaimOut", dbLong, 4, "150"},
             {"nazvSbornik", dbMemo, 0, ""},
             {"DopRekvizit", dbBoolean, 1, "0"},
         }},
        // 9
        {"RECIPES",
         true,
         {
             {"isCard", dbBoolean, 1, "0"},
             {"vih_kol", dbLong, 4, "100"},
             {"brutto2", dbSingle, 4, "0"},
             {"netto2", dbSingle, 4, "0"},
         }},
        // 10
        {"CARD_RECIPES",
         false,
         {
             {"number1", dbText, 10, ""},
         }},
        // 11
        {"PRODUCTS",
         false,
         {
             {"ProcNe", dbLong, 4, ""},
             {"P_NDS", dbSingle, 4, ""},
         }},
        // 12
        {"STORAGE",
         false,
         {
             {"rddate", dbDate, 8, ""},
         }},
        // 13
        {"DAY_MENU",
         true,
         {
             {"nom", dbText, 10, "1"},
             {"filtr", dbLong, 4, "0"},
             {"idd_tm", dbText, 255, ""},
         }},
        // 14
        {"VITAMIN_REPORT",
         false,
         {
             {"PRO", dbBoolean, 1, ""},
         }},
        // 15
        {"VITAMIN_REPORT",
         false,
         {
             {"qv", dbSingle, 4, ""},
         }},
        // 16
        {"EATING",
         false,
         {
             {"TIME", dbDate, 8, ""},
         }},
        // 17
        {"MENUTM",
         false,
         {
             {"IDSkl", dbLong, 4, ""},
         }},
        // 18
        {"MENUTM1",
         false,
         {
             {"IDSkl", dbLong, 4, ""},
         }},
        // 19
        {"TYPE_EATING",
         true,
         {
             {"Pes", dbBoolean, 1, "0"},
             {"Kod", dbText, 10, "1"},
         }},
        // 20
        {"VITAMIN",
         false,
         {
             {"ispCard", dbBoolean, 1, ""},
         }},
        // 21
        {"CARD_VITAMIN",
         false,
         {
             {"kol_vih", dbSingle, 4, ""},
             {"vih", dbLong, 4, ""},
         }},
        // 22
        {"CARD_RECIPES",
         false,
         {
             {"id_receptur", dbLong, 4, ""},
         }},
        // 23
        {"AVTZAK1",
         false,
         {
             {"status", dbBoolean, 1, ""},
         }},
        // 24
        {"VREM_TAB_KOL",
         false,
         {
             {"idss_verm", dbLong, 4, ""},
         }},
        // 25
        {"RECEPTUR",
         false,
         {
             {"OsnSbor", dbBoolean, 1, ""},
         }},
        // 26
        {"TYPE_MENU",
         false,
         {
             {"sumdolpotr", dbSingle, 4, ""},
             {"sezon", dbLong, 4, ""},
             {"allDays", dbBoolean, 1, ""},
             {"countDays", dbLong, 4, ""},
             {"sDay", dbLong, 4, ""},
         }},
        // 27
        {"RECEIPT",
         false,
         {
             {"nomerNakl", dbLong, 4, ""},
             {"nomerNaklText", dbText, 255, ""},
             {"rtime", dbDate, 4, ""},
         }},
        // 28
        {"INF",
         true,
         {
             {"vidsbornikSCH", dbLong, 4, "0"},
             {"NewSanpinSCH", dbLong, 4, "1"},
             {"nazvSbornikSCH", dbMemo, 0, ""},
         }},
        // 29
        {"SOBBLUD",
         false,
         {
             {"status", dbBoolean, 1, ""},
         }},
        // 30
        {"EXPENCE_DOCUM",
         false,
         {
             {"dtime", dbDate, 4, ""},
         }},
        // 31
        {"SPISANIE",
         false,
         {
             {"wtime", dbDate, 4, ""},
         }},
        // 32
        {"MENUTR_POINT",
         true,
         {
             {"kolN", dbDouble, 4, "0"},
             {"kolNv", dbDouble, 4, "0"},
         }},
        // 33
        {"MENUTR_POINT1",
         true,
         {
             {"kolN", dbDouble, 4, "0"},
             {"kolNv", dbDouble, 4, "0"},
         }},
    };
    return items;
}

}  // namespace

void DefineUpgradeItem(int n, TableDefinition& definition) {
    // A number out of range leaves the definition as it came. The vector does not check the index
    // used below, so the list needs at least kUpgradeItemCount entries.
    if (n < 1 || n > kUpgradeItemCount) {
        return;
    }
    const UpgradeItem& item = UpgradeItems()[n - 1];
    definition.DefTableName = QString::fromUtf8(item.table);
    // Fields and first values are replaced, so one definition can be filled again for another
    // item; its index lists are not touched.
    definition.DefFields.clear();
    definition.DefFieldDefaults.clear();
    for (const UpgradeField& field : item.fields) {
        definition.DefFields.push_back(FieldDef{QString::fromUtf8(field.name), field.type,
                                                field.size, DefaultFieldAttributes(field.type)});
        // Empty texts are added too, because ItemUpgrade looks a value up by its field's position:
        // in item 3 the empty text of OrgOc at index 2 keeps the "0" of tempHr at index 3. Without
        // first values the list stays empty, which sends ItemUpgrade to FillItem.
        if (item.hasFirstValues) {
            definition.DefFieldDefaults << QString::fromUtf8(field.firstValue);
        }
    }
}
