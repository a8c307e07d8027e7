#pragma once

#include <string>

// Texts of values as the bytes SQLite holds, for the functions list queries call row by row.
namespace jet {

// DateText of a serial that is a whole day of the years 1 to 9999, as 10 ASCII bytes at
// `out`; false for any other serial.
bool WholeDayText(double serial, char* out);
// NumberToText of a finite number, as ASCII bytes.
std::string FiniteNumberText(double value);

}  // namespace jet
