#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"
#include "store/document_layouts.h"

struct HeaderFieldValue;

// What a norm's group combo holds besides its text, and the editor state its save reads.
struct NormGroupState {
    bool groupSelected = false;          // an item of the group combo is selected (not only typed)
    QStringList groupNames;              // the combo's items
    int groupIndex = -1;                 // the item of the norm's stored group, -1 unknown
    std::int32_t currentDocumentId = 0;  // 0 while the norm was never stored
    bool copyPending = false;            // a copy whose rows are not confirmed yet
};

enum class NormStepsOutcome {
    Proceed,      // the header may be written
    Refused,      // told the user why; nothing may be written
    CloseEditor,  // the user cancelled a rename: close the editor without saving
};

// What the editor must show after the steps: the group list, its selection and the norm.
struct NormStepsResult {
    NormStepsOutcome outcome = NormStepsOutcome::Refused;
    QStringList groupNames;
    int selectedGroup = -1;  // the item to select, -1 to leave the selection
    int groupIndex = -1;
    QString normText;
    int focusField = -1;
};

// The number a norm's text stands for: read from its start, a comma taken as the decimal point;
// 0 when it does not start with a number.
double NormValue(const QString& text);

// Keeps a norm's group name and group norm alike in every row of its group (of its type of
// eaters), asking what a changed name or norm is meant to change, and refuses a product
// already in the norms of that type of eaters. Writes into the caller's open transaction.
NormStepsResult RunNormGroupSteps(jet::Database& database, const StoreDocumentLayout& layout,
                                  std::int32_t documentId,
                                  const std::vector<HeaderFieldValue>& fields,
                                  const NormGroupState& state);
