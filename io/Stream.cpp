#include "io/Stream.h"

#include "host/HandleTable.h"
#include "host/VxEx.h"

namespace vexil {
namespace {

// Never destroyed: streams that other static objects own may leave it at process exit.
HandleTable<vxStream>& liveStreams() {
    static auto* streams = new HandleTable<vxStream>;
    return *streams;
}

}  // namespace

vxStream::vxStream() : handle_(liveStreams().add(this)) {}

vxStream::~vxStream() { liveStreams().remove(handle_); }

vxStream* vxStream::find(uint32_t handle) { return liveStreams().find(handle); }

vxStream& requireStream(int32_t handle) { return liveStreams().get(uint32_t(handle), "Stream"); }

}  // namespace vexil
