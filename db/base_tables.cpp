#include "db/base_tables.h"

#include "db/table_layout.h"
#include "platform/crypto/password_hash.h"

using namespace jet;

namespace {

// Base tables in their numbered order. Their sizes are the widths the engine reports, since
// the verify pass compares them with the file: a date is 8, a yes/no field 1.
const std::vector<TableLayout>& BaseTables() {
    static const std::vector<TableLayout> tables = {
        // 1
        {"type_meal",
         {
             {"id", dbLong, 4, 17},
             {"tname", dbText, 255, 2},
         }},
        // 2
        {"type_culinary",
         {
             {"id", dbLong, 4, 17},
             {"cname", dbText, 255, 2},
         }},
        // 3
        {"card_recipes",
         {
             {"id", dbLong, 4, 17},
             {"cname", dbText, 255, 2},
             {"id_type_meal", dbLong, 4, 1},
             {"id_type_culinary", dbLong, 4, 1},
             {"description", dbMemo, 0, 2},
             {"fat", dbSingle, 4, 1},
             {"protein", dbSingle, 4, 1},
             {"carbohyd", dbSingle, 4, 1},
             {"calories", dbSingle, 4, 1},
             {"b1", dbSingle, 4, 1},
             {"b2", dbSingle, 4, 1},
             {"c", dbSingle, 4, 1},
             {"ca", dbSingle, 4, 1},
             {"fe", dbSingle, 4, 1},
         }},
        // 4
        {"type_eating",
         {
             {"id", dbLong, 4, 17},
             {"ename", dbText, 255, 2},
             {"shname", dbText, 50, 2},
             {"status", dbBoolean, 1, 1},
             {"id_type_menu", dbLong, 4, 1},
         }},
        // 5
        {"recipes",
         {
             {"id", dbLong, 4, 17},
             {"id_card_recipes", dbLong, 4, 1},
             {"id_product", dbLong, 4, 1},
             {"brutto", dbSingle, 4, 1},
             {"netto", dbSingle, 4, 1},
             {"isComment", dbBoolean, 1, 1},
             {"isVariant", dbBoolean, 1, 1},
             {"id_MainCard", dbLong, 4, 1},
             {"comment", dbText, 255, 2},
         }},
        // 6
        {"output",
         {
             {"id", dbLong, 4, 17},
             {"id_card_recipe", dbLong, 4, 1},
             {"id_type_eating", dbLong, 4, 1},
             {"output1", dbLong, 4, 1},
             {"output2", dbLong, 4, 1},
             {"output3", dbLong, 4, 1},
         }},
        // 7
        {"plan_menu",
         {
             {"id", dbLong, 4, 17},
             {"id_day", dbLong, 4, 1},
             {"id_eating", dbLong, 4, 1},
             {"id_card_recipes", dbLong, 4, 1},
             {"id_type_meal", dbLong, 4, 1},
         }},
        // 8
        {"eating",
         {
             {"id", dbLong, 4, 17},
             {"ename", dbText, 100, 2},
         }},
        // 9
        {"norms",
         {
             {"id", dbLong, 4, 17},
             {"id_type_eating", dbLong, 4, 1},
             {"norm", dbSingle, 4, 1},
             {"id_product", dbLong, 4, 1},
             {"gname", dbText, 255, 2},
         }},
        // 10
        {"quantity_eating",
         {
             {"id", dbLong, 4, 17},
             {"id_day_menu_point", dbLong, 4, 1},
             {"id_type_eating", dbLong, 4, 1},
             {"quantity", dbLong, 4, 1},
         }},
        // 11
        {"product_group",
         {
             {"id", dbLong, 4, 17},
             {"pname", dbText, 255, 2},
         }},
        // 12
        {"day_menu",
         {
             {"id", dbLong, 4, 17},
             {"ddate", dbDate, 8, 1},
             {"status", dbBoolean, 1, 1},
             {"comment", dbMemo, 0, 2},
             {"id_type_menu", dbLong, 4, 1},
         }},
        // 13
        {"products",
         {
             {"id", dbLong, 4, 17},
             {"id_ed_izmer", dbLong, 4, 1},
             {"id_product_group", dbLong, 4, 1},
             {"fat", dbSingle, 4, 1},
             {"protein", dbSingle, 4, 1},
             {"carbohyd", dbSingle, 4, 1},
             {"calories", dbSingle, 4, 1},
             {"time_storage", dbLong, 4, 1},
             {"time_period", dbLong, 4, 1},
         }},
        // 14
        {"vitamin",
         {
             {"id", dbLong, 4, 17},
             {"vname", dbText, 255, 2},
             {"shname", dbText, 10, 2},
         }},
        // 15
        {"vitamin_quantity",
         {
             {"id", dbLong, 4, 17},
             {"id_product", dbLong, 4, 1},
             {"id_vitamin", dbLong, 4, 1},
             {"quantity", dbSingle, 4, 1},
         }},
        // 16
        {"replace",
         {
             {"id", dbLong, 4, 17},
             {"id_product", dbLong, 4, 1},
             {"id_product_replace", dbLong, 4, 1},
             {"pr_weight", dbSingle, 4, 1},
             {"repl_weight", dbSingle, 4, 1},
         }},
        // 17
        {"vitamin_report",
         {
             {"id", dbLong, 4, 17},
             {"id_vitamin", dbLong, 4, 1},
             {"id_cards_recipes", dbLong, 4, 1},
             {"vdate", dbDate, 8, 1},
             {"time1", dbDate, 8, 1},
             {"time2", dbDate, 8, 1},
             {"notes", dbMemo, 0, 2},
             {"quantity_eatings", dbLong, 4, 1},
             {"quantity_vita", dbSingle, 4, 1},
         }},
        // 18
        {"day_menu_point",
         {
             {"id", dbLong, 4, 17},
             {"id_card_recipe", dbLong, 4, 1},
             {"id_day_menu", dbLong, 4, 1},
             {"id_eating", dbLong, 4, 1},
         }},
        // 19
        {"return_on_storage",
         {
             {"id", dbLong, 4, 17},
             {"quantity", dbLong, 4, 1},
             {"id_product", dbLong, 4, 1},
             {"№docum", dbText, 20, 2},
             {"rdate", dbDate, 8, 1},
         }},
        // 20
        {"storage",
         {
             {"id", dbLong, 4, 17},
             {"id_product", dbLong, 4, 1},
             {"quantity", dbSingle, 4, 1},
             {"date_realization", dbDate, 8, 1},
             {"id_receipt", dbLong, 4, 1},
             {"cost", dbSingle, 4, 1},
             {"id_ed_izmer", dbLong, 4, 1},
             {"nds", dbLong, 4, 1},
             {"status", dbBoolean, 1, 1},
         }},
        // 21
        {"order_point",
         {
             {"id", dbLong, 4, 17},
             {"id_product", dbLong, 4, 1},
             {"id_orders", dbLong, 4, 1},
             {"id_ed_izmer", dbLong, 4, 1},
             {"cost", dbSingle, 4, 1},
         }},
        // 22
        {"spisanie_point",
         {
             {"id", dbLong, 4, 17},
             {"id_spisanie", dbLong, 4, 1},
             {"id_storage", dbLong, 4, 1},
             {"quantity", dbSingle, 4, 1},
             {"why", dbText, 255, 2},
         }},
        // 23
        {"expense",
         {
             {"id", dbLong, 4, 17},
             {"id_storage", dbLong, 4, 1},
             {"quantity", dbSingle, 4, 1},
             {"id_expence_docum", dbLong, 4, 1},
             {"id_type_eating", dbLong, 4, 1},
         }},
        // 24
        {"return_point",
         {
             {"id", dbLong, 4, 17},
             {"id_storage", dbLong, 4, 1},
             {"quantity", dbLong, 4, 1},
             {"№docum", dbText, 20, 2},
             {"id_return", dbLong, 4, 1},
             {"weight", dbSingle, 4, 1},
             {"cost", dbSingle, 4, 1},
         }},
        // 25
        {"receipt",
         {
             {"id", dbLong, 4, 17},
             {"№docum", dbText, 20, 2},
             {"id_supplier", dbLong, 4, 1},
             {"rdate", dbDate, 8, 1},
             {"comment", dbMemo, 0, 2},
             {"status", dbBoolean, 1, 1},
         }},
        // 26
        {"spisanie",
         {
             {"id", dbLong, 4, 17},
             {"№docum", dbText, 20, 2},
             {"wdate", dbDate, 8, 1},
             {"status", dbBoolean, 1, 1},
             {"comment", dbMemo, 0, 2},
         }},
        // 27
        {"expence_docum",
         {
             {"id", dbLong, 4, 17},
             {"№docum", dbText, 20, 2},
             {"ddate", dbDate, 8, 1},
             {"status", dbBoolean, 1, 1},
             {"comment", dbMemo, 0, 2},
         }},
        // 28
        {"supplier_return",
         {
             {"id", dbLong, 4, 17},
             {"№docum", dbText, 20, 2},
             {"notes", dbMemo, 0, 2},
             {"sum", dbSingle, 4, 1},
             {"rdate", dbDate, 8, 1},
             {"id_supplier", dbLong, 4, 1},
         }},
        // 29
        {"orders",
         {
             {"id", dbLong, 4, 17},
             {"odate", dbDate, 8, 1},
             {"№docum", dbText, 20, 2},
             {"id_supplier", dbLong, 4, 1},
             {"status", dbBoolean, 1, 1},
             {"status1", dbBoolean, 1, 1},
             {"comment", dbMemo, 0, 2},
         }},
        // 30
        {"supplier",
         {
             {"id", dbLong, 4, 17},
             {"sname", dbText, 255, 2},
             {"phone", dbText, 50, 2},
             {"contact", dbText, 255, 2},
             {"address", dbMemo, 0, 2},
             {"director", dbText, 255, 2},
             {"notes", dbMemo, 0, 2},
         }},
        // 31
        {"ed_izmer",
         {
             {"id", dbLong, 4, 17},
             {"ename", dbText, 50, 2},
             {"koef", dbSingle, 4, 1},
         }},
        // 32
        {"days",
         {
             {"id", dbLong, 4, 17},
             {"dname", dbText, 255, 2},
             {"id_type_menu", dbLong, 4, 1},
         }},
        // 33
        {"INF",
         {
             {"IDLU", dbLong, 4, 17},
             {"Naim", dbMemo, 0, 2},
             {"FamDir", dbText, 100, 2},
             {"ImDir", dbText, 100, 2},
             {"OtchDir", dbText, 100, 2},
             {"REF", dbLong, 4, 1},
             {"appMajor", dbLong, 4, 1},
             {"appMinor", dbLong, 4, 1},
             {"appRevision", dbLong, 4, 1},
             {"AREF", dbBoolean, 1, 1},
             {"ASEC", dbInteger, 2, 1},
             {"norms", dbBoolean, 1, 1},
             {"eatings", dbBoolean, 1, 1},
         }},
        // 34
        {"type_menu",
         {
             {"id", dbLong, 4, 17},
             {"tname", dbText, 255, 2},
             {"status", dbLong, 4, 1},
         }},
        // 35
        {"USERS",
         {
             {"IDU", dbLong, 4, 17},
             {"NAIM", dbText, 50, 2},
             {"ROLE", dbByte, 1, 1},
             {"PSSW", dbText, crypto::kPasswordHashLength, 2},
             {"MEMO", dbMemo, 0, 2},
         }},
    };
    return tables;
}

}  // namespace

void DefineBaseTable(int n, TableDefinition& definition) {
    if (n < 1 || n > kBaseTableCount) {
        return;
    }
    const TableLayout& table = BaseTables()[n - 1];
    definition.DefTableName = QString::fromUtf8(table.name);
    definition.DefFields = table.Fields();
    if (definition.DefTableName == QStringLiteral("INF")) {
        definition.DefIndexNames = QStringList{QStringLiteral(" ")};
        definition.DefIndexFields = QStringList{QStringLiteral(" ")};
    } else {
        definition.DefIndexNames = QStringList{QStringLiteral("PrimaryKey")};
        definition.DefIndexFields = QStringList{u'+' + definition.DefFields.front().name};
    }
}
