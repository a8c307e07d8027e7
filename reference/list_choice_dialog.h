#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/choice_lists.h"

class QDialog;
class QWidget;

// The one-list choice of the bulk copies and the record commands, on the parameter dialog
// (reference/record_seams.h). Without a dialog registered nothing is confirmed.
struct ListChoice {
    enum class Outcome { NotConfirmed, NoChoice, Chosen };
    Outcome outcome = Outcome::NotConfirmed;
    std::int32_t id = -1;
};
// Shows `items` (first chosen) in the dialog of `dialogKind`; `wide` makes the list 4200 twips
// wide. RefKind is left at the dialog's kind.
ListChoice ListChoiceDialog(QWidget* parent, const QString& caption, const QString& listCaption,
                            const std::vector<ChoiceListItem>& items, bool wide,
                            int dialogKind = 6);

// The parameter dialog made for RefKind's kind; none when no dialog is registered.
std::unique_ptr<QDialog> MakeInputDialog(QWidget* parent);
