/*
 * Reads the registrations fixture by plain text search instead of a JSON parser, so it relies on
 * the file's spacing and key order.
 */
#include "tests/unit/RegistrationList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vexil::test {
namespace {

// The JSON string value of `key` in `object`; the file only escapes quotes and backslashes.
std::string stringField(const std::string& object, const std::string& key) {
    // The marker includes one space after the colon; a key written any other way counts as absent
    // and gives an empty string.
    std::string marker = "\"" + key + "\": \"";
    size_t at = object.find(marker);
    if (at == std::string::npos) return "";
    std::string value;
    for (at += marker.size(); at < object.size() && object[at] != '"'; ++at) {
        if (object[at] == '\\') ++at;
        value += object[at];
    }
    return value;
}

}  // namespace

std::vector<PublishedRegistration> publishedRegistrations() {
    std::ifstream in(VEXIL_SOURCE_DIR "/tests/fixtures/registrations.json");
    std::stringstream content;
    content << in.rdbuf();
    std::string json = content.str();
    std::vector<PublishedRegistration> list;
    size_t at = json.find("\"registrations\"");
    // Each entry is the text from "index" up to the next "params", so the four fields must stand
    // between those keys. A file that cannot be read gives an empty text, no entries and a test
    // failure below.
    while ((at = json.find("\"index\"", at)) != std::string::npos) {
        size_t end = json.find("\"params\"", at);
        std::string object = json.substr(at, end - at);
        list.push_back({stringField(object, "group"), stringField(object, "text"), stringField(object, "kind"),
                        stringField(object, "linker_name")});
        at = end;
    }
    EXPECT_FALSE(list.empty()) << "tests/fixtures/registrations.json not found";
    return list;
}

}  // namespace vexil::test
