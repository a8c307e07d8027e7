#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/jet/database.h"
#include "platform/jet/value.h"

// The HACCP documents: word-processor documents made from the shipped templates of
// "Шаблоны/Шаблоны ХАССП" with the institution's name, its head and the date filled in, saved
// under a free name in "Документы" and opened with the desktop's word processor.
namespace services {

// The button of each document, and the one that makes them all.
struct HaccpButton {
    int index;
    const char* caption;
};
// In tab order: row by row of the window's three columns.
const std::vector<HaccpButton>& HaccpButtons();
inline constexpr int kHaccpEquipmentIndex = 5;
inline constexpr int kHaccpAllIndex = 8;
// The templates' base names of a button, in order; empty for the equipment list.
QStringList HaccpTemplates(int index);
// The action log's line of a button; empty for the equipment list.
QString HaccpLogText(int index);

// "И.О.Фамилия": each part left out when Null or blank.
QString HeadInitials(const jet::Value& givenName, const jet::Value& patronymic,
                     const jet::Value& surname);
// A line break stored as CR LF becomes one paragraph break.
QString УбратьКвадратики(const QString& s);

// Marker, value: <ДОО>, <ФИОЗавДОО>, <ДатаТек> (dd.MM.yyyy).
using HaccpMarkers = std::vector<std::pair<QString, QString>>;
// From the INF row; nothing when it has no row.
std::optional<HaccpMarkers> ReadHaccpMarkers(jet::Database& database, const QDate& today);

// "<base>.docx", else "<base> (n).docx" for the first n = 1, 2, … no file has, in `folder`.
QString FreeDocumentPath(const QString& folder, const QString& baseName);

// Runs a button's command (not the equipment list): every document told as it is made, the
// status panel kept, each saved document opened. Stops at the first document that cannot be
// filled or saved.
void MakeHaccpDocuments(jet::Database& database, int index, const QDate& today);

}  // namespace services
