/*
 * Runs the string commands against live strings and checks both the text they return and who owns
 * what afterwards. A test makes its arguments with s(), passes them to commands that take them
 * over, and reads a result through take(), which releases it. The live-string count is shared by
 * all of this, so most tests end by expecting it to be zero. Replacement is also compared with a
 * plain std::string model on random input, and the clock texts with the C library's local time.
 */
#include "basic/StringCommands.h"

#include <gtest/gtest.h>

#include <time.h>
#include <cstdio>
#include "tests/support/RuntimeErrors.h"

#include <functional>
#include <new>
#include <random>
#include <string>

#include "basic/ClockTexts.h"
#include "host/RuntimeModule.h"
#include "host/VxEx.h"
#include "sys/Memory.h"

using namespace vexil;

namespace {

struct StringCommands : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(basicModule().create()); }
    void TearDown() override { basicModule().destroy(); }

    // The caller owns the new string until a command takes it; s() itself releases nothing.
    static vxStr* s(std::string_view text) { return strings::create(text); }
    // The text of a command's result, which is then released.
    static std::string take(vxStr* result) {
        // Copied before the release, since the string may be gone after it.
        std::string text = result->text;
        strings::release(result);
        return text;
    }
};

std::string errorOf(const std::function<void()>& command) {
    // The placeholder makes a command that raises nothing fail the comparison with a readable
    // text.
    return vexil::test_support::errorOf(command).value_or("(no error)");
}

// Replacing in place, occurrence by occurrence, exactly as the language describes it.
std::string replacedInPlace(std::string text, const std::string& find, const std::string& replacement) {
    // Callers must pass a non-empty find: an empty one matches at every position, so the loop
    // below would never end.
    if (text.empty()) return text;
    size_t p = 0;
    while (true) {
        size_t at = text.find(find, p);
        if (at == std::string::npos) break;
        text.replace(at, find.size(), replacement);
        // Continues behind the inserted text, so a replacement containing find is not replaced
        // again: "a" to "aa" in "ab" gives "aab" and stops.
        p = at + replacement.size();
        if (p >= text.size()) break;
    }
    return text;
}

}  // namespace

TEST_F(StringCommands, ArgumentErrorsReleaseTheArgumentsAndNameTheRule) {
    const std::string positive = "parameter must be positive";
    const std::string aboveZero = "parameter must be greater than 0";
    struct Case {
        const char* command;
        std::function<void()> call;
        // A reference, so it must be bound to a string that outlives the table, as the two
        // constants above do.
        const std::string& message;
    };
    const Case cases[] = {
        {"Left", [] { Left(s("abc"), -1); }, positive},
        {"Right", [] { Right(s("abc"), -5); }, positive},
        {"LSet", [] { LSet(s("abc"), -1); }, positive},
        {"RSet", [] { RSet(s("abc"), -2147483647 - 1); }, positive},
        {"Instr", [] { Instr(s("abc"), s("b"), 0); }, aboveZero},
        {"Instr twice the same string",
         [] {
             // One variable, because two calls of s() would make two separate strings and miss the
             // shared case.
             vxStr* both = s("abc");
             Instr(both, both, -3);
         },
         aboveZero},
        {"Mid", [] { Mid(s("abc"), 0, 1); }, aboveZero},
        {"Mid negative", [] { Mid(s("abc"), -1, -1); }, aboveZero},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.call), c.message) << c.command;
        EXPECT_EQ(strings::activeCount(), 0u) << c.command << " kept a string";
    }
}

TEST_F(StringCommands, TransformingCommandsReturnTheirArgumentAndReleaseTheRest) {
    vxStr* text = s("  one two one  ");
    // Taken before the chain and compared after it, to show that the same string came back and not
    // an equal one.
    uint32_t reference = strings::toReference(text);
    text = Replace(Trim(Upper(text)), s("ONE"), s("1"));
    // From "1 two 1": Left gives "1 two ", Right " two ", Mid "two " (length -1 takes the rest),
    // LSet pads to "two   " and RSet to "  two   ".
    text = RSet(LSet(Mid(Right(Left(Lower(text), 6), 5), 2, -1), 6), 8);
    EXPECT_EQ(strings::toReference(text), reference);
    EXPECT_EQ(text->text, "  two   ");
    EXPECT_EQ(strings::activeCount(), 1u);

    // Len releases its argument, so text must not be used from here on.
    EXPECT_EQ(Len(text), 8);
    EXPECT_EQ(Asc(s("A")) + Instr(s("abc"), s("c"), 1), 65 + 3);
    // Chr keeps the low byte, 0x41, and Bin writes 32 digits, of which the last two are compared.
    EXPECT_EQ(take(String(s("xy"), 2)) + take(Chr(0x141)) + take(Hex(0x1F)) + take(Bin(2)).substr(30),
              "xyxyA0000001F10");
    EXPECT_EQ(strings::activeCount(), 0u);
}

TEST_F(StringCommands, OneStringPassedInSeveralPlacesIsReleasedOnce) {
    vxStr* text = s("ab");
    EXPECT_EQ(Replace(text, text, text), text);
    EXPECT_EQ(text->text, "ab");
    vxStr* other = s("b");
    EXPECT_EQ(take(Replace(text, other, other)), "ab");
    EXPECT_EQ(strings::activeCount(), 0u);

    vxStr* both = s("abc");
    EXPECT_EQ(Instr(both, both, 1), 1);
    EXPECT_EQ(strings::activeCount(), 0u);
}

TEST_F(StringCommands, ReplaceGivesWhatReplacingInPlaceGives) {
    // The fixed seed repeats the same words on every run; two letters and short finds make matches
    // frequent.
    std::mt19937 random(7);
    auto word = [&](size_t most) {
        std::string text(random() % (most + 1), 'a');
        for (char& c : text) c = "ab"[random() % 2];
        return text;
    };
    for (int i = 0; i < 2000; ++i) {
        std::string text = word(12), find = word(3), replacement = word(4);
        if (find.empty()) continue;
        EXPECT_EQ(take(Replace(s(text), s(find), s(replacement))), replacedInPlace(text, find, replacement))
            << text << " / " << find << " / " << replacement;
    }
    EXPECT_EQ(take(Replace(s("abc"), s(""), s("x"))), "abc");
    EXPECT_EQ(strings::activeCount(), 0u);
}

TEST_F(StringCommands, ClockTextsAreTheLocalDateAndTime) {
    // Built from the broken-down local time with English month names, whatever the locale.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    auto expected = [](bool date) {
        time_t now = time(nullptr);
        struct tm local {};
        localtime_r(&now, &local);
        char buffer[64];
        if (date) {
            std::snprintf(buffer, sizeof buffer, "%02d %s %04d", local.tm_mday, months[local.tm_mon],
                          local.tm_year + 1900);
        } else {
            std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        }
        return std::string(buffer);
    };
    // A second may pass between the readings: one of the texts around it matches.
    for (auto [command, date] : {std::pair{&CurrentDate, true}, std::pair{&CurrentTime, false}}) {
        std::string before = expected(date);
        std::string text = take(command());
        std::string after = expected(date);
        EXPECT_TRUE(text == before || text == after) << text << " against " << before;
    }
    EXPECT_EQ(strings::activeCount(), 0u);
}

TEST_F(StringCommands, PaddingToLargeSizesKeepsTheTextAtItsEnd) {
    const int32_t size = 65 << 20;  // past the size from which memory is checked
    const std::string spaces(size - 2, ' ');
    std::string left = take(LSet(s("ab"), size));
    EXPECT_TRUE(left.size() == size_t(size) && left.starts_with("ab") && left.ends_with(spaces));
    std::string right = take(RSet(s("ab"), size));
    EXPECT_TRUE(right.size() == size_t(size) && right.starts_with(spaces) && right.ends_with("ab"));
    std::string repeated = take(String(s("abc"), size / 3 + 1));
    EXPECT_EQ(repeated.size(), size_t(size / 3 + 1) * 3);
    EXPECT_EQ(repeated.substr(repeated.size() - 4), "cabc");
    // Compares the text with itself shifted by three, which checks every repeat without building a
    // second large string.
    EXPECT_EQ(repeated.compare(3, repeated.size() - 3, repeated, 0, repeated.size() - 3), 0);  // period 3
    EXPECT_EQ(strings::activeCount(), 0u);
}

TEST_F(StringCommands, ASizeTheMachineCannotHoldIsOutOfMemoryAtOnce) {
    // More than any machine running these tests has: the check refuses before allocating.
    EXPECT_THROW(sys::requireMemory(size_t(1) << 50), std::bad_alloc);
    EXPECT_NO_THROW(sys::requireMemory(size_t(1) << 20));
}
