// The stream commands and the stream module that registers them.
#include <algorithm>
#include <bit>
#include <memory>
#include <string>

#include "basic/StringArgument.h"
#include "basic/Strings.h"
#include "host/VxEx.h"
#include "io/Stream.h"
#include "io/StreamCommands.h"

namespace vexil {
namespace {

// The largest buffer CopyStream accepts, 1048576 bytes, which bounds what one call can allocate.
constexpr int32_t kMaxCopyBuffer = 1 << 20;
// A string is read in pieces of this size so that a corrupt length costs no more memory than
// the bytes that actually arrive.
constexpr int32_t kStringPiece = 1 << 16;

// Reads `size` bytes into the low-order bytes of a zero value; missing bytes stay 0.
uint32_t readValue(int32_t handle, int32_t size) {
    // Starting from zeros gives missing bytes a defined value: if the stream ends after 0x34,
    // ReadShort returns 0x34. `size` may be at most 4.
    uint8_t bytes[4] = {};
    requireStream(handle).read(bytes, size);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Lays the value out with the lowest byte first on any host, and `size` cuts off the upper bytes:
// 0x12345678 with size 2 sends 78 56. readValue expects the same order.
void writeValue(vxStream& stream, uint32_t value, int32_t size) {
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    stream.write(bytes, size);
}

void writeValue(int32_t handle, uint32_t value, int32_t size) { writeValue(requireStream(handle), value, size); }

}  // namespace

int32_t Eof(int32_t stream) { return requireStream(stream).eof(); }
int32_t ReadAvail(int32_t stream) { return requireStream(stream).avail(); }
// Yields 0 to 255, never a negative number. At the end of the data it gives 0, just like a real
// zero byte, so a program needs Eof to tell them apart.
int32_t ReadByte(int32_t stream) { return int32_t(readValue(stream, 1)); }
int32_t ReadShort(int32_t stream) { return int32_t(readValue(stream, 2)); }
int32_t ReadInt(int32_t stream) { return int32_t(readValue(stream, 4)); }
float ReadFloat(int32_t stream) { return std::bit_cast<float>(readValue(stream, 4)); }

vxStr* ReadString(int32_t handle) {
    vxStream& stream = requireStream(handle);
    uint8_t lengthBytes[4];
    // A length cut short is the end of the data, as is a negative one.
    if (stream.read(lengthBytes, 4) != 4) return strings::createEmpty();
    int32_t length = int32_t(uint32_t(lengthBytes[0]) | uint32_t(lengthBytes[1]) << 8 | uint32_t(lengthBytes[2]) << 16 |
                             uint32_t(lengthBytes[3]) << 24);
    std::string text;
    // A length of 70000 is read as 65536 and then 4464 bytes. A negative or zero length skips the
    // loop and gives an empty string.
    while (int32_t(text.size()) < length) {
        int32_t piece = std::min(length - int32_t(text.size()), kStringPiece);
        size_t start = text.size();
        text.resize(start + size_t(piece));
        int32_t delivered = std::clamp(stream.read(text.data() + start, piece), 0, piece);
        // Cuts off the part of the piece that was not filled, so the string holds received bytes
        // alone.
        text.resize(start + size_t(delivered));
        // A short piece means the stream has no more to give for now; the program gets what
        // arrived so far.
        if (delivered < piece) break;
    }
    return strings::create(text);
}

vxStr* ReadLine(int32_t handle) {
    vxStream& stream = requireStream(handle);
    std::string line;
    char byte;
    // Only a line feed or a failed read ends the line. Carriage returns are dropped wherever they
    // stand, so "a\rb\n" gives "ab", and a last line without a line feed is still returned.
    while (stream.read(&byte, 1) == 1 && byte != '\n') {
        if (byte != '\r') line += byte;
    }
    return strings::create(line);
}

void WriteByte(int32_t stream, int32_t value) { writeValue(stream, uint32_t(value), 1); }
void WriteShort(int32_t stream, int32_t value) { writeValue(stream, uint32_t(value), 2); }
void WriteInt(int32_t stream, int32_t value) { writeValue(stream, uint32_t(value), 4); }
void WriteFloat(int32_t stream, float value) { writeValue(stream, std::bit_cast<uint32_t>(value), 4); }

void WriteString(int32_t handle, vxStr* string) {
    StringArgument text(string);
    vxStream& stream = requireStream(handle);
    // The 4-byte length goes first because ReadString reads it to know how many bytes follow.
    writeValue(stream, uint32_t(text.text().size()), 4);
    stream.write(text.text().data(), int32_t(text.text().size()));
}

void WriteLine(int32_t handle, vxStr* string) {
    StringArgument text(string);
    vxStream& stream = requireStream(handle);
    stream.write(text.text().data(), int32_t(text.text().size()));
    // ReadLine takes both bytes off again, so a line without breaks of its own comes back
    // unchanged.
    stream.write("\r\n", 2);
}

void CopyStream(int32_t sourceHandle, int32_t destinationHandle, int32_t bufferSize) {
    vxStream& source = requireStream(sourceHandle);
    vxStream& destination = requireStream(destinationHandle);
    if (bufferSize < 1 || bufferSize > kMaxCopyBuffer) runtimeError("Illegal buffer size");
    auto buffer = std::make_unique<char[]>(size_t(bufferSize));
    // Any value but 0 stops the copy, so a failure on either side ends it just as the end of the
    // stream does.
    while (source.eof() == 0 && destination.eof() == 0) {
        int32_t count = std::clamp(source.read(buffer.get(), bufferSize), 0, bufferSize);
        destination.write(buffer.get(), count);
        // The short block has been written by now. With 2500 bytes and a buffer of 1024, the
        // blocks are 1024, 1024 and 452, and the last one ends the loop. A source that merely
        // timed out ends it too.
        if (count < bufferSize) break;
    }
}

}  // namespace vexil
