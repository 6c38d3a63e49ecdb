/*
 * Loads samples and music through the kit and gives every playback a channel object that the
 * program can steer by handle. One list owns the channel objects until the driver is destroyed, so
 * the handle table, the pool and the music map hold plain pointers to them. A sound starts its own
 * kit channel and then calls bindChannel to have it wrapped, while music and CD tracks are started
 * here. Sample channels are reused through the pool, and music channels by file name.
 */
#include "platform/audio/AudioDriver.h"

namespace vexil {
namespace {

// Music files that stream; any other name is loaded as a module. The test is case-sensitive.
bool isStreamedName(const std::string& file) {
    // The extension may stand anywhere in the name, so "a.ogg.bak" streams, while "A.OGG" goes to
    // the module loader.
    for (const char* extension : {".raw", ".wav", ".mp2", ".mp3", ".ogg", ".wma", ".asf"})
        if (file.find(extension) != std::string::npos) return true;
    return false;
}

sys::audio::CdPlayMode cdMode(int32_t mode) {
    if (mode == 2) return sys::audio::CdPlayMode::Looped;
    if (mode == 3) return sys::audio::CdPlayMode::Continuous;
    return sys::audio::CdPlayMode::Once;
}

}  // namespace

// The pool starts as 4096 null entries, and bindChannel makes the channel objects as it reaches
// them. The CD channel is made once and stays outside the pool.
AudioDriver::AudioDriver(std::unique_ptr<AudioKit> kit) : kit_(std::move(kit)), pool_(kInitialPoolSize) {
    cd_ = newChannel<CdChannel>(*kit_);
}

AudioDriver::~AudioDriver() {
    while (!channels_.empty()) channels_.pop_back();
    // Samples are freed while the table still holds the Sound objects, since those carry the
    // sample pointers. The kit itself goes after this body, with the members.
    sounds_.forEach([this](uint32_t, Sound& sound) { kit_->freeSample(sound.sample()); });
    sounds_.clear();
    pool_.clear();
    music_.clear();
}

template <typename Channel, typename... Args>
Channel* AudioDriver::newChannel(Args&&... args) {
    // The channel is built inside the callback because its constructor needs the new handle. raw
    // carries the concrete type out, as the table knows its entries as AudioChannel.
    Channel* raw = nullptr;
    channelsByHandle_.addMade([&](uint32_t handle) {
        auto channel = std::make_unique<Channel>(handle, std::forward<Args>(args)...);
        raw = channel.get();
        channels_.push_back(std::move(channel));
        return raw;
    });
    return raw;
}

Sound* AudioDriver::loadSound(const std::string& file, bool threeD) {
    // Loading comes before addMade, so a file that fails uses up no handle.
    sys::audio::KitSample* sample = kit_->loadSample(file, threeD);
    if (!sample) return nullptr;
    return sounds_.find(
        sounds_.addMade([&](uint32_t handle) { return std::make_unique<Sound>(handle, *this, sample); }));
}

Sound* AudioDriver::verifySound(uint32_t handle) const { return sounds_.find(handle); }

void AudioDriver::freeSound(uint32_t handle) {
    Sound* sound = sounds_.find(handle);
    if (!sound) return;
    // The sample pointer is read from the Sound, so this must come before the table entry is
    // removed.
    kit_->freeSample(sound->sample());
    sounds_.remove(handle);
}

sys::audio::KitStream* AudioDriver::playFeed(std::unique_ptr<sys::audio::PcmFeed> feed) {
    sys::audio::KitStream* stream = kit_->openStream(std::move(feed));
    // A stream that opens but doesn't start is closed here, leaving the caller nothing to clean
    // up.
    if (stream && kit_->playStream(stream) < 0) {
        kit_->closeStream(stream);
        return nullptr;
    }
    return stream;
}

void AudioDriver::stopFeed(sys::audio::KitStream* stream) { kit_->closeStream(stream); }

AudioChannel* AudioDriver::channel(uint32_t handle) const { return channelsByHandle_.find(handle); }

// Entries are visited round-robin from the cursor: an empty entry gets a new channel, an
// existing one is reused once its playback has ended. When every entry is busy the pool doubles.
AudioChannel* AudioDriver::bindChannel(sys::audio::ChannelIndex index) {
    SampleChannel* taken = nullptr;
    for (size_t visited = 0; visited < pool_.size() && !taken; ++visited) {
        // A reference to the entry, so a channel made below is stored in the pool itself.
        SampleChannel*& entry = pool_[cursor_];
        if (!entry) {
            entry = newChannel<SampleChannel>(*kit_);
            taken = entry;
        } else if (!entry->isPlaying()) {
            taken = entry;
        }
        // The cursor also moves past an entry just taken, so the next search begins behind it and
        // wraps to 0 at the end.
        cursor_ = cursor_ + 1 == pool_.size() ? 0 : cursor_ + 1;
    }
    if (!taken) {
        // With 4096 busy entries the pool grows to 8192, the new channel goes into entry 4096 and
        // the cursor ends at 4097, the next empty one.
        cursor_ = pool_.size();
        pool_.resize(pool_.size() * 2);
        taken = pool_[cursor_] = newChannel<SampleChannel>(*kit_);
        ++cursor_;
    }
    // A reused channel keeps its handle, so a handle from its earlier playback now steers this
    // one.
    taken->bind(index);
    return taken;
}

AudioChannel* AudioDriver::playMusic(const std::string& file) {
    if (auto cached = music_.find(file); cached != music_.end()) {
        cached->second->restart();
        return cached->second;
    }
    MusicChannel* channel = nullptr;
    if (!isStreamedName(file)) {
        sys::audio::KitSong* song = kit_->loadSong(file);
        if (!song) return nullptr;
        channel = newChannel<ModuleChannel>(*kit_, song);
    } else {
        sys::audio::KitStream* stream = kit_->openStream(file);
        if (!stream) return nullptr;
        channel = newChannel<StreamChannel>(*kit_, stream);
    }
    // The new channel is started the same way as a cached one. Failed files have returned before
    // the map entry is made, so a later call tries them again.
    channel->restart();
    music_.emplace(file, channel);
    return channel;
}

AudioChannel* AudioDriver::playCD(int32_t track, int32_t mode) {
    // All CD playback shares this channel, so the running track is stopped before the new mode and
    // track are set.
    cd_->stop();
    kit_->cdSetPlayMode(cdMode(mode));
    kit_->cdPlay(track);
    return cd_;
}

void AudioDriver::set3dFactors(float rolloff, float doppler, float distance) {
    kit_->set3dFactors(rolloff, doppler, distance);
}

void AudioDriver::setListener(const Vec3& position, const Vec3& velocity, const Vec3& forward, const Vec3& up) {
    kit_->setListener(position, velocity, forward, up);
}

std::unique_ptr<AudioDriver> openAudioDriver() {
    auto kit = AudioKit::open();
    if (!kit) return nullptr;
    return std::make_unique<AudioDriver>(std::move(kit));
}

}  // namespace vexil
