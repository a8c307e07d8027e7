#pragma once

#include <QString>

class QLineEdit;

// Keeps a text box within the length its field can hold, without ever cutting a text: typing
// or pasting past the length is refused whole and told by the field's name; a longer text the
// program puts in (a value stored before) shows whole and may be shortened, never lengthened,
// so that a save writes it back as it stands. `length` <= 0 leaves the box unbounded: the
// box's own limit, which cuts, is lifted in any case.
void LimitTextLength(QLineEdit* edit, int length, const QString& fieldName);

// "Поле "<field>" вмещает не больше <length> символов, а введенный текст длиннее: <typed>
// символов. Текст не принят."
QString TooLongTextMessage(const QString& fieldName, int length, qsizetype typed);
