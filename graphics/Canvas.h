// A canvas: a software surface of pixels in host memory in one PixelFormat, with the drawing
// state of the 2D commands (colours, origin, handle, viewport, font, change counter, locks and
// an optional collision mask) and the drawing operations themselves.
//
// Drawing operations take canvas coordinates plus the origin and clip to the viewport; the
// fast pixel operations take raw coordinates and only refuse those outside the surface.
// Coordinates are 32-bit program values; sums of them are formed in 64 bits, so no input
// makes an operation touch memory outside the surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/PixelFormat.h"
#include "graphics/Rect.h"

namespace vexil::graphics {

class Font;
class GpuCopy;
class GraphicsDriver;

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Flags a canvas is created with (how its surface is meant to be used).
namespace canvas_flags {
inline constexpr int kTextureColor = 1;
inline constexpr int kTextureAlpha = 2;
inline constexpr int kTextureMask = 4;
inline constexpr int kTextureMipmap = 8;
inline constexpr int kClampU = 16;
inline constexpr int kClampV = 32;
inline constexpr int kSphereMap = 64;
inline constexpr int kVideoMemoryTexture = 0x100;
inline constexpr int kHighColorTexture = 0x200;
inline constexpr int kTexture = 0x1000;
inline constexpr int kSystemMemory = 0x2000;
inline constexpr int kSystemMemoryArgb = 0x4000;
}  // namespace canvas_flags

class Canvas {
public:
    static constexpr int kMaxSide = 16384;

    // A canvas of width x height in `format` with mask colour black, colour white, clear
    // colour black, origin and handle 0, 0 and the full viewport; its pixels are 0. Null when a
    // side is not in 1 .. kMaxSide or memory runs out.
    static std::unique_ptr<Canvas> create(int width, int height, const PixelFormat& format, int flags = 0);

    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    int width() const { return width_; }
    int height() const { return height_; }
    int flags() const { return flags_; }
    const PixelFormat& format() const { return format_; }
    Rect fullRect() const { return {0, 0, width_, height_}; }

    // The surface: `pitch` bytes per row. A software surface stays at one address for the
    // canvas's life, so it can be read and written whether or not the canvas is locked.
    uint8_t* pixels() { return pixels_.get(); }
    const uint8_t* pixels() const { return pixels_.get(); }
    int pitch() const { return pitch_; }
    uint8_t* address(int x, int y) { return pixels_.get() + size_t(y) * size_t(pitch_) + size_t(x) * bpp(); }
    const uint8_t* address(int x, int y) const {
        return pixels_.get() + size_t(y) * size_t(pitch_) + size_t(x) * bpp();
    }

    GraphicsDriver* driver() const { return driver_; }
    void setDriver(GraphicsDriver* driver) { driver_ = driver; }
    Font* font() const { return font_; }
    void setFont(Font* font) { font_ = font; }

    // Drawing state.
    Point origin() const { return origin_; }
    void setOrigin(int x, int y) { origin_ = {x, y}; }
    Point handle() const { return handle_; }
    void setHandle(int x, int y) { handle_ = {x, y}; }
    Rect viewport() const { return viewport_; }
    // The rectangle x, y, width x height intersected with the full rectangle (no origin);
    // an empty intersection leaves nothing drawable.
    void setViewport(int x, int y, int width, int height);
    void resetViewport() { viewport_ = fullRect(); }

    // The colour and clear colour are stored opaque (alpha 0xFF); the getters give them back
    // converted from the surface format, so quantised to it.
    void setColor(uint32_t argb);
    uint32_t color() const { return format_.toArgb(color_); }
    uint32_t colorArgb() const { return colorArgb_; }
    uint32_t colorPixel() const { return color_; }
    void setClearColor(uint32_t argb);
    uint32_t clearColor() const { return format_.toArgb(clearColor_); }
    uint32_t clearColorPixel() const { return clearColor_; }
    // The mask colour keeps its alpha. Pixels of this colour are left out of colour-keyed
    // blits and are clear in the collision mask.
    void setMaskColor(uint32_t argb);
    uint32_t maskColor() const { return format_.toArgb(mask_); }
    uint32_t maskPixel() const { return mask_; }

    // Locks nest. The last unlock rebuilds the collision mask when the canvas changed since
    // the first lock (so raw writes through pixels() are picked up).
    void lock();
    void unlock();
    int lockCount() const { return lockCount_; }

    // Incremented by every drawing operation.
    uint32_t changeCount() const { return changeCount_; }

    // The sync point between the canvas and its copy on the GPU (graphics/gl/CanvasTexture),
    // keyed on the change counter and the areas of changes. Code that reads or writes the
    // pixels from outside the drawing operations calls syncForCpu first, for the area it
    // touches or the whole; the drawing operations call it themselves. When the GPU drew there
    // after the canvas's last change, its pixels come back.
    void syncForCpu() { syncForCpu(fullRect()); }
    void syncForCpu(const Rect& area) {
        if (gpuCopy_) pullFromGpu(area);
    }
    // The sync point before a write that covers every pixel of `area` and reads none of them.
    void syncForOverwrite(const Rect& area);
    // The sync point before a drawing that writes some pixels of `area` and reads none.
    void syncForDrawing(const Rect& area);
    GpuCopy* gpuCopy() const { return gpuCopy_.get(); }
    void setGpuCopy(std::unique_ptr<GpuCopy> copy);
    // For writers outside this class (text, images, movies): counts a change of `area` and
    // brings the collision mask up to date there.
    void changed(const Rect& area);

    // Pixels. The clipped forms add the origin and honour the viewport: reads outside give the
    // mask colour, writes outside are ignored. The fast forms use raw coordinates; outside the
    // surface a fast read gives 0 and a fast write is ignored.
    uint32_t readPixel(int x, int y);
    void writePixel(int x, int y, uint32_t argb);
    uint32_t readPixelFast(int x, int y) const;
    void writePixelFast(int x, int y, uint32_t argb);
    // Copies the raw bits of one pixel of `source` (as many bytes as this canvas's pixels
    // have) to x, y here.
    void copyPixel(int x, int y, Canvas& source, int sourceX, int sourceY);
    void copyPixelFast(int x, int y, const Canvas& source, int sourceX, int sourceY);

    // Drawing in the colour (clear: the clear colour), with the origin added and clipped.
    void clear();
    // Fills `area`, clipped to the surface (not to the viewport), with 0xRRGGBB at full alpha:
    // a render's clear when no GPU draws it.
    void fillOpaque(const Rect& area, uint32_t rgb);
    void plot(int x, int y);
    void line(int x1, int y1, int x2, int y2);
    void rect(int x, int y, int width, int height, bool solid);
    void oval(int x, int y, int width, int height, bool solid);
    // Copies width x height pixels of `source` at sourceX, sourceY to x, y here (plus this
    // canvas's origin, minus the source's handle). Not solid: source pixels equal to the
    // source's mask colour are skipped. Source and destination may be the same canvas.
    void blit(int x, int y, Canvas& source, int sourceX, int sourceY, int width, int height, bool solid);

    // Collision mask: one bit per pixel, rows of maskRowWords() words, most significant bit
    // first; a bit is set when the pixel's RGB differs from the mask colour's. Absent until
    // first needed; then kept current by every drawing operation.
    bool hasCollisionMask() const { return !collisionMask_.empty(); }
    void buildCollisionMask();
    const std::vector<uint32_t>& collisionMask() const { return collisionMask_; }
    int maskRowWords() const { return (width_ + 31) / 32; }

    // Pixel-exact overlap tests. The canvas placed at x, y covers the rectangle whose top-left
    // corner is x - handle x, y - handle y. Build the collision masks they need.
    bool collides(int x, int y, Canvas& other, int otherX, int otherY);
    bool collidesWithRect(int x, int y, int rectX, int rectY, int rectWidth, int rectHeight);

    // Exchanges the pixels with `other` (same size and format), as a flip chain does, GPU
    // copies with them; both count a change.
    void swapPixels(Canvas& other);

    // Keeps a copy of the pixels (while the display is suspended) and puts it back.
    void backUp();
    void restore();
    bool isBackedUp() const { return !backup_.empty(); }

private:
    struct FreeBytes {
        void operator()(uint8_t* bytes) const;
    };

    Canvas(int width, int height, const PixelFormat& format, int flags, int pitch, uint8_t* pixels);

    int bpp() const { return format_.bytesPerPixel(); }
    // Fills `area` (inside the surface) with a raw pixel value.
    void fill(const Rect& area, uint32_t pixel);
    void fillSpan(int64_t left, int64_t right, int row, uint32_t pixel);
    void updateCollisionMask(const Rect& area);
    void outlineOval(const Rect& box, const Rect& visible, float ratio, float ry, float cx, float cy);
    void pullFromGpu(const Rect& area);

    int width_, height_, flags_, pitch_;
    PixelFormat format_;
    std::unique_ptr<uint8_t, FreeBytes> pixels_;
    GraphicsDriver* driver_ = nullptr;
    Font* font_ = nullptr;

    uint32_t changeCount_ = 0;
    uint32_t changeCountAtLock_ = 0;
    int lockCount_ = 0;
    std::vector<uint32_t> collisionMask_;
    std::vector<uint8_t> backup_;
    std::unique_ptr<GpuCopy> gpuCopy_;

    Rect viewport_;
    Point origin_, handle_;
    uint32_t mask_ = 0;
    uint32_t colorArgb_ = 0xFFFFFFFF;
    uint32_t color_ = 0;
    uint32_t clearColor_ = 0;
};

// Writes the canvas as an uncompressed 24-bit BMP file (rows bottom-up, each padded to 4
// bytes). False when the file cannot be created or written.
bool saveBmp(Canvas& canvas, const std::string& path);

}  // namespace vexil::graphics
