#pragma once

#include <QDate>
#include <array>

// The parameters of the export to the accounting system, kept in the settings (section
// Settings): the period (PeriodS, PeriodPo as dd.MM.yyyy) and the kinds of documents
// ("Ch1(0)" … "Ch1(5)": "1" chosen, "0" not).
namespace services {

enum ExportKind {
    kExportReceipts = 0,
    kExportExpenses = 1,
    kExportWriteOffs = 2,
    kExportOrders = 3,
    kExportMenuRequirements = 4,
    kExportBalances = 5,
};
inline constexpr int kExportKindCount = 6;

struct ExportParameters {
    QDate from;
    QDate to;
    std::array<bool, kExportKindCount> kinds{true, true, true, true, true, true};
};

// The stored parameters: today for a date that is absent or unreadable, a kind chosen unless
// stored as "0" (a text that is no number leaves it chosen).
ExportParameters StoredExportParameters(const QDate& today);
void StoreExportParameters(const ExportParameters& parameters);

}  // namespace services
