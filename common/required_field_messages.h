#pragma once

#include <QString>

#include "common/message_box.h"

// What a card or document says of a required field left empty, the field named by its caption.
inline QString BlankFieldMessage(const QString& caption) {
    return QStringLiteral("Необходимо обязательно заполнить поле ") + ui::Quoted(caption) +
           QStringLiteral(".");
}

// What it says of a value its field cannot hold.
inline QString WrongValueMessage(const QString& value, const QString& caption) {
    return QStringLiteral("Значение ") + ui::Quoted(ui::Echoed(value)) + QStringLiteral(" поля ") +
           ui::Quoted(caption) + QStringLiteral(" не корректно. Измените введенное значение.");
}

// What a field says as it is left, the field named before the message of its own:
// "Поле "Количество": Вы ввели отрицательное значение!"
inline QString LeftFieldMessage(const QString& caption, const QString& message) {
    return QStringLiteral("Поле ") + ui::Quoted(caption) + QStringLiteral(": ") + message;
}

// What it says of a required list with no row chosen.
inline QString UnchosenListMessage(const QString& caption) {
    return QStringLiteral("Необходимо обязательно выбрать строку в списке ") + ui::Quoted(caption) +
           QStringLiteral(".");
}

// What it says of a value that must be unique and stands in another row already; the caller
// adds what the user is to do about it.
inline QString TakenValueMessage(const QString& value, const QString& caption) {
    return QStringLiteral("Значение ") + ui::Quoted(ui::Echoed(value)) + QStringLiteral(" поля ") +
           ui::Quoted(caption) + QStringLiteral(" уже имеется в другой строке справочника. ");
}
