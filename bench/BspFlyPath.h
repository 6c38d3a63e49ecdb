// The camera path of the level fly-through, in the level file's own axes (z up): a closed loop
// through the level's spawn points at eye height, each frame looking at a point further along.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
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
    // Each entity is a {...} block of "key" "value" pairs.
    for (size_t open = entities.find('{'); open != std::string::npos; open = entities.find('{', open + 1)) {
        const size_t close = entities.find('}', open);
        if (close == std::string::npos) break;
        std::vector<std::string> quoted;
        for (size_t q = entities.find('"', open); q < close; q = entities.find('"', q + 1)) {
            const size_t end = entities.find('"', q + 1);
            if (end == std::string::npos || end > close) break;
            quoted.push_back(entities.substr(q + 1, end - q - 1));
            q = end;
        }
        bool isSpawn = false;
        const std::string* origin = nullptr;
        for (size_t k = 0; k + 1 < quoted.size(); k += 2) {
            const std::string& value = quoted[k + 1];
            if (quoted[k] == "classname")
                isSpawn =
                    value.rfind("info_player", 0) == 0 || (value.rfind("team_CTF_", 0) == 0 && value.size() >= 14 &&
                                                           value.compare(value.size() - 5, 5, "spawn") == 0);
            if (quoted[k] == "origin") origin = &value;
        }
        Point p{};
        if (isSpawn && origin && std::sscanf(origin->c_str(), "%f %f %f", &p[0], &p[1], &p[2]) == 3) {
            p[2] += 40;
            points.push_back(p);
        }
        open = close;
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
