// The published list of registrations, read from tests/fixtures/registrations.json.
#pragma once

#include <string>
#include <vector>

namespace vexil::test {

struct PublishedRegistration {
    std::string group;
    std::string text;
    std::string kind;
    std::string linkerName;
};

std::vector<PublishedRegistration> publishedRegistrations();

}  // namespace vexil::test
