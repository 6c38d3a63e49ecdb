// The audio driver rendered through a loopback device: what plays is measured, not assumed.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <fstream>

#include "platform/audio/AudioDriver.h"
#include "tests/unit/AudioTestSupport.h"

namespace vexil {
namespace {

namespace fs = std::filesystem;
using test::rms;
using test::toneLevel;

// The macro has to expand to a string literal, as it is joined to the path at compile time.
const std::string kFixtures = VEXIL_SOURCE_DIR "/tests/fixtures/sounds/";

// The loopback device produces samples only when render() asks for them, so a playback advances by
// rendered frames and not by the clock. The tests need no sleeps, and the length of each render
// decides how far a sound has got.
class AudioDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto kit = AudioKit::openLoopback();
        ASSERT_TRUE(kit) << "OpenAL Soft loopback device unavailable";
        driver_ = std::make_unique<AudioDriver>(std::move(kit));
        // The process id keeps test processes that run side by side out of each other's files.
        dir_ = fs::temp_directory_path() / ("vexil_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        tone_ = (dir_ / "tone440.wav").string();
        // One second long: the renders of a test that measures this tone without looping have to
        // be counted against that length.
        test::writeTone(tone_, 440, 1.0);
    }
    void TearDown() override {
        // The driver goes before the folder, so that files it may hold open are closed before they
        // are removed.
        driver_.reset();
        fs::remove_all(dir_);
    }
    // Advances playback by the given time and returns what was heard. The buffer holds two samples
    // per frame, while the kit is asked for frames, hence the division by 2. toneLevel() assumes
    // 44100 Hz by default, so its results hold only if the mix rate is the same.
    test::Stereo render(double seconds) {
        std::vector<int16_t> out(size_t(seconds * AudioKit::kMixRate) * 2);
        driver_->kit().render(out.data(), out.size() / 2);
        return test::split(out);
    }
    Sound& load(const std::string& file, bool threeD = false) {
        Sound* sound = driver_->loadSound(file, threeD);
        EXPECT_NE(sound, nullptr) << file;
        return *sound;
    }

    std::unique_ptr<AudioDriver> driver_;
    fs::path dir_;
    std::string tone_;
};

TEST_F(AudioDriverTest, ToneAndDoubledPitchHaveEnergyAtTheirFrequencies) {
    Sound& sound = load(tone_);
    AudioChannel* plain = sound.play();
    ASSERT_NE(plain, nullptr);
    auto heard = render(0.25);
    EXPECT_GT(toneLevel(heard.left, 440), 0.15);
    EXPECT_LT(toneLevel(heard.left, 880), 0.01);
    // The pitch is a playback rate in hertz: 88200 is twice the file's 44100, so 440 Hz is heard
    // as 880. The tone is also used up twice as fast, 0.25 s and then 0.5 s of its one second.
    plain->setPitch(88200);
    heard = render(0.25);
    EXPECT_GT(toneLevel(heard.left, 880), 0.15);
    EXPECT_LT(toneLevel(heard.left, 440), 0.01);
}

TEST_F(AudioDriverTest, ChannelVolumeHalfHalvesTheAmplitude) {
    Sound& sound = load(tone_);
    AudioChannel* channel = sound.play();
    double full = rms(render(0.2).left);
    channel->setVolume(0.5f);
    render(0.05);  // gain changes are smoothed over a few milliseconds
    double half = rms(render(0.2).left);
    // The volume is kept in steps of 255, and 0.5 * 255 = 127.5 is cut to 127, so the ratio is
    // 127/255 = 0.498. Comparing two renders cancels the gain common to both.
    EXPECT_NEAR(half / full, 127.0 / 255.0, 0.02);
}

TEST_F(AudioDriverTest, PanToEitherSideSilencesTheOther) {
    Sound& sound = load(tone_);
    AudioChannel* channel = sound.play();
    // -1 is fully left and 1 fully right. The short render after each change lets the smoothed
    // gain settle before measuring.
    channel->setPan(-1.0f);
    render(0.05);
    auto left = render(0.2);
    EXPECT_GT(rms(left.left), 0.3);
    EXPECT_LT(rms(left.right), 0.01);
    channel->setPan(1.0f);
    render(0.05);
    auto right = render(0.2);
    EXPECT_LT(rms(right.left), 0.01);
    EXPECT_GT(rms(right.right), 0.3);
}

TEST_F(AudioDriverTest, SoundDefaultsChangeLaterPlaybacksOnly) {
    Sound& sound = load(tone_);
    AudioChannel* first = sound.play();
    double alone = rms(render(0.2).left);
    sound.setVolume(0.5f);
    EXPECT_NEAR(rms(render(0.2).left), alone, 0.01);  // the running playback keeps its volume
    // The first playback has to stop, or its full volume would be measured along with the new one.
    first->stop();
    sound.play();
    EXPECT_NEAR(rms(render(0.2).left) / alone, 0.5, 0.02);
    EXPECT_EQ(sound.defaults().volume, 127);
}

TEST_F(AudioDriverTest, LoopKeepsAShortSamplePlayingAndStopSilencesIt) {
    std::string shortTone = (dir_ / "short.wav").string();
    test::writeTone(shortTone, 440, 0.1);
    Sound& once = load(shortTone);
    // The same file is loaded twice to get two sounds, so that looping one leaves the other's
    // defaults alone.
    Sound& looped = load(shortTone);
    looped.setLoop(true);
    AudioChannel* a = once.play();
    AudioChannel* b = looped.play();
    EXPECT_TRUE(a->isPlaying());
    // Five times the sample's 0.1 s: the plain playback has run out, the looped one has started
    // over several times.
    render(0.5);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_GT(rms(render(0.2).left), 0.3);
    b->stop();
    EXPECT_FALSE(b->isPlaying());
    render(0.05);  // the mixer fades out over a few milliseconds
    EXPECT_LT(rms(render(0.2).left), 1e-4);
}

TEST_F(AudioDriverTest, PausedChannelIsSilentAndResumes) {
    AudioChannel* channel = load(tone_).play();
    channel->setPaused(true);
    render(0.05);
    EXPECT_LT(rms(render(0.1).left), 1e-4);
    // Paused still counts as playing; only the output is silent.
    EXPECT_TRUE(channel->isPlaying());
    channel->setPaused(false);
    EXPECT_GT(rms(render(0.1).left), 0.3);
}

TEST_F(AudioDriverTest, FinishedChannelObjectsAreReusedAndHandlesStayValid) {
    std::string shortTone = (dir_ / "short.wav").string();
    test::writeTone(shortTone, 440, 0.05);
    Sound& sound = load(shortTone);
    // Two playbacks of one sound at once need separate channel objects.
    AudioChannel* first = sound.play();
    AudioChannel* second = sound.play();
    EXPECT_NE(first, second);
    render(0.2);
    EXPECT_FALSE(first->isPlaying());
    // The cursor walks on through empty entries before coming back to finished ones.
    for (size_t i = 2; i < AudioDriver::kInitialPoolSize; ++i) sound.play()->stop();
    // The two plays above and the loop have used every entry of the initial pool once, so the
    // search wraps round to the first. The old pointer and its handle now reach the new playback,
    // and the pool has not grown.
    AudioChannel* reused = sound.play();
    EXPECT_EQ(reused, first);
    EXPECT_TRUE(first->isPlaying());  // it now describes the new playback
    EXPECT_EQ(driver_->channel(first->handle()), first);
    EXPECT_EQ(driver_->poolSize(), AudioDriver::kInitialPoolSize);
}

TEST_F(AudioDriverTest, FormatsLoadAndPlay) {
    std::string flac = (dir_ / "tone.flac").string();
    // Stereo at 22050 Hz, so this file also needs its rate converted.
    test::writeTone(flac, 440, 0.5, 22050, 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    for (const std::string& file :
         {kFixtures + "raylib_coin.wav", kFixtures + "raylib_sound.wav", kFixtures + "raylib_buttonfx.wav",
          kFixtures + "raylib_target.ogg", kFixtures + "raylib_country.mp3", flac}) {
        SCOPED_TRACE(file);
        Sound& sound = load(file);
        AudioChannel* channel = sound.play();
        ASSERT_NE(channel, nullptr);
        auto heard = render(0.3);
        EXPECT_GT(rms(heard.left) + rms(heard.right), 0.005);
        channel->stop();
        // Freed in each pass, so the sounds don't pile up in the driver.
        driver_->freeSound(sound.handle());
    }
}

TEST_F(AudioDriverTest, CutOrForeignFilesDoNotLoad) {
    // Copies the first bytes of a fixture to a new file. The count has to stay below the fixture's
    // size, or the rest would be padded with zeros. The unnamed stream closes at the end of its
    // statement, so the file is complete when its path is returned.
    auto cut = [&](const std::string& name, size_t bytes) {
        std::ifstream in(kFixtures + name, std::ios::binary);
        std::string data(bytes, '\0');
        in.read(data.data(), std::streamsize(bytes));
        std::string path = (dir_ / ("cut_" + name)).string();
        std::ofstream(path, std::ios::binary) << data;
        return path;
    };
    for (const std::string& file :
         {cut("raylib_buttonfx.wav", 40000), cut("raylib_coin.wav", 30), cut("raylib_country.mp3", 20000),
          kFixtures + "openmpt_test.mod", (dir_ / "missing.wav").string()}) {
        // A damaged file gives null, not a shortened sound. The module is intact, but loadSound()
        // refuses modules; playMusic() takes them.
        EXPECT_EQ(driver_->loadSound(file, false), nullptr) << file;
    }
}

TEST_F(AudioDriverTest, ModulesAndStreamsPlayAsMusic) {
    for (const char* name : {"openmpt_test.mod", "openmpt_test.s3m", "openmpt_test.xm", "libxmp_it_fade_env_reset.it",
                             "raylib_target.ogg", "raylib_country.mp3"}) {
        SCOPED_TRACE(name);
        AudioChannel* music = driver_->playMusic(kFixtures + name);
        ASSERT_NE(music, nullptr);
        auto heard = render(1.0);
        // The limit is low because it only has to tell music from silence, however quietly a piece
        // begins.
        EXPECT_GT(rms(heard.left) + rms(heard.right), 0.002);
        EXPECT_TRUE(music->isPlaying());
        music->stop();
        EXPECT_FALSE(music->isPlaying());
    }
}

TEST_F(AudioDriverTest, MusicIsCachedByNameAndStartsOver) {
    std::string file = (dir_ / "music.wav").string();
    test::writeTone(file, 440, 0.3);
    AudioChannel* music = driver_->playMusic(file);
    ASSERT_NE(music, nullptr);
    // Longer than the 0.3 s file, so the music ends by itself; playing the name again then returns
    // the same channel and starts from the beginning.
    render(0.5);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(driver_->playMusic(file), music);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GT(rms(render(0.1).left), 0.3);
    // The extension test is case-sensitive: this name goes to the module loader, which refuses it.
    std::string capitals = (dir_ / "SONG.MP3").string();
    fs::copy_file(kFixtures + "raylib_country.mp3", capitals);
    EXPECT_EQ(driver_->playMusic(capitals), nullptr);
    EXPECT_EQ(driver_->playMusic((dir_ / "missing.ogg").string()), nullptr);
}

// Without a drive, different arguments give the same channel, which reports that it is playing
// even after stop(). Pitch and pan calls are accepted on it too.
TEST_F(AudioDriverTest, CdWithoutDriveGivesTheCdChannel) {
    AudioChannel* cd = driver_->playCD(1, 1);
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(driver_->playCD(2, 2), cd);
    EXPECT_TRUE(cd->isPlaying());
    cd->setPitch(1000);
    cd->setPan(1.0f);
    cd->stop();
    EXPECT_TRUE(cd->isPlaying());
}

TEST_F(AudioDriverTest, ThreeDSoundFollowsListenerDistanceAndMotion) {
    Sound& sound = load(tone_, true);
    driver_->set3dFactors(1.0f, 1.0f, 1.0f);
    driver_->setListener({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
    AudioChannel* channel = sound.play3d({1, 0, 0}, {0, 0, 0});
    ASSERT_NE(channel, nullptr);
    auto right = render(0.2);
    EXPECT_GT(rms(right.right), 4 * rms(right.left));  // +x is to the right when facing +z
    double near = rms(right.right);
    // Four times the distance gives a quarter of the level under the inverse law. The short render
    // lets the gain settle first.
    channel->set3d({4, 0, 0}, {0, 0, 0});
    render(0.05);
    EXPECT_NEAR(rms(render(0.2).right) / near, 0.25, 0.03);  // inverse distance, roll-off 1
    // Coming at the listener at 50 units a second raises the pitch by about 17 %.
    channel->set3d({0, 0, 4}, {0, 0, -50});
    auto approaching = render(0.3);
    // Doppler shift for a source closing in at 50 units a second, with sound at 343.3: 440 * 343.3
    // / 293.3 is about 515 Hz. The position stays where set3d() put it; the velocity only bends
    // the pitch.
    double shifted = 440 * 343.3 / (343.3 - 50);
    EXPECT_GT(toneLevel(approaching.left, shifted), 4 * toneLevel(approaching.left, 440));
    // A second factor of 0 turns the Doppler effect off, so the tone returns to 440 Hz although
    // the velocity is still set.
    driver_->set3dFactors(1.0f, 0.0f, 1.0f);
    auto still = render(0.3);
    EXPECT_GT(toneLevel(still.left, 440), 4 * toneLevel(still.left, shifted));
}

}  // namespace
}  // namespace vexil
