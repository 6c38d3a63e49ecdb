// The matrix each model file extension's loader applies to what it loads, set by LoaderMatrix.
// A new 3D scene starts with "x" as the identity and "3ds" exchanging y and z.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine3d/geom/Transform.h"

namespace vexil::engine3d::loaders {

class LoaderMatrices {
public:
    LoaderMatrices() { reset(); }

    // Only the entries of a new scene.
    void reset();
    // Replaces the entry of the extension, stored as given (lookups use lower case).
    void set(std::string_view extension, const Transform& matrix);
    // The entry of the extension; an identity entry is made for one that has none.
    const Transform& lookup(std::string_view extension);

private:
    std::map<std::string, Transform, std::less<>> entries_;
};

}  // namespace vexil::engine3d::loaders
