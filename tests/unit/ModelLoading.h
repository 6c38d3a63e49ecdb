// A test's model folder and the texture library and loader matrices that loading a model file
// through the loader table needs.
#pragma once

#include <gtest/gtest.h>

#include <fstream>

#include "engine3d/loaders/ModelFiles.h"
#include "tests/unit/TextureTestSupport.h"

namespace vexil::test {

// Gives each test its own folder, removed with its contents afterwards; a test writes a model's
// bytes with write() and passes the returned path to load().
struct ModelLoading : ::testing::Test {
    void SetUp() override {
        folder =
            graphics::texture::test::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::filesystem::path path = folder / name;
        // The stream is a temporary, so the file is flushed and closed before its path is
        // returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
    std::unique_ptr<engine3d::MeshModel> load(const std::string& path, int hints = engine3d::loaders::kLoadAnimated) {
        return engine3d::loaders::loadModelFile(path, hints, matrices, textures);
    }

    std::filesystem::path folder;
    // Must stay declared before textures: members are initialised in declaration order, and the
    // library's initialiser uses this store.
    graphics::texture::test::TestCanvasStore canvases;
    graphics::texture::TextureLibrary textures{canvases, graphics::texture::test::testDevice()};
    engine3d::loaders::LoaderMatrices matrices;
};

}  // namespace vexil::test
