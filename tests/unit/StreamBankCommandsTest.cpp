/*
 * Stream and bank commands are called through their integer handles and judged by the bytes that
 * come out, the contents of a bank and the error text raised. ScriptedStream plays the far end of
 * a stream: its constructor fixes the data, the size of the reads and the end-of-file answer, and
 * what a command writes to it piles up in a string the test can compare. Bank tests run on a
 * fixture that destroys the bank module afterwards, so banks a test leaves allocated do not reach
 * the next one. An expected error of nullopt means the command must succeed.
 */
#include <gtest/gtest.h>

#include "tests/support/RuntimeErrors.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/RuntimeModule.h"
#include "host/VxEx.h"
#include "io/BankCommands.h"
#include "io/Stream.h"
#include "io/StreamCommands.h"

using namespace vexil;

namespace {

using vexil::test_support::errorOf;

// A stream that hands out its bytes in reads of at most the next scripted size, as a network
// stream does when data arrives in pieces, and keeps what is written to it.
class ScriptedStream final : public vxStream {
public:
    ScriptedStream(std::string data, std::vector<int32_t> readLimits, int32_t eofValue = 0)
        : data_(std::move(data)), limits_(std::move(readLimits)), eof_(eofValue) {}
    // Each call uses up one scripted limit, whatever count was asked for; once they run out, only
    // count and the remaining data bound a read. At the end of the data it delivers 0.
    int32_t read(void* buffer, int32_t count) override {
        int32_t limit = next_ < limits_.size() ? limits_[next_++] : count;
        int32_t delivered = std::min({count, limit, int32_t(data_.size() - position_)});
        data_.copy(static_cast<char*>(buffer), size_t(delivered), position_);
        position_ += size_t(delivered);
        return delivered;
    }
    int32_t write(const void* buffer, int32_t count) override {
        written.append(static_cast<const char*>(buffer), size_t(count));
        return count;
    }
    int32_t avail() override { return int32_t(data_.size() - position_); }
    int32_t eof() override { return eof_; }
    // Hides the base class's method to give the handle in the int32_t form that the commands take.
    int32_t handle() const { return int32_t(vxStream::handle()); }

    std::string written;

private:
    std::string data_;
    std::vector<int32_t> limits_;
    size_t next_ = 0, position_ = 0;
    int32_t eof_;
};

struct BankModuleRun : ::testing::Test {
    // Runs after a failed assertion too, so a test may leave its banks allocated.
    void TearDown() override { bankModule().destroy(); }
};

}  // namespace

// With a buffer of 4 the reads give 4 and then 2 bytes. The 2 are still written, but being fewer
// than 4 they end the copy, so the third limit is not used and 12 - 6 = 6 bytes stay unread.
TEST(StreamCommands, CopyStreamStopsAtTheFirstShortRead) {
    ScriptedStream source("abcdefghijkl", {4, 2, 4});
    ScriptedStream destination("", {});
    CopyStream(source.handle(), destination.handle(), 4);
    EXPECT_EQ(destination.written, "abcdef");
    EXPECT_EQ(source.avail(), 6);

    // An eof of -1 stops the copy before anything is written, although four bytes are available.
    ScriptedStream failed("abcd", {}, -1);
    CopyStream(failed.handle(), destination.handle(), 4);
    EXPECT_EQ(destination.written, "abcdef");
}

TEST(StreamCommands, HandlesAreCheckedBeforeTheBufferSize) {
    ScriptedStream stream("", {});
    // The temporary stream is destroyed as the lambda returns, which leaves a handle that did
    // belong to a stream but no longer does.
    const int32_t gone = [] { return ScriptedStream("", {}).handle(); }();
    // A size of 0 is illegal as well, so getting the stream error shows which check comes first.
    EXPECT_EQ(errorOf([&] { CopyStream(gone, stream.handle(), 0); }), "Stream does not exist");
    EXPECT_EQ(errorOf([&] { CopyStream(stream.handle(), gone, 0); }), "Stream does not exist");
    EXPECT_EQ(errorOf([&] { CopyStream(stream.handle(), stream.handle(), 0); }), "Illegal buffer size");
    EXPECT_EQ(errorOf([&] { CopyStream(stream.handle(), stream.handle(), (1 << 20) + 1); }), "Illegal buffer size");
    // The limit itself, 1048576 bytes, is still accepted; one byte more is not.
    EXPECT_EQ(errorOf([&] { CopyStream(stream.handle(), stream.handle(), 1 << 20); }), std::nullopt);
    for (int32_t unknown : {0, -1, gone}) {
        EXPECT_EQ(errorOf([&] { ReadInt(unknown); }), "Stream does not exist") << unknown;
        EXPECT_EQ(errorOf([&] { Eof(unknown); }), "Stream does not exist") << unknown;
    }
}

TEST(StreamCommands, ReadStringOfAHugeLengthTakesOnlyTheBytesThatArrive) {
    // The length prefix is little-endian 0x7fffffff, about two thousand million, with four bytes
    // behind it. The result must be sized by what arrives, not by the prefix.
    ScriptedStream stream(std::string("\xff\xff\xff\x7f", 4) + "tail", {});
    vxStr* text = ReadString(stream.handle());
    EXPECT_EQ(strings::text(text), "tail");
    strings::release(text);
}

TEST_F(BankModuleRun, EveryHandleAndRangeIsChecked) {
    const int32_t ten = CreateBank(10);
    const int32_t empty = CreateBank(0);
    const int32_t freed = CreateBank(4);
    FreeBank(freed);
    ScriptedStream stream("0123456789", {});
    const int32_t file = stream.handle();
    const std::string outOfRange = "Offset out of range", noBank = "vxBank does not exist";

    struct Case {
        const char* what;
        std::function<void()> command;
        std::optional<std::string> error;
    };
    // An access fits when offset plus width is at most the size: in ten bytes an int may start at
    // 6 but not at 7. An offset of 0x7fffffff must fail too, although adding the width overflows
    // 32 bits. Copying nothing may start at 10, the very end, but not at 11. Where a range and a
    // stream handle are both bad, the range is reported.
    const Case cases[] = {
        {"peek an empty bank", [&] { PeekByte(empty, 0); }, outOfRange},
        {"last int", [&] { PeekInt(ten, 6); }, std::nullopt},
        {"int past the end", [&] { PeekInt(ten, 7); }, outOfRange},
        {"poke past the end", [&] { PokeInt(ten, 7, 1); }, outOfRange},
        {"short past the end", [&] { PokeShort(ten, 9, 1); }, outOfRange},
        {"negative offset", [&] { PeekByte(ten, -1); }, outOfRange},
        {"huge offset", [&] { PokeFloat(ten, 0x7fffffff, 1.0f); }, outOfRange},
        {"freed bank", [&] { BankSize(freed); }, noBank},
        {"no bank", [&] { PeekByte(0, 0); }, noBank},
        {"resize a freed bank", [&] { ResizeBank(freed, 4); }, noBank},
        {"negative resize", [&] { ResizeBank(ten, -1); }, "Illegal bank size"},
        {"negative size", [&] { CreateBank(-1); }, "Illegal bank size"},
        {"copy nothing at the end", [&] { CopyBank(ten, 10, empty, 0, 0); }, std::nullopt},
        {"copy nothing past the end", [&] { CopyBank(ten, 11, empty, 0, 0); }, outOfRange},
        {"negative count", [&] { CopyBank(ten, 5, ten, 0, -1); }, outOfRange},
        {"copy into too small a bank", [&] { CopyBank(ten, 0, empty, 0, 1); }, outOfRange},
        {"copy from a freed bank", [&] { CopyBank(freed, 0, ten, 0, 1); }, noBank},
        {"read past the bank", [&] { ReadBytes(ten, file, 5, 6); }, outOfRange},
        {"range before stream", [&] { WriteBytes(ten, 0, 5, 6); }, outOfRange},
        {"unknown stream", [&] { WriteBytes(ten, 0, 0, 1); }, "Stream does not exist"},
        {"negative read count", [&] { ReadBytes(ten, file, 0, -4); }, outOfRange},
        {"dll with a freed bank", [&] { CallDLL(strings::create("none"), strings::create("f"), freed, 0); }, noBank},
    };
    // The rows share their banks and run in order, so the refused resize must leave the bank at
    // ten bytes for the later bounds to hold.
    for (const Case& each : cases) EXPECT_EQ(errorOf(each.command), each.error) << each.what;
}

TEST_F(BankModuleRun, HandlesAreNotReusedAndDestroyFreesEveryBank) {
    const int32_t first = CreateBank(4);
    FreeBank(first);
    // Same size, straight after the free: the likeliest moment for a handle to be given out again.
    const int32_t second = CreateBank(4);
    EXPECT_NE(first, second);
    FreeBank(first);  // a stale handle frees nothing
    EXPECT_EQ(BankSize(second), 4);
    // TearDown destroys the module a second time, so destroy must also work with no banks left.
    bankModule().destroy();
    EXPECT_EQ(errorOf([&] { BankSize(second); }), "vxBank does not exist");
}

TEST_F(BankModuleRun, GrowingPastTheCapacityKeepsTheBytesAndZeroesTheRest) {
    const int32_t bank = CreateBank(17);
    for (int32_t i = 0; i < 17; ++i) PokeByte(bank, i, i + 1);
    // Bytes 3 to 16 still held 4 to 17 before this shrink. Growing again must clear them instead
    // of bringing them back.
    ResizeBank(bank, 3);
    ResizeBank(bank, 40);  // capacity 32 grows to 48
    // Read as a little-endian int: the kept bytes 1, 2, 3 and then a zeroed fourth.
    EXPECT_EQ(PeekInt(bank, 0), 0x00030201);
    for (int32_t i = 3; i < 40; ++i) ASSERT_EQ(PeekByte(bank, i), 0) << i;
}
