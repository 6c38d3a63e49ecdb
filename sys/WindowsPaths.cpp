/*
 * Finds files on a case-sensitive system under names whose letter case may be wrong. resolvePath
 * goes through the path from the left and looks up each component under the real name found for
 * its parent, first as written, then by scanning the sorted result of listDirectory. The wildcard
 * functions work on text alone and don't touch the disk.
 */
#include "sys/WindowsPaths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

namespace vexil::sys {
namespace {

bool exists(const std::string& path) {
    struct stat status;
    // lstat doesn't follow links, so a link whose target is gone still counts as existing.
    return lstat(path.c_str(), &status) == 0;
}

std::string join(const std::string& directory, std::string_view name) {
    if (directory.empty()) return std::string(name);
    if (directory.back() == '/') return directory + std::string(name);
    return directory + '/' + std::string(name);
}

// The first entry of `directory` equal to `name` ignoring letter case.
std::optional<std::string> findIgnoringCase(const std::string& directory, const std::string& name) {
    // An empty directory is the start of a relative path. The list is sorted, so of "README" and
    // "Readme" a search for "readme" takes "README" each time.
    auto entries = listDirectory(directory.empty() ? "." : directory);
    if (!entries) return std::nullopt;
    for (const std::string& entry : *entries) {
        if (strcasecmp(entry.c_str(), name.c_str()) == 0) return entry;
    }
    return std::nullopt;
}

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    int order = strcasecmp(a.c_str(), b.c_str());
    // Names that differ only in case are ordered by their bytes, which makes the result
    // independent of the order on disk.
    return order != 0 ? order < 0 : a < b;
}

}  // namespace

std::string resolvePath(std::string_view name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || exists(path)) return path;

    std::string resolved = path.front() == '/' ? "/" : "";
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string component = path.substr(start, end - start);
        start = end + 1;
        // Doubled separators vanish here: "a//b" is walked as "a/b".
        if (component.empty()) continue;
        std::string exact = join(resolved, component);
        if (component == "." || component == ".." || exists(exact)) {
            resolved = exact;
            continue;
        }
        if (auto match = findIgnoringCase(resolved, component)) {
            resolved = join(resolved, *match);
            continue;
        }
        // Nothing matches: the rest stays as written.
        resolved = exact;
        // With a folder "data" that has no match for "New", "Data\New\x.txt" becomes
        // "data/New/x.txt".
        if (start < path.size()) resolved = join(resolved, path.substr(start));
        break;
    }
    // The walk drops a final separator, so it is put back.
    if (path.back() == '/' && (resolved.empty() || resolved.back() != '/')) resolved += '/';
    return resolved;
}

std::optional<std::vector<std::string>> listDirectory(const std::string& directory) {
    DIR* scan = opendir(directory.c_str());
    if (!scan) return std::nullopt;
    std::vector<std::string> entries;
    while (const dirent* entry = readdir(scan)) {
        std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") entries.push_back(std::move(entryName));
    }
    closedir(scan);
    std::sort(entries.begin(), entries.end(), lessIgnoringCase);
    // Added after sorting, because a name such as "!a" would sort ahead of them.
    entries.insert(entries.begin(), {".", ".."});
    return entries;
}

bool hasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool matchesWildcards(std::string_view pattern, std::string_view name) {
    auto same = [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); };
    size_t p = 0, n = 0;
    size_t star = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && same(pattern[p], name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the latest star, which first matches nothing. On a mismatch its run grows
            // by one character and matching resumes behind it: "*.txt" against "a.b.txt" grows the
            // run to "a.b". Earlier stars need no retry.
            star = p++;
            starName = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace vexil::sys
