#pragma once

// What the hand-written sides of the menu-requirement printouts read for any day of a file: the
// day menu and requirement asked for, the latest counting lots' prices before the day (read with
// plain SQLite statements) and the signatories' short names.

#include <sqlite3.h>

#include <QString>
#include <map>
#include <string>

// The day menu and stored requirement printed, and the store whose lot prices cost it (0: every
// store).
struct HandFormRequest {
    int dayMenuId = 1;
    int requirementId = 1;
    int storeId = 0;
};

// `sql` written for the first day menu and requirement of a file, made to read those asked
// for: "id_day_menu=1", "idm=1", "where id=1" and the STORE mark of the lots' store.
std::string RequestIds(const HandFormRequest& q, std::string sql);

// By type of eaters: what one eater's stored quantities of the requirement cost at the prices
// (per gram) of the latest lots before `date` (a day number); types without a priced product
// are left out.
std::map<int, double> HandEaterCosts(sqlite3* handle, const HandFormRequest& q, double date);

// By product: the price in the product's own unit of its latest lot before `date`.
std::map<int, double> HandProductPrices(sqlite3* handle, const HandFormRequest& q, double date);

// "Иванова М.П.": the surname with the initials there are; empty without a surname.
QString HandShortName(const QString& surname, const QString& name, const QString& patronymic);
