#include "graphics/ImageFile.h"

#include <FreeImage.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "graphics/ImageHeaders.h"
#include "sys/LoadFailure.h"

namespace vexil::graphics {
namespace {

// Files past this size are not read at all.
constexpr long kMaxFileBytes = long(1) << 30;

// Notes why a load fails (the warning of a debug run) and gives nothing.
std::nullopt_t failed(std::string reason) {
    sys::noteLoadFailure(std::move(reason));
    return std::nullopt;
}

std::string sizeText(int64_t width, int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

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

// The bytes being decoded, read through FreeImage's I/O callbacks. A read that comes up short
// marks the data as cut short: FreeImage's readers fill missing pixels rather than fail.
// Readers that fill a buffer byte-wise in blocks (JPEG, RLE targa) ask once for more than a
// whole file holds, so a short byte read counts only when it gets nothing or comes again.
struct Source {
    std::span<const uint8_t> bytes;
    size_t position = 0;
    bool cutShort = false;
    int shortByteReads = 0;
    int shortReads = 0;
    // Past kShortReadBudget short reads, a read throws kEndOfData (see endMayThrow).
    bool endThrows = false;
};

// The XBM reader reads its bits one character at a time, ignoring the count, and waits for a
// hex digit for ever past the end. Its loader catches message texts, frees its buffer and
// fails, so past a budget of short reads (valid files of other formats have one) it is thrown
// one. Other readers either see the end themselves or are bounded by the checks below.
const char* const kEndOfData = "end of data";
constexpr int kShortReadBudget = 1024;

bool endMayThrow(FREE_IMAGE_FORMAT type) { return type == FIF_XBM; }

unsigned DLL_CALLCONV readBytes(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto& source = *static_cast<Source*>(handle);
    if (size == 0 || count == 0) return 0;
    const size_t left = source.bytes.size() - source.position;
    const size_t items = std::min<size_t>(count, left / size);
    const size_t bytes = items * size;
    if (items < count) {
        if (source.endThrows && ++source.shortReads > kShortReadBudget) throw kEndOfData;
        if (size == 1 && source.shortByteReads < 2) ++source.shortByteReads;
        if (items == 0 || size > 1 || source.shortByteReads > 1) source.cutShort = true;
    }
    std::memcpy(buffer, source.bytes.data() + source.position, bytes);
    // What lies past the end reads as zeros: some readers ignore the count and go on with the
    // buffer, and a zero block length or code ends their loops instead of repeating stale bytes.
    std::memset(static_cast<uint8_t*>(buffer) + bytes, 0, size_t(size) * count - bytes);
    source.position += bytes;
    return unsigned(items);
}

int DLL_CALLCONV seekBytes(fi_handle handle, long offset, int origin) {
    auto& source = *static_cast<Source*>(handle);
    const int64_t base = origin == SEEK_SET   ? 0
                         : origin == SEEK_CUR ? int64_t(source.position)
                                              : int64_t(source.bytes.size());
    const int64_t target = base + offset;
    if (origin != SEEK_SET && origin != SEEK_CUR && origin != SEEK_END) return -1;
    if (target < 0 || target > int64_t(source.bytes.size())) return -1;
    source.position = size_t(target);
    return 0;
}

long DLL_CALLCONV tellBytes(fi_handle handle) { return long(static_cast<Source*>(handle)->position); }

FreeImageIO readerIo() {
    FreeImageIO io{};
    io.read_proc = &readBytes;
    io.seek_proc = &seekBytes;
    io.tell_proc = &tellBytes;
    return io;
}

FREE_IMAGE_FORMAT formatOf(FreeImageIO& io, Source& source, const std::string& name) {
    FREE_IMAGE_FORMAT type = FreeImage_GetFileTypeFromHandle(&io, &source, int(source.bytes.size()));
    source = Source{source.bytes};
    if (type == FIF_UNKNOWN && !name.empty()) type = FreeImage_GetFIFFromFilename(name.c_str());
    if (type == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(type)) return FIF_UNKNOWN;
    return type;
}

// Formats whose FreeImage readers fail on hostile files in ways a header check cannot rule
// out. PSD unpacks RLE rows without bounds (and trusts the depth), writing past its buffers.
// FreeImage's OpenEXR stream never reports the end of the data, which OpenEXR expects it to do
// by throwing its own exception type, so a damaged file reads on past its end, for seconds.
// IFF walks its chunks until their sizes add up to the declared one, however far past the end.
// XPM leaks what it reads on damaged files. CUT moves up a row at each row end it reads,
// past the top of the bitmap when the data has more rows than the header.
bool refused(FREE_IMAGE_FORMAT type) {
    return type == FIF_PSD || type == FIF_EXR || type == FIF_IFF || type == FIF_XPM || type == FIF_CUT;
}

// The declared sizes and depths of formats whose readers trust them.
bool declaredHeaderAcceptable(FREE_IMAGE_FORMAT type, std::span<const uint8_t> bytes) {
    switch (type) {
        case FIF_GIF: return gifHeaderAcceptable(bytes);
        case FIF_DDS: return ddsHeaderAcceptable(bytes);
        case FIF_HDR: return hdrHeaderAcceptable(bytes);
        case FIF_ICO: return icoHeaderAcceptable(bytes);
        case FIF_JNG:
        case FIF_MNG: return pngChunksWithinData(bytes);
        case FIF_RAS: return rasHeaderAcceptable(bytes);
        case FIF_SGI: return sgiHeaderAcceptable(bytes);
        case FIF_WBMP: return wbmpHeaderAcceptable(bytes);
        case FIF_XBM: return xbmHeaderAcceptable(bytes);
        default: return true;
    }
}

// Readers that decode pixel by pixel from the file, zeros past its end, up to the size their
// header declares: an image declared far larger than its data keeps them busy for seconds.
// A byte of their run-length codings gives at most kMaxExpansion bytes of pixels (a two-byte
// run of 128 one-byte pixels, or a little less for BMP's and PCX's).
constexpr int64_t kMaxExpansion = 128;

bool decodesBytewise(FREE_IMAGE_FORMAT type) {
    switch (type) {
        case FIF_BMP:
        case FIF_HDR:
        case FIF_PBM:
        case FIF_PBMRAW:
        case FIF_PCX:
        case FIF_PFM:
        case FIF_PGM:
        case FIF_PGMRAW:
        case FIF_PPM:
        case FIF_PPMRAW:
        case FIF_RAS:
        case FIF_TARGA: return true;
        default: return false;
    }
}

bool dataCanHold(FREE_IMAGE_FORMAT type, FIBITMAP* header, size_t bytes) {
    const int64_t pixelBytes =
        (int64_t(FreeImage_GetWidth(header)) * FreeImage_GetHeight(header) * FreeImage_GetBPP(header) + 7) / 8;
    return !decodesBytewise(type) || pixelBytes <= kMaxExpansion * int64_t(bytes);
}

// FreeImage's load with `flags`; null where the reader fails or stops at the end of the data.
Bitmap load(FREE_IMAGE_FORMAT type, FreeImageIO& io, Source& source, int flags) {
    source = Source{source.bytes};
    source.endThrows = endMayThrow(type);
    try {
        return Bitmap(FreeImage_LoadFromHandle(type, &io, &source, flags));
    } catch (const char*) {
        source.cutShort = true;
        return nullptr;
    }
}

// Checks what the header declares, reading only the header where the format allows it, so a
// hostile size or depth is refused before FreeImage allocates or decodes the pixels.
bool headerAcceptable(FREE_IMAGE_FORMAT type, FreeImageIO& io, Source& source) {
    if (refused(type) || !declaredHeaderAcceptable(type, source.bytes)) return false;
    if (!FreeImage_FIFSupportsNoPixels(type)) return true;
    Bitmap header = load(type, io, source, FIF_LOAD_NOPIXELS);
    return header && acceptableImageSize(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get())) &&
           dataCanHold(type, header.get(), source.bytes.size());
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

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return failed(std::strerror(errno));
    const long size = std::ftell(file.get());
    if (size == 0) return failed("the file is empty");
    if (size < 0 || size > kMaxFileBytes) return failed("the file is larger than 1 GiB");
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) return failed(std::strerror(errno));
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return failed("the file cannot be read");
    return bytes;
}

// A decoded image as a 32-bit BGRA bitmap (rows bottom-up, as FreeImage stores them).
struct Decoded {
    Bitmap bitmap;
    int width = 0, height = 0;
    bool ownAlpha = false;

    // Calls `put(x, y, argb)` for every pixel, rows top-down.
    template <typename Put>
    void forEachPixel(Put&& put) const {
        for (int y = 0; y < height; ++y) {
            const BYTE* in = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
            for (int x = 0; x < width; ++x, in += 4) {
                put(x, y,
                    uint32_t(in[FI_RGBA_ALPHA]) << 24 | uint32_t(in[FI_RGBA_RED]) << 16 |
                        uint32_t(in[FI_RGBA_GREEN]) << 8 | in[FI_RGBA_BLUE]);
            }
        }
    }
};

std::optional<Decoded> decode(std::span<const uint8_t> bytes, const std::string& name) {
    silenceFreeImage();
    if (bytes.empty() || bytes.size() > size_t(std::numeric_limits<int32_t>::max())) return failed("no image data");
    FreeImageIO io = readerIo();
    Source source{bytes};
    const FREE_IMAGE_FORMAT type = formatOf(io, source, name);
    if (type == FIF_UNKNOWN) return failed("not an image in a format the image decoder (FreeImage) reads");
    if (!headerAcceptable(type, io, source))
        return failed(std::string(FreeImage_GetFormatFromFIF(type)) +
                      " image refused: a damaged header, or a size beyond the largest image (" +
                      std::to_string(Canvas::kMaxSide) + " pixels on a side, 64 Mi pixels in all)");

    Bitmap bitmap = load(type, io, source, 0);
    if (!bitmap || source.cutShort || !FreeImage_HasPixels(bitmap.get()))
        return failed(std::string(FreeImage_GetFormatFromFIF(type)) + " image damaged or cut short");
    const int64_t width = FreeImage_GetWidth(bitmap.get()), height = FreeImage_GetHeight(bitmap.get());
    if (!acceptableImageSize(width, height))
        return failed(sizeText(width, height) + ": beyond the largest image (" + std::to_string(Canvas::kMaxSide) +
                      " pixels on a side, 64 Mi pixels in all)");
    const bool ownAlpha = FreeImage_GetBPP(bitmap.get()) == 32 || FreeImage_IsTransparent(bitmap.get());
    bitmap = to32Bits(std::move(bitmap));
    if (!bitmap || FreeImage_GetWidth(bitmap.get()) != width || FreeImage_GetHeight(bitmap.get()) != height) {
        return failed("the image cannot be converted to 32 bits");
    }
    return Decoded{std::move(bitmap), int(width), int(height), ownAlpha};
}

}  // namespace

std::optional<ArgbImage> decodeArgbImage(std::span<const uint8_t> bytes, const std::string& name) {
    auto decoded = decode(bytes, name);
    if (!decoded) return std::nullopt;
    ArgbImage image{decoded->width, decoded->height, decoded->ownAlpha, {}};
    image.pixels.reserve(size_t(image.width) * size_t(image.height));
    decoded->forEachPixel([&](int, int, uint32_t argb) { image.pixels.push_back(argb); });
    return image;
}

std::unique_ptr<Canvas> decodeImage(std::span<const uint8_t> bytes, const std::string& name, const PixelFormat& format,
                                    int flags) {
    auto decoded = decode(bytes, name);
    if (!decoded) return nullptr;
    auto canvas = Canvas::create(decoded->width, decoded->height, format, flags);
    if (!canvas) return nullptr;
    decoded->forEachPixel([&](int x, int y, uint32_t argb) { format.writePixel(canvas->address(x, y), argb); });
    return canvas;
}

std::optional<ArgbImage> loadArgbImage(const std::string& path) {
    auto bytes = readWholeFile(path);
    return bytes ? decodeArgbImage(*bytes, path) : std::nullopt;
}

std::unique_ptr<Canvas> loadImageFile(const std::string& path, const PixelFormat& format, int flags) {
    auto bytes = readWholeFile(path);
    return bytes ? decodeImage(*bytes, path, format, flags) : nullptr;
}

}  // namespace vexil::graphics
