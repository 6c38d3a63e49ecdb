#include "graphics/gl/CanvasTexture.h"

#include <cstring>
#include <memory>

#include "graphics/Canvas.h"

namespace vexil::graphics::gl {
namespace {

CanvasTexture::Transfers counted;

// Standard 32-bit pixels, and 24-bit rows that hold whole pixels, move as they are; every
// other layout goes through a 32-bit BGRA staging copy and the format's exact conversions.
bool movesDirectly(const Canvas& canvas) {
    const int bpp = canvas.format().bytesPerPixel();
    return canvas.format().isStandard() && (bpp == 4 || (bpp == 3 && canvas.pitch() % 3 == 0));
}

}  // namespace

CanvasTexture::Transfers CanvasTexture::transfers() { return counted; }

CanvasTexture::CanvasTexture(int width, int height) : texture_(Texture::make()), width_(width), height_(height) {
    glBindTexture(GL_TEXTURE_2D, texture_.name());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
}

CanvasTexture& CanvasTexture::upToDate(Canvas& canvas) {
    auto* copy = static_cast<CanvasTexture*>(canvas.gpuCopy());
    if (!copy || copy->width_ != canvas.width() || copy->height_ != canvas.height()) {
        copy = new CanvasTexture(canvas.width(), canvas.height());
        canvas.setGpuCopy(std::unique_ptr<GpuCopy>(copy));
    }
    glBindTexture(GL_TEXTURE_2D, copy->name());
    if (!copy->gpuNewer_ && (!copy->inStep_ || copy->syncedCount_ != canvas.changeCount())) copy->upload(canvas);
    return *copy;
}

void CanvasTexture::upload(const Canvas& canvas) {
    const PixelFormat& format = canvas.format();
    const int bpp = format.bytesPerPixel();
    if (movesDirectly(canvas)) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, canvas.pitch() / bpp);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, bpp == 4 ? GL_BGRA : GL_BGR, GL_UNSIGNED_BYTE,
                        canvas.pixels());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else {
        staging_.resize(size_t(width_) * size_t(height_));
        uint32_t* out = staging_.data();
        for (int y = 0; y < height_; ++y) {
            const uint8_t* in = canvas.address(0, y);
            for (int x = 0; x < width_; ++x, in += bpp) *out++ = format.readPixel(in);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, staging_.data());
    }
    syncedCount_ = canvas.changeCount();
    inStep_ = true;
    ++counted.uploads;
}

bool CanvasTexture::inStepWith(const Canvas& canvas) const {
    return gpuNewer_ || (inStep_ && syncedCount_ == canvas.changeCount());
}

void CanvasTexture::markInStep(const Canvas& canvas) {
    if (gpuNewer_) return;
    inStep_ = true;
    syncedCount_ = canvas.changeCount();
}

void CanvasTexture::readBack(Canvas& canvas) {
    const PixelFormat& format = canvas.format();
    const int bpp = format.bytesPerPixel();
    glBindTexture(GL_TEXTURE_2D, texture_.name());
    if (movesDirectly(canvas) && bpp == 4) {
        glPixelStorei(GL_PACK_ROW_LENGTH, canvas.pitch() / bpp);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, canvas.pixels());
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    } else {
        staging_.resize(size_t(width_) * size_t(height_));
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, staging_.data());
        const uint32_t* in = staging_.data();
        for (int y = 0; y < height_; ++y) {
            uint8_t* out = canvas.address(0, y);
            for (int x = 0; x < width_; ++x, out += bpp) format.writePixel(out, *in++);
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    gpuNewer_ = false;
    canvas.changed(canvas.fullRect());
    syncedCount_ = canvas.changeCount();
    inStep_ = true;
    ++counted.readbacks;
}

}  // namespace vexil::graphics::gl
