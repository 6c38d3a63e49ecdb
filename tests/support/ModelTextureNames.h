// Clears the texture names of what a 3DS or X file holds, so that building it loads no texture:
// for fuzzers (a fuzzed name could open any file on the machine) and for timing the builders
// alone.
#pragma once

#include "engine3d/loaders/ThreeDsFile.h"
#include "engine3d/loaders/XFile.h"

namespace vexil::test {

inline void clearTextureNames(engine3d::ThreeDsFile& file) {
    for (engine3d::ThreeDsMaterial& material : file.materials) material.textureFile.clear();
}

inline void clearTextureNames(engine3d::XFrame& frame) {
    for (engine3d::XMesh& mesh : frame.meshes)
        if (mesh.materialList)
            for (engine3d::XMaterial& material : mesh.materialList->materials) material.textureFile.clear();
    for (engine3d::XFrame& child : frame.children) clearTextureNames(child);
}

inline void clearTextureNames(engine3d::XFile& file) { clearTextureNames(file.root); }

}  // namespace vexil::test
