/*
 * Keeps one transform per extension in an ordered map that reset() refills and lookup() extends on
 * demand.
 */
#include "engine3d/loaders/LoaderMatrices.h"

namespace vexil::engine3d::loaders {

void LoaderMatrices::reset() {
    entries_.clear();
    entries_["x"] = Transform();
    entries_["3ds"] = Transform(Matrix({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), {});
}

void LoaderMatrices::set(std::string_view extension, const Transform& matrix) {
    entries_.insert_or_assign(std::string(extension), matrix);
}

const Transform& LoaderMatrices::lookup(std::string_view extension) {
    auto found = entries_.find(extension);
    // Map nodes stay put on insertion, so a returned reference holds until reset() clears the map.
    if (found == entries_.end()) found = entries_.emplace(std::string(extension), Transform()).first;
    return found->second;
}

}  // namespace vexil::engine3d::loaders
