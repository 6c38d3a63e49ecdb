// Reading the program's data statements: one process-wide read position, moved by Restore.
#include <bit>
#include <cstdint>
#include <string>

#include "basic/BasicArrays.h"
#include "basic/StringConversions.h"
#include "host/Runtime.h"
#include "host/VxEx.h"

namespace vexil {
namespace {

enum class DataKind : int32_t { End = 0, Int = 1, Float = 2, Text = 4 };

struct DataEntry {
    DataKind kind;
    uint32_t value;
};

guest::GuestAddr readPosition = 0;

// The entry at the read position; the end of the data and unknown kinds are runtime errors.
DataEntry currentEntry() {
    guest::GuestMemory& memory = runtime::memory();
    DataEntry entry{DataKind(memory.read<int32_t>(readPosition)), memory.read<uint32_t>(readPosition + 4)};
    switch (entry.kind) {
        case DataKind::Int:
        case DataKind::Float:
        case DataKind::Text: return entry;
        case DataKind::End: runtimeError("Out of data");
        default: runtimeError("Bad data type");
    }
    return entry;
}

void advance() { readPosition += 8; }

std::string entryText(const DataEntry& entry) { return runtime::memory().readCString(entry.value); }

// Truncation toward zero as the processor does it: out of range and NaN give -2147483648.
int32_t truncateToInt(float value) {
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) return INT32_MIN;
    return int32_t(value);
}

}  // namespace

void vxRestore(guest::GuestPointer entry) { readPosition = entry.address; }

int32_t vxReadInt() {
    DataEntry entry = currentEntry();
    int32_t value = entry.kind == DataKind::Int     ? int32_t(entry.value)
                    : entry.kind == DataKind::Float ? truncateToInt(std::bit_cast<float>(entry.value))
                                                    : strings::textToInt(entryText(entry));
    advance();
    return value;
}

float vxReadFloat() {
    DataEntry entry = currentEntry();
    float value = entry.kind == DataKind::Int     ? float(int32_t(entry.value))
                  : entry.kind == DataKind::Float ? std::bit_cast<float>(entry.value)
                                                  : strings::textToFloat(entryText(entry));
    advance();
    return value;
}

vxStr* vxReadStr() {
    DataEntry entry = currentEntry();
    std::string text = entry.kind == DataKind::Int     ? strings::intToText(int32_t(entry.value))
                       : entry.kind == DataKind::Float ? strings::floatToText(std::bit_cast<float>(entry.value))
                                                       : entryText(entry);
    advance();
    return strings::create(text);
}

}  // namespace vexil
