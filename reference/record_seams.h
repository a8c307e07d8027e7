#pragma once

#include <QDate>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/jet/database.h"

class QDialog;
class QWidget;

// Windows and routines of other parts of the program that the record commands of the
// reference window open or run. Each part fills its slot at start-up; an empty slot ends the
// step that needs it: nothing that depends on it is written and no text claims success.
struct RecordSeams {
    // The parameter dialog frmInput, made unshown for the dialog kind in RefKind; the caller
    // finishes it through its named controls, runs it and deletes it.
    std::function<QDialog*(QWidget* parent)> MakeInputDialog;
    // The store document editor frmPFSch, modal, on document CurrentDocumentId of mode RefKind
    // (0: a new document); DialogConfirmed is -1 afterwards when it saved.
    std::function<void(QWidget* parent)> ShowDocumentEditor;
    // The modal FrmDayMenu: the (type of menu, plan day) pairs chosen with OK (empty: none
    // ticked); nothing when it was left.
    std::function<std::optional<std::vector<std::pair<std::int32_t, std::int32_t>>>(
        QWidget* parent)>
        ShowDayMenuDialog;
    // The stored menu-requirement into the working copy; true when loaded.
    std::function<bool(jet::Database& database, std::int32_t requirementId)> LoadMenuRequirement;
    // A new working copy of the menu-requirement of the day menu; true when computed.
    std::function<bool(jet::Database& database, std::int32_t dayMenuId)> CalcMenuRequirement;
    // The lots' consumption by the approved menu-requirements recalculated from `from` on; true
    // when every one was re-run or there was none.
    std::function<bool(jet::Database& database, const QDate& from)> RecalcBatchConsumption;
};

RecordSeams& ReferenceRecordSeams();
