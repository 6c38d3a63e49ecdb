/*
 * Checks the handling of registration texts through three functions: isValidSignature judges the
 * syntax, linkerName derives the linker symbol, and parseSignature splits a text into result mark,
 * name and parameters. The first test runs the first two over the whole published list, and the
 * others pin down edge cases with literal texts. The tests share no state and can run in any
 * order.
 */
#include "host/Signature.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/unit/RegistrationList.h"

using namespace vexil;

TEST(Signature, EveryPublishedRegistrationIsValidWithItsLinkerName) {
    const auto published = test::publishedRegistrations();
    ASSERT_EQ(published.size(), 567u);
    std::set<std::string> linkerNames;
    for (const auto& registration : published) {
        EXPECT_TRUE(isValidSignature(registration.text)) << registration.text;
        EXPECT_EQ(linkerName(registration.text), registration.linkerName) << registration.text;
        linkerNames.insert(registration.linkerName);
    }
    // The set drops duplicates, so equal sizes prove that no two registrations share a linker
    // name. Names that differ only in case could collide, because linkerName lowercases ordinary
    // names.
    EXPECT_EQ(linkerNames.size(), published.size());
}

TEST(Signature, MalformedTextsAreRejected) {
    for (const char* text : {"", "%", "_", "1Abc", "%%Abc", "Abc%", "Abc%x=", "Abc%x=1%y", "Abc$s=\"a\"", "Abc #x",
                             "Abc%1x", "_a b", "Abc%x=1.5", "Abc#x=-", "Abc x", "Abc%x=--1", "Abc&x"})
        EXPECT_FALSE(isValidSignature(text)) << text;
    for (const char* text : {"End", "_vxStrConst", "#Rnd#from#to=0", "$Mid$string%start%count=-1",
                             "AppTitle$title$close_prompt=\"\"", "Abc#x=0.5", "Abc_1%a_b"})
        EXPECT_TRUE(isValidSignature(text)) << text;
}

TEST(Signature, LinkerNames) {
    // An ordinary name loses its result mark and parameters and is lowercased behind "_f"; a name
    // that starts with an underscore keeps its case and gains one more underscore.
    const std::pair<const char*, const char*> cases[] = {
        {"%CreateBank%size=0", "_fcreatebank"},
        {"End", "_fend"},
        {"$Chr%ascii", "_fchr"},
        {"%Asc$string", "_fasc"},
        {"_vxStrConst", "__vxStrConst"},
        {"%Key_Down2%x", "_fkey_down2"},
    };
    for (auto [text, name] : cases) EXPECT_EQ(linkerName(text), name) << text;
}

TEST(Signature, ParsesResultParametersAndDefaults) {
    ParsedSignature parsed = parseSignature("$Mid$string%start%count=-1");
    EXPECT_EQ(parsed.resultMark, '$');
    EXPECT_EQ(parsed.name, "Mid");
    ASSERT_EQ(parsed.parameters.size(), 3u);
    EXPECT_FALSE(parsed.parameters[1].hasDefault);
    EXPECT_TRUE(parsed.parameters[2].hasDefault);
    EXPECT_EQ(parsed.parameters[2].defaultText, "-1");
    ParsedSignature title = parseSignature("AppTitle$title$close_prompt=\"\"");
    EXPECT_EQ(title.resultMark, 0);
    EXPECT_TRUE(title.parameters[1].hasDefault);
    // An empty quoted default still counts as a default: only hasDefault tells it from a parameter
    // without one.
    EXPECT_EQ(title.parameters[1].defaultText, "");
}
