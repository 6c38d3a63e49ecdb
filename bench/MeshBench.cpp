// vexil_mesh_bench: building a 100,352-triangle grid mesh from program code (AddVertex and
// AddTriangle, ns per call, the guest call included, next to CountVertices, a command that only
// looks its surface up), and UpdateNormals on such a mesh next to
// the same smoothing written in plain C++ (a tolerant map from position to normal sum, looked up
// at every triangle corner).
#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <map>

#include "bench/ProgramPhases.h"
#include "bench/guest/mesh.h"
#include "engine3d/mesh/MeshBody.h"
#include "engine3d/mesh/SurfaceHandles.h"

namespace {

using namespace vexil::engine3d;

void MeshProgram(benchmark::State& state) {
    for (auto _ : state) {
        try {
            const auto t = vexil::bench::timeProgramPhases(VEXIL_BENCH_MESH_MODULE, 5, "offscreen");
            state.counters["AddVertex_ns"] = (t[1] - t[0]) / MESH_BENCH_VERTICES * 1e9;
            state.counters["AddTriangle_ns"] = (t[2] - t[1]) / MESH_BENCH_TRIANGLES * 1e9;
            state.counters["CountVertices_ns"] = (t[3] - t[2]) / MESH_BENCH_VERTICES * 1e9;
            state.counters["UpdateNormals_ms"] = (t[4] - t[3]) * 1e3;
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
        }
    }
}
BENCHMARK(MeshProgram)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same grid as the program builds, with a bumpy height so that normals differ.
void buildGrid(MeshBody& body) {
    Surface& surface = body.createSurface({});
    constexpr int n = MESH_BENCH_GRID;
    surface.reserve(MESH_BENCH_VERTICES, MESH_BENCH_TRIANGLES);
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            Vertex v;
            v.position = {float(x), float((x * z) & 7), float(z)};
            surface.addVertex(v);
        }
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const auto c = uint16_t(z * (n + 1) + x);
            surface.addTriangle({{c, uint16_t(c + n + 1), uint16_t(c + n + 2)}});
            surface.addTriangle({{c, uint16_t(c + n + 2), uint16_t(c + 1)}});
        }
    }
}

// What the two commands do on the host once the call has arrived: the surface looked up by
// handle, the vertex or triangle appended.
void BuildGridHost(benchmark::State& state) {
    constexpr int n = MESH_BENCH_GRID;
    for (auto _ : state) {
        MeshBody body;
        const auto handle = int32_t(surfaceHandle(body.createSurface({})));
        const auto start = std::chrono::steady_clock::now();
        for (int z = 0; z <= n; ++z) {
            for (int x = 0; x <= n; ++x) {
                Vertex v;
                v.position = {float(x), 0, float(z)};
                v.coords[0] = v.coords[1] = {float(x), float(z)};
                requireSurface(handle).addVertex(v);
            }
        }
        const auto vertices = std::chrono::steady_clock::now();
        for (int z = 0; z < n; ++z) {
            for (int x = 0; x < n; ++x) {
                const auto c = uint16_t(z * (n + 1) + x);
                requireSurface(handle).addTriangle({{c, uint16_t(c + n + 1), uint16_t(c + n + 2)}});
                requireSurface(handle).addTriangle({{c, uint16_t(c + n + 2), uint16_t(c + 1)}});
            }
        }
        const auto triangles = std::chrono::steady_clock::now();
        state.counters["AddVertex_ns"] =
            std::chrono::duration<double, std::nano>(vertices - start).count() / MESH_BENCH_VERTICES;
        state.counters["AddTriangle_ns"] =
            std::chrono::duration<double, std::nano>(triangles - vertices).count() / MESH_BENCH_TRIANGLES;
    }
}
BENCHMARK(BuildGridHost)->Unit(benchmark::kMillisecond);

void UpdateNormalsEngine(benchmark::State& state) {
    MeshBody body;
    buildGrid(body);
    for (auto _ : state) {
        body.surface(0).setPosition(0, body.surface(0).vertices()[0].position);  // a new geometry version
        body.updateNormals();
        benchmark::DoNotOptimize(body.surface(0).vertices()[7].normal);
    }
    state.counters["triangles"] = MESH_BENCH_TRIANGLES;
}
BENCHMARK(UpdateNormalsEngine)->Unit(benchmark::kMillisecond);

void UpdateNormalsPlain(benchmark::State& state) {
    MeshBody body;
    buildGrid(body);
    const auto source = body.surface(0).vertices();
    std::vector<Vertex> vertices(source.begin(), source.end());
    std::vector<Triangle> triangles(body.surface(0).triangles().begin(), body.surface(0).triangles().end());
    struct Order {
        bool operator()(const Vector& a, const Vector& b) const { return tolerantLess(a, b); }
    };
    for (auto _ : state) {
        std::map<Vector, Vector, Order> sums;
        for (const Triangle& t : triangles) {
            const Vector& p0 = vertices[t.v[0]].position;
            Vector n = (vertices[t.v[1]].position - p0).cross(vertices[t.v[2]].position - p0);
            const float length = n.length();
            if (length <= 0.000001f) continue;
            n = n / length;
            for (uint16_t corner : t.v) sums[vertices[corner].position] += n;
        }
        for (Vertex& v : vertices) v.normal = sums[v.position].normalized();
        benchmark::DoNotOptimize(vertices[7].normal);
    }
    state.counters["triangles"] = MESH_BENCH_TRIANGLES;
}
BENCHMARK(UpdateNormalsPlain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
