// The shared libraries CallDLL has loaded, kept with the functions found in them until the
// cache is destroyed, which unloads them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vexil {

class DllCache {
public:
    // Libraries named without a folder are looked for in `programDirectory` first.
    explicit DllCache(std::string programDirectory);
    ~DllCache();
    DllCache(const DllCache&) = delete;
    DllCache& operator=(const DllCache&) = delete;

    // Calls `int function(void* in, int inSize, void* out, int outSize)` of the library; 0 when
    // the library or the function can't be found (nothing is cached then).
    int32_t call(std::string_view library, std::string_view function, void* in, int32_t inSize, void* out,
                 int32_t outSize);

    // The files tried for a library name, in order: "name.dll" stands for "name.so" and
    // "libname.so" in the program's folder, then for the same names on the system's search path.
    std::vector<std::string> candidates(std::string_view library) const;

private:
    using Function = int (*)(void*, int, void*, int);
    struct Library {
        void* handle;
        std::map<std::string, Function, std::less<>> functions;
    };

    Library* load(std::string_view name);

    std::string programDirectory_;
    std::map<std::string, Library, std::less<>> libraries_;
};

}  // namespace vexil
