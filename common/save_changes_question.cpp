/*
 * Answers whether an editor's changes are to be saved: asks the user, unless an UnsavableChanges
 * object is alive, when the changes are dropped unasked and the editor's caption is noted in that
 * object.
 */
#include "common/save_changes_question.h"

#include "common/window_caption.h"

namespace {

UnsavableChanges* openScope = nullptr;

}  // namespace

UnsavableChanges::UnsavableChanges() {
    openScope = this;
}

UnsavableChanges::~UnsavableChanges() {
    openScope = nullptr;
}

ui::Answer AskToSaveChanges(const QWidget& editor) {
    if (openScope != nullptr) {
        const QString title = CaptionWithoutMark(editor);
        // Two editors with the same caption leave one entry.
        if (!openScope->droppedIn_.contains(title)) {
            openScope->droppedIn_.append(title);
        }
        return ui::Answer::No;
    }
    return ui::MsgBox(QStringLiteral("Сохранить изменения?"), ui::Icon::Warning,
                      ui::Buttons::YesNoCancel);
}
