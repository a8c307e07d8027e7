#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/choice_lists.h"

// The questions the main menu's reports and the costing card ask before they print, answered by
// the report parameter dialog that the program shell installs. An empty answer is a cancel: nothing is
// printed.

struct PeriodAnswer {
    QDate start;
    QDate end;
};

// A turnover statement: the period, the store (0 for all) and what the columns show.
struct StatementAnswer {
    QDate start;
    QDate end;
    std::int32_t storeId = 0;
    bool sums = false;
    bool quantities = false;
};

// A period of one store and one product (0 for all products).
struct StoreProductAnswer {
    QDate start;
    QDate end;
    std::int32_t storeId = 0;
    std::int32_t productId = 0;
};

struct StoreDateAnswer {
    std::int32_t storeId = 0;
    QDate date;
};

// The prices a costing card counts with: the latest approved lot on or before the date (of one
// store, or of every store for 0), or the plan prices of the products.
struct CostingCardAnswer {
    QDate date;
    std::int32_t storeId = 0;
    bool lotPrices = false;
};

struct ReportQuestions {
    // The caption of the report that asks, for the dialog's title; empty outside a report.
    QString caption;
    std::function<std::optional<StatementAnswer>()> askStatement;
    std::function<std::optional<PeriodAnswer>()> askPeriod;
    std::function<std::optional<StoreProductAnswer>()> askStoreProduct;
    std::function<std::optional<StoreDateAnswer>()> askStoreDate;
    std::function<std::optional<CostingCardAnswer>()> askCostingCard;
    // One of `items` under the window caption `caption`.
    std::function<std::optional<std::int32_t>(const QString& caption,
                                              const std::vector<ChoiceListItem>& items)>
        askChoice;
};

ReportQuestions& ReportDialogs();
