// The published list of registrations, read from the shared data folder.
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
