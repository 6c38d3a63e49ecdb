/*
 * Manages a canvas's pixel memory, drawing state and change tracking, and reads, writes and copies
 * single pixels. The clipped operations add the origin, test the viewport, sync with the GPU copy
 * and only then touch the bytes; those that write finish with changed(), which raises the counter,
 * informs the GPU copy and updates the collision mask. The fast operations leave syncing to the
 * caller, and the writing ones raise only the counter. The outermost lock and unlock compare that
 * counter to decide whether the mask must be rebuilt.
 */
#include "graphics/Canvas.h"

#include "graphics/GpuCopy.h"

#include <cstring>
#include <new>

namespace vexil::graphics {
namespace {

constexpr std::align_val_t kSurfaceAlignment{64};
// Bytes after the last row, so that a raw copy of up to four bytes from any pixel stays in
// the allocation whatever the source's depth.
constexpr size_t kTailBytes = 4;

}  // namespace

// Memory from the aligned operator new must be released with the same alignment, which the default
// deleter would not do.
void Canvas::FreeBytes::operator()(uint8_t* bytes) const { ::operator delete(bytes, kSurfaceAlignment); }

std::unique_ptr<Canvas> Canvas::create(int width, int height, const PixelFormat& format, int flags) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
    // Rounds the row up to a multiple of 4 bytes: 5 pixels of 3 bytes are 15, plus 3 is 18, masked
    // to 16.
    const int pitch = (width * format.bytesPerPixel() + 3) & ~3;
    const size_t bytes = size_t(pitch) * size_t(height) + kTailBytes;
    auto* pixels = static_cast<uint8_t*>(::operator new(bytes, kSurfaceAlignment, std::nothrow));
    if (!pixels) return nullptr;
    std::memset(pixels, 0, bytes);
    return std::unique_ptr<Canvas>(new Canvas(width, height, format, flags, pitch, pixels));
}

// Members initialise in the order the class declares them, so width_, height_ and colorArgb_ are
// set before viewport_ and color_ use them. Keep that order in the header.
Canvas::Canvas(int width, int height, const PixelFormat& format, int flags, int pitch, uint8_t* pixels)
    : width_(width),
      height_(height),
      flags_(flags),
      pitch_(pitch),
      format_(format),
      pixels_(pixels),
      viewport_(fullRect()),
      mask_(format.fromArgb(0)),
      color_(format.fromArgb(colorArgb_)),
      clearColor_(format.fromArgb(0xFF000000)) {}

// Defined here because the header only forward-declares GpuCopy, and unique_ptr needs the full
// type to delete it.
Canvas::~Canvas() = default;

void Canvas::setGpuCopy(std::unique_ptr<GpuCopy> copy) { gpuCopy_ = std::move(copy); }

// Requires a GPU copy; syncForCpu tests for one before calling.
void Canvas::pullFromGpu(const Rect& area) {
    if (gpuCopy_->newerThanCanvasIn(area)) gpuCopy_->readBack(*this, area);
}

void Canvas::syncForDrawing(const Rect& area) {
    if (gpuCopy_ && gpuCopy_->newerThanCanvasIn(area)) gpuCopy_->drawingOver(*this, area);
}

void Canvas::syncForOverwrite(const Rect& area) {
    if (gpuCopy_ && gpuCopy_->newerThanCanvasIn(area)) gpuCopy_->overwriting(*this, area);
}

void Canvas::setViewport(int x, int y, int width, int height) {
    // The sums are 64-bit because x + width can pass the int range, as with x = 2147483647 and
    // width 1.
    viewport_ = clipTo(fullRect(), x, y, int64_t(x) + width, int64_t(y) + height);
}

void Canvas::setColor(uint32_t argb) {
    colorArgb_ = argb | 0xFF000000;
    color_ = format_.fromArgb(colorArgb_);
}

void Canvas::setClearColor(uint32_t argb) { clearColor_ = format_.fromArgb(argb | 0xFF000000); }

void Canvas::setMaskColor(uint32_t argb) {
    const uint32_t mask = format_.fromArgb(argb);
    // Compared as surface pixels, so two ARGB values that convert to the same pixel cause no
    // rebuild.
    if (mask == mask_) return;
    mask_ = mask;
    if (hasCollisionMask()) buildCollisionMask();
}

void Canvas::lock() {
    if (lockCount_ == 0) syncForCpu();
    if (lockCount_++ == 0) changeCountAtLock_ = changeCount_;
}

void Canvas::unlock() {
    if (lockCount_ == 0) return;
    // After two locks the first unlock only lowers the count to 1; the second reaches 0 and may
    // rebuild.
    if (--lockCount_ == 0 && changeCount_ != changeCountAtLock_ && hasCollisionMask()) buildCollisionMask();
}

void Canvas::changed(const Rect& area) {
    // Raised first, so that the GPU copy is given the number of this change.
    ++changeCount_;
    const Rect inside = intersect(fullRect(), area);
    if (gpuCopy_) gpuCopy_->cpuChanged(inside, changeCount_);
    if (hasCollisionMask()) updateCollisionMask(inside);
}

uint32_t Canvas::readPixel(int x, int y) {
    const int64_t px = int64_t(x) + origin_.x, py = int64_t(y) + origin_.y;
    if (!viewport_.contains(px, py)) return maskColor();
    // The viewport lies within the surface, so narrowing to int loses nothing.
    syncForCpu({int(px), int(py), int(px) + 1, int(py) + 1});
    return format_.readPixel(address(int(px), int(py)));
}

void Canvas::writePixel(int x, int y, uint32_t argb) {
    const int64_t px = int64_t(x) + origin_.x, py = int64_t(y) + origin_.y;
    if (!viewport_.contains(px, py)) return;
    // Must precede the write, or GPU pixels brought back later could replace the new one.
    syncForDrawing({int(px), int(py), int(px) + 1, int(py) + 1});
    format_.writePixel(address(int(px), int(py)), argb);
    changed({int(px), int(py), int(px) + 1, int(py) + 1});
}

uint32_t Canvas::readPixelFast(int x, int y) const {
    if (!fullRect().contains(x, y)) return 0;
    return format_.readPixel(address(x, y));
}

void Canvas::writePixelFast(int x, int y, uint32_t argb) {
    if (!fullRect().contains(x, y)) return;
    format_.writePixel(address(x, y), argb);
    ++changeCount_;
}

void Canvas::copyPixel(int x, int y, Canvas& source, int sourceX, int sourceY) {
    const int64_t sx = int64_t(sourceX) + source.origin_.x, sy = int64_t(sourceY) + source.origin_.y;
    const int64_t dx = int64_t(x) + origin_.x, dy = int64_t(y) + origin_.y;
    if (!source.viewport_.contains(sx, sy) || !viewport_.contains(dx, dy)) return;
    syncForCpu({int(dx), int(dy), int(dx) + 1, int(dy) + 1});
    source.syncForCpu({int(sx), int(sy), int(sx) + 1, int(sy) + 1});
    // The size is this canvas's: 4 bytes read from a 2-byte source's last pixel can run 2 past it,
    // which kTailBytes covers.
    const uint32_t bits = PixelFormat::loadRaw(source.address(int(sx), int(sy)), bpp());
    format_.storeRaw(address(int(dx), int(dy)), bits);
    changed({int(dx), int(dy), int(dx) + 1, int(dy) + 1});
}

void Canvas::copyPixelFast(int x, int y, const Canvas& source, int sourceX, int sourceY) {
    if (!source.fullRect().contains(sourceX, sourceY) || !fullRect().contains(x, y)) return;
    format_.storeRaw(address(x, y), PixelFormat::loadRaw(source.address(sourceX, sourceY), bpp()));
    ++changeCount_;
}

void Canvas::swapPixels(Canvas& other) {
    if (other.width_ != width_ || other.height_ != height_ || !(other.format_ == format_)) return;
    // GPU copies go with their pixels, so a render is shown without coming back to the CPU and
    // what a copy knew of its pixels' changes still holds.
    std::unique_ptr<GpuCopy> mine = std::move(gpuCopy_), others = std::move(other.gpuCopy_);
    // Asked before changed() raises the counters, since afterwards the answer would concern the
    // new counts.
    const bool mineTracks = mine && mine->tracks(*this);
    const bool othersTracks = others && others->tracks(other);
    std::swap(pixels_, other.pixels_);
    // Neither canvas holds a GPU copy at this point, so none is told of a CPU change, while
    // existing collision masks are updated from the exchanged pixels.
    changed(fullRect());
    other.changed(other.fullRect());
    gpuCopy_ = std::move(others);
    other.gpuCopy_ = std::move(mine);
    if (othersTracks) gpuCopy_->follow(*this);
    if (mineTracks) other.gpuCopy_->follow(other);
}

void Canvas::backUp() {
    syncForCpu();
    const size_t bytes = size_t(pitch_) * size_t(height_);
    backup_.assign(pixels(), pixels() + bytes);
}

void Canvas::restore() {
    if (backup_.empty()) return;
    std::memcpy(pixels(), backup_.data(), backup_.size());
    // Swapping with an empty vector gives the memory back and makes isBackedUp() false, so a
    // second restore does nothing.
    std::vector<uint8_t>().swap(backup_);
    changed(fullRect());
}

}  // namespace vexil::graphics
