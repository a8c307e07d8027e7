#include "platform/jet/value_decimal.h"

#include <charconv>
#include <cmath>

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

double PowerOfTen(int places) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return kPowers[places];
}

std::optional<double> ScaledWhole(double value, int places) {
    if (places < 0 || places > 15) {
        return std::nullopt;
    }
    // The scaled product lies within 1.5 units in its last place of the scaled shortest
    // digits (half a unit from the digits to the double, one from the product); below 2^40
    // that is under 4e-4, so a fraction farther than 1e-3 from a half rounds the same.
    const double scaled = value * PowerOfTen(places);
    const double magnitude = std::fabs(scaled);
    if (!(magnitude < 1099511627776.0)) {  // 2^40; also refuses NaN
        return std::nullopt;
    }
    const double fraction = magnitude - std::floor(magnitude);
    if (std::fabs(fraction - 0.5) <= 1e-3) {
        return std::nullopt;
    }
    return std::round(scaled);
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
