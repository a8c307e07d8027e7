#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The output typed into the dish picker: checked when the user leaves the box, applied by
// "Изменить".

enum class OutputTextVerdict {
    Accepted,
    Negative,  // "Вы ввели отрицательное значение! Измените значение."; the text stays
    NotANumber,  // "Введите целое число. Здесь можно вводить только цифры!"; the text becomes "0"
};

struct OutputTextCheck {
    OutputTextVerdict verdict = OutputTextVerdict::Accepted;
    // The text the box keeps: points turned into commas, or "0" after NotANumber.
    QString text;
};

// A text is accepted when it starts with a number that is not negative (150,5 and 12 г
// pass), or when the whole text is the number 0.
OutputTextCheck CheckOutputText(const QString& text);

// The whole number of grams the text stands for, halves rounded to the even neighbour
// (150,5 gives 150, 151,5 gives 152); none when the text is not a number.
std::optional<std::int32_t> OutputToApply(const QString& text);
