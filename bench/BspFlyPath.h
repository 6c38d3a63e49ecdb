// The camera path of the level fly-through, in the level file's own axes (z up): a closed loop
// through the level's spawn points at eye height, each frame looking at a point further along.
#pragma once

#include <array>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace vexil::bench {

struct FlyStop {
    std::array<float, 3> eye, target;
};

// `frames` stops spaced evenly by distance along the loop; none when the level has fewer than
// two spawn points.
inline std::vector<FlyStop> bspFlyPath(const std::string& entities, int frames) {
    using Point = std::array<float, 3>;
    std::vector<Point> points;
    static const std::regex block(R"re(\{([^}]*)\})re"), spawn(R"re("classname"\s+"(info_player|team_CTF_\w*spawn))re"),
        origin(R"re("origin"\s+"(\S+) (\S+) (\S+)")re");
    for (auto it = std::sregex_iterator(entities.begin(), entities.end(), block); it != std::sregex_iterator(); ++it) {
        const std::string body = (*it)[1];
        std::smatch at;
        if (!std::regex_search(body, spawn) || !std::regex_search(body, at, origin)) continue;
        points.push_back({std::stof(at[1]), std::stof(at[2]), std::stof(at[3]) + 40});
    }
    std::vector<FlyStop> stops;
    if (points.size() < 2) return stops;
    std::vector<float> start{0};  // distance along the loop at each point
    const auto distance = [](const Point& a, const Point& b) {
        return std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    };
    for (size_t i = 0; i < points.size(); ++i)
        start.push_back(start.back() + distance(points[i], points[(i + 1) % points.size()]));
    const float length = start.back();
    const auto along = [&](float s) {
        s = std::fmod(s, length);
        size_t i = 0;
        while (i + 2 < start.size() && start[i + 1] <= s) ++i;
        const Point &a = points[i], &b = points[(i + 1) % points.size()];
        const float t = start[i + 1] > start[i] ? (s - start[i]) / (start[i + 1] - start[i]) : 0;
        return Point{a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
    };
    for (int f = 0; f < frames; ++f) {
        const float s = length * float(f) / float(frames);
        stops.push_back({along(s), along(s + 64)});
    }
    return stops;
}

}  // namespace vexil::bench
