/*
 * Checks the runtime's symbol table through the single host object: its version, its registrations
 * against a published list, and the values its symbols get. The tests share that object and its
 * state, so those that walk the symbols call shutdown first and start from an emptied table.
 * Symbols are looked up by the pointer that nextSymbol handed out, so the texts travel as raw
 * pointers and are not copied.
 */
#include "host/RuntimeHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/Signature.h"
#include "tests/unit/RegistrationList.h"

using namespace vexil;

namespace {

// Runs until nextSymbol returns null. Once the end is reached, a further call to this helper walks
// the list from the start again.
std::vector<const char*> enumerate(RuntimeHost& host) {
    std::vector<const char*> texts;
    while (const char* text = host.nextSymbol()) texts.push_back(text);
    return texts;
}

const char* kindName(SymbolKind kind) {
    return kind == SymbolKind::Command ? "command" : kind == SymbolKind::Internal ? "internal" : "data";
}

}  // namespace

TEST(RuntimeHost, IsOneObjectWithTheRuntimeVersion) {
    EXPECT_EQ(&runtimeGetRuntime(), &runtimeGetRuntime());
    EXPECT_EQ(runtimeGetRuntime().version(), 65714);
}

TEST(RuntimeHost, RegistersThePublishedListExactlyWithGroupsAndKinds) {
    const auto published = test::publishedRegistrations();
    const auto& registered = runtimeGetRuntime().registrations();
    // Compares only the length both lists share; the two loops below report what either has beyond
    // it.
    for (size_t n = 0; n < std::min(published.size(), registered.size()); ++n) {
        // Stops at the first differing text, since one missing entry would shift every later pair.
        ASSERT_EQ(published[n].text, registered[n].text) << "registration " << n;
        EXPECT_EQ(published[n].group, registered[n].group) << registered[n].text;
        EXPECT_EQ(published[n].kind, kindName(registered[n].kind)) << registered[n].text;
    }
    for (size_t n = registered.size(); n < published.size(); ++n)
        ADD_FAILURE() << published[n].text << " is not registered";
    for (size_t n = published.size(); n < registered.size(); ++n)
        ADD_FAILURE() << registered[n].text << " is not published";
}

TEST(RuntimeHost, EnumeratesEverySymbolOnceAndAgainAfterEmptying) {
    RuntimeHost& host = runtimeGetRuntime();
    host.shutdown();
    std::vector<const char*> first = enumerate(host);
    std::vector<const char*> second = enumerate(host);
    // Vectors of pointers compare addresses, so the second walk must hand out the same text
    // objects in the same order.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), host.registrations().size());
    for (const char* text : first) EXPECT_NE(host.symbolValue(text), -1) << text;
}

TEST(RuntimeHost, SymbolValueKeysOnTheTextObjectNotItsCharacters) {
    RuntimeHost& host = runtimeGetRuntime();
    host.shutdown();
    const char* end = host.nextSymbol();
    ASSERT_STREQ(end, "End");
    std::string sameCharacters = end;
    EXPECT_GT(host.symbolValue(end), 0);
    EXPECT_EQ(host.symbolValue(sameCharacters.c_str()), -1);
    // Emptying drops the entry, so the very pointer that worked above now gives -1.
    host.shutdown();
    EXPECT_EQ(host.symbolValue(end), -1);
}

TEST(RuntimeHost, OneFunctionUnderTwoTextsHasOneAddress) {
    // Every function's stub is shared by all texts registered for it.
    const auto& registered = runtimeGetRuntime().registrations();
    for (const Registration& a : registered) {
        for (const Registration& b : registered) {
            // Registrations without a thunk are skipped, or they would all match one another
            // through null.
            if (a.function.thunk && a.function.thunk == b.function.thunk) {
                EXPECT_EQ(a.address, b.address);
            }
        }
    }
}
