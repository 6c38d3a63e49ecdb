// The stream module: the commands every kind of stream shares, in registration order.
#include "host/Registrar.h"
#include "host/RuntimeModule.h"
#include "io/StreamCommands.h"

namespace vexil {
namespace {

// Binds the stream commands to the names and parameter lists that programs see.
class StreamModule final : public RuntimeModule {
public:
    const char* name() const override { return "stream"; }
    void link(Registrar& r) override {
        // The mark before each name follows the C++ type: % for int32_t, # for float, $ for
        // vxStr*. A command that returns void starts without a mark, and parameters keep the order
        // of the C++ function.
        r.function<&Eof>("%Eof%stream");
        r.function<&ReadAvail>("%ReadAvail%stream");
        r.function<&ReadByte>("%ReadByte%stream");
        r.function<&ReadShort>("%ReadShort%stream");
        r.function<&ReadInt>("%ReadInt%stream");
        r.function<&ReadFloat>("#ReadFloat%stream");
        r.function<&ReadString>("$ReadString%stream");
        r.function<&ReadLine>("$ReadLine%stream");
        r.function<&WriteByte>("WriteByte%stream%byte");
        r.function<&WriteShort>("WriteShort%stream%short");
        r.function<&WriteInt>("WriteInt%stream%int");
        r.function<&WriteFloat>("WriteFloat%stream#float");
        r.function<&WriteString>("WriteString%stream$string");
        r.function<&WriteLine>("WriteLine%stream$string");
        // The 16384 lies within the 1 to 1 MiB range that CopyStream accepts.
        r.function<&CopyStream>("CopyStream%src_stream%dest_stream%buffer_size=16384");
    }
};

}  // namespace

// Built on the first call and shared by later ones.
RuntimeModule& streamModule() {
    static StreamModule module;
    return module;
}
}  // namespace vexil
