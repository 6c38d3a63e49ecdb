// Conversions between the language's numbers and their text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexil::strings {

// Leading white space, one optional sign, then decimal digits up to the first other byte,
// wrapping around at 32 bits. No digits gives 0.
int32_t textToInt(std::string_view text);
// strtod in the "C" locale, whatever the process locale is; no number gives 0.
float textToFloat(std::string_view text);

std::string intToText(int32_t value);
// Six significant digits: "1.0", "0.001", "1234570.0", "1.23457e+008", "NaN", "-Infinity".
std::string floatToText(float value);

}  // namespace vexil::strings
