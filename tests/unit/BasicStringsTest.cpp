/*
 * Runs the string functions inside a module that is created before and destroyed after each test,
 * and checks how many strings and blocks stay alive. Strings made on the host are stored into a
 * four-byte guest cell, which holds a reference and not the text. Tests read that cell back to
 * look the string up, or to show that an old reference no longer resolves. The counts are exact,
 * so a new call that creates or consumes a string changes the numbers after it.
 */
#include <gtest/gtest.h>

#include "basic/BasicStrings.h"
#include "host/Runtime.h"
#include "host/RuntimeModule.h"
#include "host/VxEx.h"

using namespace vexil;

namespace {

struct BasicModuleRun : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(basicModule().create()); }
    void TearDown() override { basicModule().destroy(); }

    // A string variable in guest memory.
    static guest::GuestPointer variable() {
        guest::GuestAddr cell = runtime::memory().mapArena(4);
        EXPECT_NE(cell, 0u);
        return {cell};
    }
    static uint32_t cell(guest::GuestPointer variable) { return runtime::memory().read<uint32_t>(variable.address); }
};

}  // namespace

TEST_F(BasicModuleRun, DestroyReleasesStringsLeftInVariablesAndFreesBlocks) {
    guest::GuestPointer name = variable();
    vxStrStore(name, strings::create("kept in a variable"));
    for (int i = 0; i < 600; ++i) strings::create("left over");
    uint32_t reference = cell(name);
    EXPECT_EQ(strings::activeCount(), 601u);
    EXPECT_EQ(strings::blockCount(), 2u);

    // TearDown calls destroy once more after this, so it has to accept a module that is already
    // down.
    basicModule().destroy();
    EXPECT_EQ(strings::activeCount(), 0u);
    EXPECT_EQ(strings::blockCount(), 0u);
    EXPECT_THROW(strings::fromReference(reference), vxEx);
}

TEST_F(BasicModuleRun, StoreReleasesTheOldStringAndLoadCopies) {
    guest::GuestPointer name = variable();
    vxStrStore(name, strings::create("old"));
    uint32_t old = cell(name);
    vxStrStore(name, strings::create("new"));
    EXPECT_THROW(strings::fromReference(old), vxEx);
    EXPECT_EQ(strings::activeCount(), 1u);

    vxStr* copy = vxStrLoad(name);
    EXPECT_NE(strings::toReference(copy), cell(name));
    copy->text += "er";
    EXPECT_EQ(strings::fromReference(cell(name))->text, "new");
    EXPECT_EQ(strings::activeCount(), 2u);

    // The empty string counts as a live one: 2 before, plus 1 created, minus the replaced "new"
    // and the copy, leaves 1.
    vxStrStore(name, strings::createEmpty());
    vxStrRelease({copy});
    EXPECT_EQ(strings::activeCount(), 1u);
}

TEST_F(BasicModuleRun, ConsumingFunctionsReleaseTheirArguments) {
    // The explicit length keeps the zero byte and what follows it, which a plain literal would
    // lose.
    vxStr* a = strings::create(std::string_view("a\0\xff", 3));
    vxStr* b = strings::create(std::string_view("a\0", 2));
    EXPECT_GT(vxStrCompare(a, b), 0);
    EXPECT_EQ(strings::activeCount(), 0u);

    vxStr* joined = vxStrConcat(strings::create("x"), strings::create(std::string_view("\0y", 2)));
    EXPECT_EQ(joined->text, std::string_view("x\0y", 3));
    EXPECT_EQ(strings::activeCount(), 1u);
    EXPECT_EQ(vxStrToInt(joined), 0);
    EXPECT_EQ(vxStrToFloat(strings::create("2.5")), 2.5f);
    EXPECT_EQ(strings::activeCount(), 0u);
}

TEST_F(BasicModuleRun, CreateStartsWithNoStrings) {
    strings::create("from an earlier run");
    ASSERT_TRUE(basicModule().create());
    EXPECT_EQ(strings::activeCount(), 0u);
    EXPECT_EQ(strings::blockCount(), 0u);
}
