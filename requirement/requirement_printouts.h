#pragma once

#include <cstdint>
#include <functional>

#include "platform/jet/database.h"

class QWidget;

// The requirement a window prints: what its print commands hand to every printout.
struct RequirementPrintTarget {
    std::int32_t dayMenuId = 0;     // the day menu whose requirement the window shows
    std::int32_t requirementId = 0; // the stored requirement (menutr.idm); 0 while never stored
    std::int32_t workingCopyId = 0; // the window's working copy (idm1)
    std::int32_t storeId = 0;       // the store the window shows balances of; 0 for all stores
};

// The printouts of the menu-requirement window. The window dispatches its print commands to
// these slots; each printing part fills its own at start-up. An empty slot prints nothing.
struct RequirementPrintouts {
    // The menu-requirement in the products layout ("Меню-требование №299-мех", template code 0).
    std::function<void(jet::Database&, QWidget* parent, const RequirementPrintTarget&, bool printBrut)>
        PrintMenuReqProducts;
    // The menu for the cook; `notMsg` keeps the success message back.
    std::function<void(jet::Database&, QWidget* parent, const RequirementPrintTarget&, bool notMsg,
                       bool printBrut)>
        PrintMenuReqCook;
    // The menu-requirement in the new template ("Меню-требование №299", template code 1).
    std::function<void(jet::Database&, QWidget* parent, const RequirementPrintTarget&, bool notMsg,
                       bool printBrut)>
        PrintMenuReqNewTemplate;
    // The official form 0504202 (template code 2).
    std::function<void(jet::Database&, QWidget* parent, const RequirementPrintTarget&, bool notMsg,
                       bool printBrut)>
        PrintMenuReqOkud;
    // The day menu by form N 3-ОПит, in gross quantities when `brutto`.
    std::function<void(jet::Database&, QWidget* parent, const RequirementPrintTarget&, bool brutto)>
        PrintMenuFormOpit;
    // The requirement for the issue of products.
    std::function<void(jet::Database&, QWidget* parent, const RequirementPrintTarget&, bool first,
                       bool option)>
        PrintIssueRequirement;
    // The day menu, with dish costs when `withCosts`; MenuPrintWithoutCalculation says whether
    // the calculation is printed.
    std::function<void(jet::Database&, QWidget* parent, const RequirementPrintTarget&, bool withCosts,
                       bool option)>
        PrintDayMenuSheet;
};

RequirementPrintouts& RequirementPrintSlots();
