/*
 * Plays tracker modules through libxmp: a context is created, loaded and started in that order,
 * and a failure releases what the earlier steps built. The feed then owns the context and renders
 * from it on each read.
 */
#include "sys/audio/ModuleFile.h"

#include <xmp.h>

namespace vexil::sys::audio {
namespace {

constexpr int kModuleRate = 44100;

class ModuleFeed final : public PcmFeed {
public:
    explicit ModuleFeed(xmp_context context) : context_(context) {}
    // Undoes the three steps of `openModuleFile` in reverse order.
    ~ModuleFeed() override {
        xmp_end_player(context_);
        xmp_release_module(context_);
        xmp_free_context(context_);
    }
    int rate() const override { return kModuleRate; }
    int channels() const override { return 2; }
    // Gives the whole request or nothing.
    size_t read(int16_t* out, size_t frames) override {
        // Loop count 0: the song starts over at its end, as music does.
        if (xmp_play_buffer(context_, out, int(frames * 2 * sizeof(int16_t)), 0) != 0) return 0;
        return frames;
    }
    // Restarting the player goes back to the beginning without loading the file again.
    void rewind() override {
        xmp_end_player(context_);
        xmp_start_player(context_, kModuleRate, 0);
    }

private:
    xmp_context context_;
};

}  // namespace

std::unique_ptr<PcmFeed> openModuleFile(const std::string& path) {
    xmp_context context = xmp_create_context();
    if (!context) return nullptr;
    if (xmp_load_module(context, path.c_str()) != 0) {
        xmp_free_context(context);
        return nullptr;
    }
    if (xmp_start_player(context, kModuleRate, 0) != 0) {
        xmp_release_module(context);
        xmp_free_context(context);
        return nullptr;
    }
    return std::make_unique<ModuleFeed>(context);
}

}  // namespace vexil::sys::audio
