// vexil_image_bench: drawing a masked 64 x 64 image frame (the canvas blit DrawImage makes)
// next to SDL_BlitSurface with a colour key doing the same in the same run, and the
// pixel-exact test of two 64 x 64 frames overlapping by half.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Figures.h"
#include "graphics/Canvas.h"

namespace {

using vexil::bench::kPerItem;
using vexil::bench::secondsPerItem;
using vexil::graphics::Canvas;
using vexil::graphics::PixelFormat;

constexpr int kSide = 64, kScreenWidth = 640, kScreenHeight = 480;
constexpr int kBlits = 100000;

// Where blit i goes: spread over the screen, some places clipped at the right and bottom.
int placeX(int i) { return (i * 37) % (kScreenWidth - kSide / 2); }
int placeY(int i) { return (i * 53) % (kScreenHeight - kSide / 2); }

// A disc on the mask colour (black): about a fifth of the pixels are masked.
uint32_t discPixel(int x, int y) {
    const int dx = 2 * x - kSide + 1, dy = 2 * y - kSide + 1;
    return dx * dx + dy * dy < kSide * kSide ? 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x80 : 0;
}

void drawImage(benchmark::State& state) {
    auto screen = Canvas::create(kScreenWidth, kScreenHeight, PixelFormat::xrgb8888());
    auto image = Canvas::create(kSide, kSide, PixelFormat::xrgb8888());
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) image->writePixelFast(x, y, discPixel(x, y));
    }
    for (auto _ : state) {
        for (int i = 0; i < kBlits; ++i) screen->blit(placeX(i), placeY(i), *image, 0, 0, kSide, kSide, false);
        benchmark::DoNotOptimize(screen->pixels());
        benchmark::ClobberMemory();
    }
    state.counters[kPerItem] = secondsPerItem(kBlits);
}

void sdlColorKeyBlit(benchmark::State& state) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) + y * image->pitch);
        for (int x = 0; x < kSide; ++x) row[x] = discPixel(x, y) & 0xFFFFFF;
    }
    SDL_SetColorKey(image, SDL_TRUE, 0);
    for (auto _ : state) {
        for (int i = 0; i < kBlits; ++i) {
            SDL_Rect place{placeX(i), placeY(i), kSide, kSide};
            SDL_BlitSurface(image, nullptr, screen, &place);
        }
        benchmark::DoNotOptimize(screen->pixels);
        benchmark::ClobberMemory();
    }
    state.counters[kPerItem] = secondsPerItem(kBlits);
    SDL_FreeSurface(image);
    SDL_FreeSurface(screen);
}

// Two frames, the second placed 32 pixels right of the first. `hit`: both solid, so the first
// overlapping row collides; otherwise the first is drawn only on its left half, so every row
// of the overlap is tested and none collides.
void imagesCollide(benchmark::State& state, bool hit) {
    auto first = Canvas::create(kSide, kSide, PixelFormat::xrgb8888());
    auto second = Canvas::create(kSide, kSide, PixelFormat::xrgb8888());
    first->rect(0, 0, hit ? kSide : kSide / 2, kSide, true);
    second->rect(0, 0, kSide, kSide, true);
    bool result = false;
    for (auto _ : state) {
        result = first->collides(0, 0, *second, kSide / 2, 0);
        benchmark::DoNotOptimize(result);
    }
    if (result != hit) state.SkipWithError("wrong collision result");
    state.counters[kPerItem] = secondsPerItem(1);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("DrawImage/masked64", drawImage);
    benchmark::RegisterBenchmark("SDL_BlitSurface/colorkey64", sdlColorKeyBlit);
    benchmark::RegisterBenchmark("ImagesCollide/half/hit", imagesCollide, true);
    benchmark::RegisterBenchmark("ImagesCollide/half/miss", imagesCollide, false);
    const std::vector<vexil::bench::Ratio> ratios = {
        {"DrawImage / SDL_BlitSurface", "DrawImage/masked64", "SDL_BlitSurface/colorkey64", 0},
    };
    return vexil::bench::runBenchmarks(argc, argv, ratios);
}
