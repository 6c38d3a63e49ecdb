/*
 * Ties the basic runtime functions to the names compiled code links against, and their shared
 * state to the life of one module. The create step resets the string, object and type bookkeeping,
 * the link step registers the functions, and the destroy step gives back strings, object tables
 * and guest blocks. The registered functions work on that same state, so they belong between
 * create and destroy.
 */
#include <string>

#include "basic/BasicArrays.h"
#include "basic/BasicObjects.h"
#include "basic/BasicStrings.h"
#include "basic/BlockRegistry.h"
#include "basic/NumericHelpers.h"
#include "basic/Objects.h"
#include "basic/Strings.h"
#include "basic/TypeDescriptors.h"
#include "host/RuntimeModule.h"
#include "platform/AppWindow.h"

namespace vexil {
namespace {

// Writes nothing when there is no current window. The active count drops when an object is
// deleted, the unreleased count when its last reference goes, so an excess of the second shows
// deleted objects that something still refers to.
void RuntimeStats() {
    AppWindow* window = AppWindow::current();
    if (!window) return;
    window->debugLog("Active strings :" + std::to_string(strings::activeCount()));
    window->debugLog("Active objects :" + std::to_string(objects::activeCount()));
    window->debugLog("Unreleased objs:" + std::to_string(objects::unreleasedCount()));
}

class BasicModule final : public RuntimeModule {
public:
    const char* name() const override { return "basic"; }
    bool create() override {
        strings::reset();
        objects::reset();
        types::reset();
        return true;
    }
    void link(Registrar& r) override {
        types::link(r);
        // The text is the name to link against and the template argument is the function itself,
        // so renaming a C++ function must leave its text unchanged.
        r.function<&vxStrLoad>("_vxStrLoad");
        r.function<&vxStrRelease>("_vxStrRelease");
        r.function<&vxStrStore>("_vxStrStore");
        r.function<&vxStrCompare>("_vxStrCompare");
        r.function<&vxStrConcat>("_vxStrConcat");
        r.function<&vxStrToInt>("_vxStrToInt");
        r.function<&vxStrFromInt>("_vxStrFromInt");
        r.function<&vxStrToFloat>("_vxStrToFloat");
        r.function<&vxStrFromFloat>("_vxStrFromFloat");
        r.function<&vxStrConst>("_vxStrConst");
        r.function<&vxDimArray>("_vxDimArray");
        r.function<&vxUndimArray>("_vxUndimArray");
        r.function<&vxArrayBoundsEx>("_vxArrayBoundsEx");
        r.function<&vxVecAlloc>("_vxVecAlloc");
        r.function<&vxVecFree>("_vxVecFree");
        r.function<&vxVecBoundsEx>("_vxVecBoundsEx");
        r.function<&vxObjNew>("_vxObjNew");
        r.function<&vxObjDelete>("_vxObjDelete");
        r.function<&vxObjDeleteEach>("_vxObjDeleteEach");
        r.function<&vxObjRelease>("_vxObjRelease");
        r.function<&vxObjStore>("_vxObjStore");
        r.function<&vxObjCompare>("_vxObjCompare");
        r.function<&vxObjNext>("_vxObjNext");
        r.function<&vxObjPrev>("_vxObjPrev");
        r.function<&vxObjFirst>("_vxObjFirst");
        r.function<&vxObjLast>("_vxObjLast");
        r.function<&vxObjInsBefore>("_vxObjInsBefore");
        r.function<&vxObjInsAfter>("_vxObjInsAfter");
        r.function<&vxObjEachFirst>("_vxObjEachFirst");
        r.function<&vxObjEachNext>("_vxObjEachNext");
        r.function<&vxObjToStr>("_vxObjToStr");
        r.function<&vxObjToHandle>("_vxObjToHandle");
        r.function<&vxObjFromHandle>("_vxObjFromHandle");
        r.function<&vxNullObjEx>("_vxNullObjEx");
        r.function<&vxRestore>("_vxRestore");
        r.function<&vxReadInt>("_vxReadInt");
        r.function<&vxReadFloat>("_vxReadFloat");
        r.function<&vxReadStr>("_vxReadStr");
        r.function<&vxAbs>("_vxAbs");
        r.function<&vxSgn>("_vxSgn");
        r.function<&vxMod>("_vxMod");
        r.function<&vxFAbs>("_vxFAbs");
        r.function<&vxFSgn>("_vxFSgn");
        r.function<&vxFMod>("_vxFMod");
        r.function<&vxFPow>("_vxFPow");
        r.function<&RuntimeStats>("RuntimeStats");
    }
    // Objects are not deleted one by one: their strings go with every other live string.
    void destroy() override {
        // The blocks go last because they contain the object headers and array cells. By then the
        // object tables, which hold addresses inside those blocks, have been emptied.
        strings::releaseAll();
        objects::reset();
        blocks::freeAll();
    }
};

}  // namespace

RuntimeModule& basicModule() {
    // Built at the first call; later calls return the same instance.
    static BasicModule module;
    return module;
}

}  // namespace vexil
