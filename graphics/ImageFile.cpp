#include "graphics/ImageFile.h"

#include <FreeImage.h>

#include <cstdio>
#include <limits>
#include <vector>

namespace vexil::graphics {
namespace {

// Files past this size are not read at all.
constexpr long kMaxFileBytes = long(1) << 30;

// FreeImage reports errors through a callback; they never reach the program's output.
void ignoreMessage(FREE_IMAGE_FORMAT, const char*) {}

void silenceFreeImage() {
    static const bool silenced = (FreeImage_SetOutputMessage(&ignoreMessage), true);
    (void)silenced;
}

struct Unload {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, Unload>;

struct CloseMemory {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};

bool acceptableSize(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= Canvas::kMaxSide && height <= Canvas::kMaxSide &&
           width * height <= kMaxImagePixels;
}

FREE_IMAGE_FORMAT formatOf(FIMEMORY* memory, size_t size, const std::string& name) {
    FREE_IMAGE_FORMAT type = FreeImage_GetFileTypeFromMemory(memory, int(size));
    if (type == FIF_UNKNOWN && !name.empty()) type = FreeImage_GetFIFFromFilename(name.c_str());
    if (type == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(type)) return FIF_UNKNOWN;
    return type;
}

// Reads only the header where the format allows it, so a hostile size is refused before
// FreeImage allocates the pixels.
bool headerSizeAcceptable(FREE_IMAGE_FORMAT type, FIMEMORY* memory) {
    if (!FreeImage_FIFSupportsNoPixels(type)) return true;
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    Bitmap header(FreeImage_LoadFromMemory(type, memory, FIF_LOAD_NOPIXELS));
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    return header && acceptableSize(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()));
}

// Any bitmap as 32-bit BGRA (FreeImage's in-memory order on little-endian machines).
Bitmap to32Bits(Bitmap bitmap) {
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap.get());
    if (type != FIT_BITMAP && type != FIT_RGB16 && type != FIT_RGBA16) {
        bitmap.reset(FreeImage_ConvertToStandardType(bitmap.get(), TRUE));
        if (!bitmap) return nullptr;
    }
    if (FreeImage_GetImageType(bitmap.get()) == FIT_BITMAP && FreeImage_GetBPP(bitmap.get()) == 32) return bitmap;
    return Bitmap(FreeImage_ConvertTo32Bits(bitmap.get()));
}

}  // namespace

std::unique_ptr<Canvas> decodeImage(std::span<const uint8_t> bytes, const std::string& name, const PixelFormat& format,
                                    int flags) {
    silenceFreeImage();
    if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int32_t>::max())) return nullptr;
    // FreeImage only reads through this pointer.
    std::unique_ptr<FIMEMORY, CloseMemory> memory(
        FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), DWORD(bytes.size())));
    if (!memory) return nullptr;
    const FREE_IMAGE_FORMAT type = formatOf(memory.get(), bytes.size(), name);
    if (type == FIF_UNKNOWN || !headerSizeAcceptable(type, memory.get())) return nullptr;

    Bitmap bitmap(FreeImage_LoadFromMemory(type, memory.get(), 0));
    if (!bitmap || !FreeImage_HasPixels(bitmap.get())) return nullptr;
    const int64_t width = FreeImage_GetWidth(bitmap.get()), height = FreeImage_GetHeight(bitmap.get());
    if (!acceptableSize(width, height)) return nullptr;
    bitmap = to32Bits(std::move(bitmap));
    if (!bitmap || FreeImage_GetWidth(bitmap.get()) != width || FreeImage_GetHeight(bitmap.get()) != height) {
        return nullptr;
    }

    auto canvas = Canvas::create(int(width), int(height), format, flags);
    if (!canvas) return nullptr;
    for (int y = 0; y < int(height); ++y) {
        // FreeImage stores rows bottom-up.
        const BYTE* source = FreeImage_GetScanLine(bitmap.get(), int(height) - 1 - y);
        for (int x = 0; x < int(width); ++x, source += 4) {
            const uint32_t argb = uint32_t(source[FI_RGBA_ALPHA]) << 24 | uint32_t(source[FI_RGBA_RED]) << 16 |
                                  uint32_t(source[FI_RGBA_GREEN]) << 8 | source[FI_RGBA_BLUE];
            format.writePixel(canvas->address(x, y), argb);
        }
    }
    return canvas;
}

std::unique_ptr<Canvas> loadImageFile(const std::string& path, const PixelFormat& format, int flags) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return nullptr;
    const long size = std::ftell(file.get());
    if (size <= 0 || size > kMaxFileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0) return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return nullptr;
    return decodeImage(bytes, path, format, flags);
}

}  // namespace vexil::graphics
