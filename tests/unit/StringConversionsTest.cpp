/*
 * Tables pin down the texts and values that conversions between strings and numbers give, edge
 * cases included. Parsing takes the longest usable start of the text and yields zero if there is
 * none; it raises no error. A further test repeats one conversion in each direction under a locale
 * with a decimal comma, which must change neither.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "basic/StringConversions.h"

using namespace vexil::strings;
using namespace std::string_literals;

TEST(StringConversions, FloatToText) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Six significant digits are kept and the rest become zeros: 1234567 prints as 1234570.0. The
    // form is chosen after rounding, so 0.00099999995 becomes 0.001 and stays plain, while 0.0001
    // takes an exponent. Exponents have at least three digits, and a mantissa without decimals
    // keeps its point, as in "1.e+010". Negative zero loses its sign.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1.0"},
        {0.5f, "0.5"},
        {-2.25f, "-2.25"},
        {0.0f, "0.0"},
        {-0.0f, "0.0"},
        {123.456f, "123.456"},
        {0.001f, "0.001"},
        {100000.0f, "100000.0"},
        {1234567.0f, "1234570.0"},
        {0.1f, "0.1"},
        {1e10f, "1.e+010"},
        {123456789.0f, "1.23457e+008"},
        {0.0001f, "1.e-004"},
        {0.000123f, "1.23e-004"},
        {-1e10f, "-1.e+010"},
        {-0.000123f, "-1.23e-004"},
        {-1234567.0f, "-1234570.0"},
        {12.0f, "12.0"},
        {99999.0f, "99999.0"},
        {12345678.0f, "12345700.0"},
        {100000000.0f, "1.e+008"},
        {1e9f, "1.e+009"},
        {0.00999f, "0.00999"},
        {3.4028235e38f, "3.40282e+038"},
        {1e-45f, "1.4013e-045"},
        // Rounding to six digits carries into the next power of ten.
        {999999.5f, "1000000.0"},
        {99999.95f, "100000.0"},
        {9.999999f, "10.0"},
        {0.009999999f, "0.01"},
        {999999940.0f, "1.e+009"},
        {0.00099999995f, "0.001"},
        {-999999.5f, "-1000000.0"},
        {std::nanf(""), "NaN"},
        {inf, "Infinity"},
        {-inf, "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(floatToText(c.value), c.text) << "for " << c.value;
}

TEST(StringConversions, TextToInt) {
    // Leading white space and a single sign are accepted, then digits up to the first other
    // character. Large values wrap modulo 2^32: 4294967297 is 2^32 + 1 and gives 1.
    const struct {
        std::string text;
        int32_t value;
    } cases[] = {
        {"42", 42},
        {"  -12abc", -12},
        {" \t\n\v\f\r+7", 7},
        {"4294967297", 1},
        {"2147483648", INT32_MIN},
        {"-2147483648", INT32_MIN},
        {"$1F", 0},
        {"", 0},
        {"-", 0},
        {"+-3", 0},
        {"- 3", 0},
        {"12 34", 12},
        {"7\0"
         "8"s,
         7},
    };
    for (const auto& c : cases) EXPECT_EQ(textToInt(c.text), c.value) << "for \"" << c.text << '"';
}

TEST(StringConversions, TextToFloat) {
    // The literal with the embedded null is split because "\04" would be read as a single octal
    // escape. The s suffix keeps the characters after the null, so the parser itself has to stop
    // there.
    const struct {
        std::string text;
        float value;
    } cases[] = {
        {"1.5", 1.5f},
        {"  -2.25e2xyz", -225.0f},
        {"+.5", 0.5f},
        {"abc", 0.0f},
        {"", 0.0f},
        {"1e400", std::numeric_limits<float>::infinity()},
        {"0.1", 0.1f},
        {"3\0"
         "4"s,
         3.0f},
        {"1,5", 1.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(textToFloat(c.text), c.value) << "for \"" << c.text << '"';
}

// Builds a locale whose decimal point is a comma into a temporary folder.
bool useCommaLocale(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    // LOCPATH tells the C library where to look for locales, so it has to be set before setlocale.
    setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

TEST(StringConversions, IgnoreTheProcessLocale) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto folder = std::filesystem::temp_directory_path() / ("vexil-locale-" + std::to_string(getpid()));
    bool comma = useCommaLocale(folder);
    // Both results are taken under the comma locale but checked only after it is undone, so that
    // neither a failure nor the skip leaves it behind. Following the locale would give 1 and
    // "2,5".
    float parsed = textToFloat("1.5");
    std::string printed = floatToText(2.5f);
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);
    if (!comma) GTEST_SKIP() << "no locale with a decimal comma could be built";
    EXPECT_EQ(parsed, 1.5f);
    EXPECT_EQ(printed, "2.5");
}

TEST(StringConversions, IntToText) {
    EXPECT_EQ(intToText(0), "0");
    EXPECT_EQ(intToText(-17), "-17");
    EXPECT_EQ(intToText(INT32_MAX), "2147483647");
    // The magnitude of this value does not fit in int32_t, so it cannot be printed by negating it
    // first.
    EXPECT_EQ(intToText(INT32_MIN), "-2147483648");
}
