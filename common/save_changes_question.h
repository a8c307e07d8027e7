#pragma once

#include <QStringList>

#include "common/message_box.h"

class QWidget;

// What an editor holding unsaved changes asks before it closes: Yes saves, No drops the
// changes, Cancel keeps the editor open. While an `UnsavableChanges` scope is open nothing is
// asked: the answer is No and the editor's title is kept for the scope to tell.
ui::Answer AskToSaveChanges(const QWidget& editor);

// While the program leaves a database file that was deleted or moved while open for the copy
// saved from it, the editors it closes cannot save into the vanished file: their changes are
// dropped without the question, and the titles of the editors that held them are kept here
// so the user is told which changes to enter again.
class UnsavableChanges {
public:
    UnsavableChanges();
    ~UnsavableChanges();
    UnsavableChanges(const UnsavableChanges&) = delete;
    UnsavableChanges& operator=(const UnsavableChanges&) = delete;

    const QStringList& droppedIn() const { return droppedIn_; }

private:
    friend ui::Answer AskToSaveChanges(const QWidget& editor);
    QStringList droppedIn_;
};
