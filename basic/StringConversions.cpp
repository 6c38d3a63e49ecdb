/*
 * Converts between numbers and text without depending on the process locale. Parsing reads an
 * integer digit by digit and hands a float to strtod in a cached "C" locale. Printing a float
 * first reduces its magnitude to six rounded digits and a decimal exponent, then lays them out in
 * positional or exponent form; the sign is put back last.
 */
#include "basic/StringConversions.h"

#include <locale.h>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <new>

namespace vexil::strings {
namespace {

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

// The six most significant decimal digits of |value| rounded to nearest, and the exponent e
// with |value| = 0.digits x 10^e.
struct SixDigits {
    char digits[6];
    int exponent;
};

// Takes a finite, non-negative value. 1234567 prints as "1.23457e+06", which gives digits 123457
// and, after the final +1 that moves the point before the first digit, exponent 7. Zero returns
// early with exponent 0, so it ends up as "0.0".
SixDigits sixDigits(double magnitude) {
    SixDigits result{{'0', '0', '0', '0', '0', '0'}, 0};
    if (magnitude == 0) return result;
    char buffer[32];  // "d.ddddde+XXX"
    auto converted = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 5);
    result.digits[0] = buffer[0];
    for (int i = 1; i < 6; ++i) result.digits[i] = buffer[i + 1];
    std::from_chars(buffer + 9, converted.ptr, result.exponent);  // after "d.ddddde" and the sign
    if (buffer[8] == '-') result.exponent = -result.exponent;
    result.exponent += 1;
    return result;
}

// Keeps one digit after the point: "0.00100000" becomes "0.001", but "5.00000" stops at "5.0". The
// text must contain a point.
void trimZeros(std::string& text) {
    while (text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
}

std::string exponentForm(const SixDigits& six) {
    std::string text(1, six.digits[0]);
    text += '.';
    text.append(six.digits + 1, 5);
    while (text.back() == '0') text.pop_back();
    int shown = six.exponent - 1;
    text += shown < 0 ? "e-" : "e+";
    int magnitude = std::abs(shown);
    text += char('0' + magnitude / 100);
    text += char('0' + magnitude / 10 % 10);
    text += char('0' + magnitude % 10);
    return text;
}

std::string positionalForm(const SixDigits& six) {
    std::string text;
    int e = six.exponent;
    if (e <= 0) {
        text = "0.";
        text.append(size_t(-e), '0');
        text.append(six.digits, 6);
    } else if (e <= 5) {
        text.append(six.digits, size_t(e));
        text += '.';
        text.append(six.digits + e, size_t(6 - e));
    } else {
        // The integer part is longer than the six digits, so zeros fill it up: 123457 with
        // exponent 7 becomes "1234570.0".
        text.append(six.digits, 6);
        text.append(size_t(e - 6), '0');
        text += ".0";
    }
    trimZeros(text);
    return text;
}

}  // namespace

int32_t textToInt(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && isSpace(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Unsigned arithmetic makes the wraparound well defined: "4294967295" gives -1, and
    // "-2147483648" needs no special case.
    uint32_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) value = value * 10 + uint32_t(text[at] - '0');
    return int32_t(negative ? 0u - value : value);
}

float textToFloat(std::string_view text) {
    std::string terminated(text);  // an embedded NUL ends the number, as it would for strtod
    if (!cLocale()) throw std::bad_alloc();
    return float(strtod_l(terminated.c_str(), nullptr, cLocale()));
}

std::string intToText(int32_t value) {
    char buffer[12];
    auto converted = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, converted.ptr);
}

std::string floatToText(float value) {
    double wide = value;
    if (std::isnan(wide)) return "NaN";
    if (std::isinf(wide)) return wide < 0 ? "-Infinity" : "Infinity";
    SixDigits six = sixDigits(std::fabs(wide));
    // Positional form covers exponents -2 to 8, that is 0.001 up to below 100000000 after rounding
    // to six digits.
    std::string text = six.exponent <= -3 || six.exponent >= 9 ? exponentForm(six) : positionalForm(six);
    // Negative zero is not below 0, so it prints without a sign.
    return wide < 0 ? "-" + text : text;
}

}  // namespace vexil::strings
