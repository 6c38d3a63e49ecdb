#include "io/Stream.h"

#include "host/HandleTable.h"
#include "host/VxEx.h"

namespace vexil {
namespace {

HandleTable<vxStream>& liveStreams() {
    static HandleTable<vxStream> streams;
    return streams;
}

}  // namespace

vxStream::vxStream() : handle_(liveStreams().add(this)) {}

vxStream::~vxStream() { liveStreams().remove(handle_); }

vxStream* vxStream::find(uint32_t handle) { return liveStreams().find(handle); }

vxStream& requireStream(int32_t handle) {
    vxStream* stream = vxStream::find(uint32_t(handle));
    if (!stream) runtimeError("Stream does not exist");
    return *stream;
}

}  // namespace vexil
