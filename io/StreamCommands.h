// The stream commands: typed values on any stream, little-endian, no padding, no tags. Stream
// arguments are handles; an unknown one is the runtime error "Stream does not exist".
#pragma once

#include <cstdint>

#include "basic/Strings.h"

namespace vexil {

int32_t Eof(int32_t stream);
int32_t ReadAvail(int32_t stream);
// Fixed-size reads: the bytes that arrive, zeros for those that do not.
int32_t ReadByte(int32_t stream);
int32_t ReadShort(int32_t stream);
int32_t ReadInt(int32_t stream);
float ReadFloat(int32_t stream);
// A length, then that many bytes: "" when the length does not arrive whole or is negative,
// the bytes that arrived when the text is cut short.
vxStr* ReadString(int32_t stream);
// Up to LF or the end of the stream; CR is dropped wherever it is.
vxStr* ReadLine(int32_t stream);
void WriteByte(int32_t stream, int32_t value);
void WriteShort(int32_t stream, int32_t value);
void WriteInt(int32_t stream, int32_t value);
void WriteFloat(int32_t stream, float value);
void WriteString(int32_t stream, vxStr* string);
void WriteLine(int32_t stream, vxStr* string);
// Copies until either stream is at its end or a read comes up short. Buffer sizes outside
// 1 to 1 MiB are the runtime error "Illegal buffer size".
void CopyStream(int32_t source, int32_t destination, int32_t bufferSize);

}  // namespace vexil
