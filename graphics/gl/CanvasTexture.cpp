#include "graphics/gl/CanvasTexture.h"

#include <memory>

#include "graphics/Canvas.h"

namespace vexil::graphics::gl {
namespace {

CanvasTexture::Transfers counted;

// Standard 32-bit pixels, and 24-bit rows that hold whole pixels, move as they are; every
// other layout goes through a 32-bit BGRA staging copy and the format's exact conversions.
bool movesDirectly(const Canvas& canvas) {
    // Row length is given to GL in pixels, so the pitch must divide evenly: 5 pixels of 3 bytes
    // padded to 16 bytes would give 16 / 3 = 5, one byte short of the row, so such a canvas is
    // staged.
    const int bpp = canvas.format().bytesPerPixel();
    return canvas.format().isStandard() && (bpp == 4 || (bpp == 3 && canvas.pitch() % 3 == 0));
}

// Widened before multiplying: 65536 x 65536 is 2^32, which 32 bits can't hold.
uint64_t pixelsOf(const Rect& area) { return uint64_t(area.width()) * uint64_t(area.height()); }

bool meetsAny(const std::vector<Rect>& areas, const Rect& area) {
    for (const Rect& each : areas)
        if (!intersect(each, area).empty()) return true;
    return false;
}

}  // namespace

CanvasTexture::Transfers CanvasTexture::transfers() { return counted; }

// Allocates storage without pixels; pending_ starts as the whole canvas, so the first push fills
// it.
CanvasTexture::CanvasTexture(const Canvas& canvas)
    : texture_(Texture::make()),
      width_(canvas.width()),
      height_(canvas.height()),
      pending_(canvas.fullRect()),
      knownCount_(canvas.changeCount()) {
    glBindTexture(GL_TEXTURE_2D, texture_.name());
    // GL's default minifying filter needs mipmaps, and with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
}

CanvasTexture& CanvasTexture::upToDate(Canvas& canvas) {
    auto* copy = static_cast<CanvasTexture*>(canvas.gpuCopy());
    if (!copy || copy->width_ != canvas.width() || copy->height_ != canvas.height()) {
        copy = new CanvasTexture(canvas);
        canvas.setGpuCopy(std::unique_ptr<GpuCopy>(copy));
    }
    glBindTexture(GL_TEXTURE_2D, copy->name());
    copy->push(canvas);
    return *copy;
}

void CanvasTexture::push(const Canvas& canvas) {
    const Rect changed = tracks(canvas) ? pending_ : canvas.fullRect();
    if (changed.empty() && drawnOver_.empty()) return;
    // After a render only the held areas hold the canvas's current pixels; elsewhere the
    // texture is newer.
    if (gpuNewer_) {
        for (const Rect& held : held_) upload(canvas, intersect(changed, held));
    } else {
        upload(canvas, changed);
    }
    // Areas enter drawnOver_ only after drawingOver has found a compositor, so compositor_ is set
    // here. This follows the uploads because composite unbinds the texture they write to.
    if (!drawnOver_.empty()) {
        for (const Rect& area : drawnOver_) {
            compositor_->composite(canvas, area, framebuffer());
            counted.uploadedPixels += pixelsOf(area);
        }
        drawnOver_.clear();
        glBindTexture(GL_TEXTURE_2D, texture_.name());
    }
    ++counted.uploads;
    pending_ = {};
    knownCount_ = canvas.changeCount();
}

void CanvasTexture::upload(const Canvas& canvas, const Rect& area) {
    if (area.empty()) return;
    const PixelFormat& format = canvas.format();
    const int bpp = format.bytesPerPixel();
    if (movesDirectly(canvas)) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, canvas.pitch() / bpp);
        glTexSubImage2D(GL_TEXTURE_2D, 0, area.left, area.top, area.width(), area.height(), bpp == 4 ? GL_BGRA : GL_BGR,
                        GL_UNSIGNED_BYTE, canvas.address(area.left, area.top));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else {
        staging_.resize(pixelsOf(area));
        uint32_t* out = staging_.data();
        for (int y = area.top; y < area.bottom; ++y) {
            const uint8_t* in = canvas.address(area.left, y);
            for (int x = area.left; x < area.right; ++x, in += bpp) *out++ = format.readPixel(in);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, area.left, area.top, area.width(), area.height(), GL_BGRA, GL_UNSIGNED_BYTE,
                        staging_.data());
    }
    counted.uploadedPixels += pixelsOf(area);
}

// knownCount_ catches up after the change is counted, so the GPU's drawing is not later taken for
// a CPU change to upload. Clearing pending_, held_ and drawnOver_ drops whatever had not gone up,
// so the texture must be up to date before it is drawn into.
void CanvasTexture::drawnOnGpu(Canvas& canvas, const Rect& area) {
    canvas.changed(area);
    gpuNewer_ = true;
    held_.clear();
    drawnOver_.clear();
    pending_ = {};
    knownCount_ = canvas.changeCount();
}

bool CanvasTexture::newerThanCanvasIn(const Rect& area) const {
    if (!gpuNewer_ || area.empty()) return false;
    // One held area has to cover all of `area`; an area spanning two neighbouring ones counts as
    // newer, and so does one that is merely drawn over.
    for (const Rect& held : held_)
        if (within(area, held)) return false;
    return true;
}

void CanvasTexture::readBack(Canvas& canvas, const Rect& wanted) {
    const Rect full = canvas.fullRect();
    uint64_t heldPixels = pixelsOf(wanted);
    for (const Rect& held : held_) heldPixels += pixelsOf(held);
    // On a 100 x 100 canvas, 2000 pixels held and 3000 wanted give 2 * 5000, not above 10000, so a
    // part is read; one more pixel brings back the whole. Overlaps count twice.
    const bool whole = held_.size() + drawnOver_.size() >= kMaxHeldAreas || 2 * heldPixels > pixelsOf(full);
    const Rect area = whole ? full : intersect(full, wanted);
    glBindTexture(GL_TEXTURE_2D, texture_.name());
    // The canvas's own changes where the read lands go up first, so the texture holds every
    // current pixel there.
    if (!tracks(canvas) || !intersect(pending_, area).empty() || meetsAny(drawnOver_, area)) push(canvas);
    // Kept across canvas.changed below, so that the pixels just read are not queued to go up
    // again.
    const Rect stillPending = pending_;
    download(canvas, area);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (area == full) {
        gpuNewer_ = false;
        held_.clear();
    } else {
        held_.push_back(area);
    }
    canvas.changed(area);
    pending_ = stillPending;
    knownCount_ = canvas.changeCount();
    ++counted.readbacks;
    counted.readPixels += pixelsOf(area);
}

// The caller must then write every pixel of `area`: nothing is read back, yet the area counts as
// current on the canvas from here on. With eight areas held already, readBack takes over and
// fetches the whole texture.
void CanvasTexture::overwriting(Canvas& canvas, const Rect& area) {
    if (area == canvas.fullRect()) {
        gpuNewer_ = false;
        held_.clear();
        drawnOver_.clear();
    } else if (held_.size() < kMaxHeldAreas) {
        held_.push_back(intersect(canvas.fullRect(), area));
    } else {
        readBack(canvas, area);
    }
}

// Making it leaves framebuffer 0 bound, so callers take the name first and bind it afterwards.
GLuint CanvasTexture::framebuffer() {
    if (!framebuffer_) {
        framebuffer_ = Framebuffer::make();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.name());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.name(), 0);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return framebuffer_.name();
}

bool CanvasTexture::canDrawOver(const Canvas& canvas) const {
    // The mark needs 32-bit pixels with a byte no drawing writes, and a collision mask would be
    // built from marked pixels.
    const PixelFormat& format = canvas.format();
    return format.isStandard() && format.bytesPerPixel() == 4 && format.alpha().mask == 0 &&
           !canvas.hasCollisionMask() && held_.size() + drawnOver_.size() < kMaxHeldAreas;
}

void CanvasTexture::drawingOver(Canvas& canvas, const Rect& wanted) {
    // A failed build is remembered in noCompositor_, so it is not tried again for each drawing.
    if (!compositor_ && !noCompositor_ && canDrawOver(canvas)) {
        compositor_ = OverlayCompositor::create();
        noCompositor_ = !compositor_;
    }
    const Rect area = intersect(canvas.fullRect(), wanted);
    if (!compositor_ || !canDrawOver(canvas)) {
        readBack(canvas, area);
        return;
    }
    // What the canvas holds there that the texture lacks goes up before the mark replaces it.
    if (!tracks(canvas) || meetsAny(held_, area) || meetsAny(drawnOver_, area)) {
        glBindTexture(GL_TEXTURE_2D, texture_.name());
        push(canvas);
        glBindTexture(GL_TEXTURE_2D, 0);
        // The push has put their pixels in the texture, and the mark is about to wipe some of them
        // from the canvas. Left in held_, marked pixels would pass for current ones.
        std::erase_if(held_, [&](const Rect& held) { return !intersect(held, area).empty(); });
    }
    OverlayCompositor::mark(canvas, area);
    drawnOver_.push_back(area);
}

void CanvasTexture::download(Canvas& canvas, const Rect& area) {
    const PixelFormat& format = canvas.format();
    const int bpp = format.bytesPerPixel();
    const bool direct = movesDirectly(canvas) && bpp == 4;
    if (!direct) staging_.resize(pixelsOf(area));
    uint8_t* to = direct ? canvas.address(area.left, area.top) : reinterpret_cast<uint8_t*>(staging_.data());
    if (direct) glPixelStorei(GL_PACK_ROW_LENGTH, canvas.pitch() / bpp);
    // llvmpipe's rasterizer threads may still be drawing a render into the texture when it is
    // read through another framebuffer or as a texture image, and the read does not wait for
    // them: wait here (the read would have to wait for the render anyway).
    glFinish();
    if (area == canvas.fullRect()) {
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, to);
    } else {
        // A part comes through the framebuffer over the texture.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer());
        glReadPixels(area.left, area.top, area.width(), area.height(), GL_BGRA, GL_UNSIGNED_BYTE, to);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    if (direct) {
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        // The unused byte of a 32-bit format without alpha stays 0, as the CPU writes it.
        if (format.alpha().mask == 0) {
            for (int y = area.top; y < area.bottom; ++y) {
                uint8_t* row = canvas.address(area.left, y);
                for (int x = 0; x < area.width(); ++x) row[size_t(x) * 4 + 3] = 0;
            }
        }
        return;
    }
    const uint32_t* in = staging_.data();
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* out = canvas.address(area.left, y);
        for (int x = area.left; x < area.right; ++x, out += bpp) format.writePixel(out, *in++);
    }
}

void CanvasTexture::cpuChanged(const Rect& area, uint32_t changeCount) {
    // With 5 known and 7 reported, change 6 went by without its area. knownCount_ stays at 5,
    // tracks() turns false and the next push treats the whole canvas as changed.
    if (changeCount != knownCount_ + 1) return;
    pending_ = unite(pending_, area);
    knownCount_ = changeCount;
}

bool CanvasTexture::tracks(const Canvas& canvas) const { return knownCount_ == canvas.changeCount(); }

// Accepts the count without adding an area, so a change not already in pending_ will not be
// uploaded on its account.
void CanvasTexture::follow(const Canvas& canvas) { knownCount_ = canvas.changeCount(); }

}  // namespace vexil::graphics::gl
