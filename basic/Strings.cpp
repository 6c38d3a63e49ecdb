#include "basic/Strings.h"

#include <memory>
#include <unordered_map>

#include "host/VxEx.h"

namespace vexil::strings {
namespace {

struct Table {
    std::unordered_map<uint32_t, std::unique_ptr<vxStr>> live;
    std::unordered_map<const vxStr*, uint32_t> references;
    uint32_t nextReference = 1;
};

Table& table() {
    static Table strings;
    return strings;
}

}  // namespace

vxStr* create(std::string_view text) {
    Table& t = table();
    auto string = std::make_unique<vxStr>(vxStr{std::string(text)});
    vxStr* created = string.get();
    uint32_t reference = t.nextReference++;
    t.references[created] = reference;
    t.live[reference] = std::move(string);
    return created;
}

void release(vxStr* string) {
    if (!string) return;
    Table& t = table();
    auto found = t.references.find(string);
    if (found == t.references.end()) return;
    uint32_t reference = found->second;
    t.references.erase(found);
    t.live.erase(reference);
}

vxStr* fromReference(uint32_t reference) {
    Table& t = table();
    auto found = t.live.find(reference);
    if (found == t.live.end()) runtimeError("String does not exist");
    return found->second.get();
}

uint32_t toReference(const vxStr* string) {
    if (!string) return 0;
    return table().references.at(string);
}

void releaseAll() {
    Table& t = table();
    t.live.clear();
    t.references.clear();
}

}  // namespace vexil::strings
