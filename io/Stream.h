// The byte stream every stream command works on: files, TCP and UDP connections.
#pragma once

#include <cstdint>

namespace vexil {

class vxStream {
public:
    // Enters the stream in the set of live streams under a new handle.
    vxStream();
    // Leaves the set of live streams.
    virtual ~vxStream();
    vxStream(const vxStream&) = delete;
    vxStream& operator=(const vxStream&) = delete;

    // Copies at most `count` bytes into `buffer`; the number delivered, 0 to count. A short
    // count means the stream ended, timed out or failed; `eof` tells which.
    virtual int32_t read(void* buffer, int32_t count) = 0;
    // Hands `count` bytes to the stream; the number accepted.
    virtual int32_t write(const void* buffer, int32_t count) = 0;
    // The number of bytes `read` can deliver without waiting.
    virtual int32_t avail() = 0;
    // 0 while more data may come, 1 once the stream has ended, -1 after a failure.
    virtual int32_t eof() = 0;

    // What the program holds for this stream.
    uint32_t handle() const { return handle_; }
    // The live stream `handle` stands for, or null.
    static vxStream* find(uint32_t handle);

private:
    uint32_t handle_;
};

// The live stream `handle` stands for; any other value is the runtime error
// "Stream does not exist".
vxStream& requireStream(int32_t handle);

}  // namespace vexil
