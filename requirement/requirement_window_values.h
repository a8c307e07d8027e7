#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "platform/jet/database.h"

// Values a requirement window shows or hands on, apart from its widgets.

// The caption: `modeCaption`, " № 12 от 15.01.2024" of the day menu (nothing when it is not
// there), then " (", the working copy's number and ")"; every "*" removed. Errors are thrown.
QString RequirementCaption(jet::Database& database, const QString& modeCaption,
                           std::int32_t dayMenuId, std::int32_t copyId);

// The tooltip of the sum box: what the sum is, then, once it is computed, the prices it is
// reckoned at and the products it leaves out for want of a price.
QString RequirementSumTip(const QString& basis = {}, const QStringList& unpriced = {});

// The sum a save stores, read from the sum box: the whole text a number within the range of a
// price, "," or "." as the decimal point. Nothing for anything else (letters, a sign, a number
// past that range), which the save refuses.
std::optional<double> SumFromText(const QString& text);

// Twips added to the grid's columns on a wide window: 0 below 15000 twips, then 400 and one
// more for each further full 39 twips.
double ExtraColumnWidth(double windowWidthTwips);

// Whether a stored requirement is approved; one that is not stored counts as not approved.
// Errors are thrown.
bool RequirementApproved(jet::Database& database, std::int32_t requirementId);
