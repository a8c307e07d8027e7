#include "platform/jet/value_decimal.h"

#include <charconv>

namespace jet::detail {

DecimalDigits ShortestDigits(double value) {
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    DecimalDigits out;
    const char* p = buffer;
    if (*p == '-') {
        out.negative = true;
        ++p;
    }
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.') {
            out.digits += *p;
        }
    }
    if (p < result.ptr) {
        std::from_chars(p[1] == '+' ? p + 2 : p + 1, result.ptr, out.exponent);
    }
    return out;
}

std::string RoundedMultiple(const DecimalDigits& value, int digits, HalfRounding rounding) {
    const std::string& all = value.digits;
    if (all == "0") {
        return {};
    }
    // Digits kept: those down to the 10^-digits place.
    long kept = static_cast<long>(value.exponent) + 1 + digits;
    if (kept >= static_cast<long>(all.size())) {
        return all + std::string(kept - all.size(), '0');
    }
    if (kept < 0) {
        return {};
    }
    std::string mantissa = all.substr(0, kept);
    char first = all[kept];
    bool restNonZero = all.find_first_not_of('0', kept + 1) != std::string::npos;
    bool up = first > '5' || (first == '5' && restNonZero);
    if (first == '5' && !restNonZero) {
        up = rounding == HalfRounding::AwayFromZero ||
             (!mantissa.empty() && (mantissa.back() - '0') % 2 == 1);
    }
    if (up) {
        int i = static_cast<int>(mantissa.size()) - 1;
        while (i >= 0 && mantissa[i] == '9') {
            mantissa[i--] = '0';
        }
        if (i < 0) {
            mantissa.insert(mantissa.begin(), '1');
        } else {
            ++mantissa[i];
        }
    }
    std::size_t firstNonZero = mantissa.find_first_not_of('0');
    return firstNonZero == std::string::npos ? std::string() : mantissa.substr(firstNonZero);
}

}  // namespace jet::detail
