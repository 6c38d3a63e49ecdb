// The bank commands and the bank module that registers them.
#include <algorithm>
#include <bit>
#include <cstring>

#include "basic/StringArgument.h"
#include "host/HandleTable.h"
#include "host/VxEx.h"
#include "io/Bank.h"
#include "io/BankCommands.h"
#include "io/Stream.h"
#include "platform/AppWindow.h"

namespace vexil {
namespace {

// The table owns the banks through unique_ptr and is built at the first call, so no other static
// object can meet it unconstructed.
HandleTable<vxBank, std::unique_ptr<vxBank>>& banks() {
    static HandleTable<vxBank, std::unique_ptr<vxBank>> liveBanks;
    return liveBanks;
}

vxBank& requireBank(int32_t handle) { return banks().get(uint32_t(handle), "vxBank"); }

// The bank's bytes from `offset` on, after checking the handle and that `count` bytes fit.
uint8_t* requireRange(int32_t handle, int32_t offset, int32_t count) {
    vxBank& bank = requireBank(handle);
    if (!bank.contains(offset, count)) runtimeError("Offset out of range");
    // The pointer holds until the bank is resized or freed, so each command fetches it anew. For
    // an empty bank it is null, which passes the check only with offset 0 and count 0.
    return bank.data() + offset;
}

// Must run before the size reaches vxBank, where a negative value cast to size_t would become a
// huge capacity.
void requireSize(int32_t size) {
    if (size < 0) runtimeError("Illegal bank size");
}

// Assembles the value with the lowest byte first, whatever the host's byte order. Bytes 34 12 with
// size 2 give 0x12, then 0x1234. The upper bits stay 0, so PeekByte yields 0 to 255 and PeekShort
// 0 to 65535, never a negative number.
uint32_t load(int32_t bank, int32_t offset, int32_t size) {
    const uint8_t* bytes = requireRange(bank, offset, size);
    uint32_t value = 0;
    for (int32_t i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// The mirror of load: the low byte goes first and bits beyond `size` bytes are dropped, so 0x1234
// stored with size 1 leaves 0x34.
void store(int32_t bank, int32_t offset, uint32_t value, int32_t size) {
    uint8_t* bytes = requireRange(bank, offset, size);
    for (int32_t i = 0; i < size; ++i, value >>= 8) bytes[i] = uint8_t(value);
}

}  // namespace

int32_t CreateBank(int32_t size) {
    requireSize(size);
    return int32_t(banks().add(std::make_unique<vxBank>(size)));
}

void FreeBank(int32_t bank) { banks().remove(uint32_t(bank)); }

int32_t BankSize(int32_t bank) { return requireBank(bank).size(); }

void ResizeBank(int32_t bank, int32_t size) {
    vxBank& resized = requireBank(bank);
    requireSize(size);
    resized.resize(size);
}

void CopyBank(int32_t sourceBank, int32_t sourceOffset, int32_t destinationBank, int32_t destinationOffset,
              int32_t count) {
    const uint8_t* source = requireRange(sourceBank, sourceOffset, count);
    // Both ranges are checked before a byte moves, so an error leaves the destination as it was.
    uint8_t* destination = requireRange(destinationBank, destinationOffset, count);
    // A count of 0 is legal even on an empty bank, whose null data must not reach memmove.
    if (count > 0) std::memmove(destination, source, size_t(count));
}

int32_t PeekByte(int32_t bank, int32_t offset) { return int32_t(load(bank, offset, 1)); }
int32_t PeekShort(int32_t bank, int32_t offset) { return int32_t(load(bank, offset, 2)); }
int32_t PeekInt(int32_t bank, int32_t offset) { return int32_t(load(bank, offset, 4)); }
// The bits are reinterpreted, not converted: 0x3F800000 reads as 1.0. PokeFloat does the reverse.
float PeekFloat(int32_t bank, int32_t offset) { return std::bit_cast<float>(load(bank, offset, 4)); }
void PokeByte(int32_t bank, int32_t offset, int32_t value) { store(bank, offset, uint32_t(value), 1); }
void PokeShort(int32_t bank, int32_t offset, int32_t value) { store(bank, offset, uint32_t(value), 2); }
void PokeInt(int32_t bank, int32_t offset, int32_t value) { store(bank, offset, uint32_t(value), 4); }
void PokeFloat(int32_t bank, int32_t offset, float value) { store(bank, offset, std::bit_cast<uint32_t>(value), 4); }

int32_t ReadBytes(int32_t bank, int32_t stream, int32_t offset, int32_t count) {
    uint8_t* bytes = requireRange(bank, offset, count);
    int32_t delivered = requireStream(stream).read(bytes, count);
    // Keeps the result within the requested count, whatever the stream reports.
    return std::clamp(delivered, 0, count);
}

int32_t WriteBytes(int32_t bank, int32_t stream, int32_t offset, int32_t count) {
    const uint8_t* bytes = requireRange(bank, offset, count);
    return requireStream(stream).write(bytes, count);
}

int32_t CallDLL(vxStr* libraryName, vxStr* functionName, int32_t inBank, int32_t outBank) {
    StringArgument library(libraryName);
    StringArgument function(functionName, library);
    // Handle 0 stands for no bank and is passed on as a null pointer with size 0; any other handle
    // must be a live bank.
    vxBank* in = inBank ? &requireBank(inBank) : nullptr;
    vxBank* out = outBank ? &requireBank(outBank) : nullptr;
    AppWindow* window = AppWindow::current();
    if (!window) return 0;
    return window->callDll(library.text(), function.text(), in ? in->data() : nullptr, in ? in->size() : 0,
                           out ? out->data() : nullptr, out ? out->size() : 0);
}

void freeAllBanks() { banks().clear(); }

}  // namespace vexil
