/*
 * Checks the audio service in its two forms: a recorder that only notes the calls made, and the
 * SDL2_mixer player used once a device is open. Both are reached through Audio::get(), so callers
 * need not know which one is active. The recorder tests read back the list of calls, while the
 * mixer tests play generated files from a temporary folder and ask SDL2_mixer what its channels
 * are doing. The active audio is shared by the whole process, so each fixture puts it back
 * afterwards.
 */
#include "engine/services/Audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/services/FileSystem.h"
#include "engine_services/ServiceTestSupport.h"

namespace {

using engine::Audio;
using engine::RecordingAudio;

class RecordingAudioTest : public ::testing::Test {
 protected:
  // Installing null brings back a fresh recorder. The tests rely on that, since they expect effect
  // ids to begin at 1 and the list of calls to begin empty.
  void SetUp() override { Audio::install(nullptr); }
  void TearDown() override { Audio::install(nullptr); }
  // Recorder() is null while a device is open, so this may be used only in tests that never open
  // one.
  static RecordingAudio& rec() { return *Audio::recorder(); }
};

TEST_F(RecordingAudioTest, IsTheAudioUntilADeviceOpens) {
  ASSERT_NE(Audio::recorder(), nullptr);
  EXPECT_EQ(&Audio::get(), Audio::recorder());
}

TEST_F(RecordingAudioTest, KeepsEffectCallsWithTheirIds) {
  Audio& audio = Audio::get();
  unsigned step = audio.playEffect("sound/step.mp3");
  unsigned run = audio.playEffect("sound/run.mp3", true, 1.0f, -0.5f, 0.25f);
  audio.stopEffect(run);

  EXPECT_EQ(step, 1u);
  EXPECT_EQ(run, 2u);
  const auto& calls = rec().calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].op, "playEffect");
  EXPECT_EQ(calls[1].path, "sound/run.mp3");
  EXPECT_EQ(calls[1].id, run);
  EXPECT_TRUE(calls[1].loop);
  EXPECT_FLOAT_EQ(calls[1].pan, -0.5f);
  EXPECT_FLOAT_EQ(calls[1].gain, 0.25f);
  EXPECT_EQ(calls[2].op, "stopEffect");
  EXPECT_EQ(calls[2].id, run);
  // Nothing really sounds here, so a one-shot effect never ends by itself and stays listed until
  // it is stopped.
  EXPECT_EQ(rec().playingEffects(), std::vector<unsigned>{step});

  audio.stopAllEffects();
  EXPECT_TRUE(rec().playingEffects().empty());
  EXPECT_EQ(rec().calls().back().op, "stopAllEffects");
}

TEST_F(RecordingAudioTest, MissingFilesPlayNothing) {
  // The recorder does not look at the disk; a path counts as present unless it is named here.
  rec().setMissing("sound/gone.mp3");
  Audio& audio = Audio::get();
  // An id of 0 means that nothing was started, so it never names a playing effect.
  EXPECT_EQ(audio.playEffect("sound/gone.mp3", true), 0u);
  EXPECT_EQ(audio.playEffect(""), 0u);
  EXPECT_TRUE(rec().playingEffects().empty());
  audio.playMusic("sound/gone.mp3");
  EXPECT_FALSE(audio.musicPlaying());
  EXPECT_EQ(rec().calls().back().op, "playMusic") << "still recorded";
  EXPECT_EQ(audio.playEffect("sound/here.mp3"), 1u) << "failed plays use no id";
}

TEST_F(RecordingAudioTest, MusicPlaysPausesResumesAndStops) {
  Audio& audio = Audio::get();
  EXPECT_FALSE(audio.musicPlaying());
  audio.resumeMusic();
  EXPECT_FALSE(audio.musicPlaying()) << "nothing to resume";
  audio.playMusic("sound/bg.mp3");
  EXPECT_TRUE(audio.musicPlaying());
  // No loop argument was given, so music repeats by default.
  EXPECT_TRUE(rec().calls().back().loop);
  audio.pauseMusic();
  EXPECT_FALSE(audio.musicPlaying());
  audio.resumeMusic();
  EXPECT_TRUE(audio.musicPlaying());
  audio.stopMusic();
  EXPECT_FALSE(audio.musicPlaying());
  audio.resumeMusic();
  EXPECT_FALSE(audio.musicPlaying()) << "stopped music does not resume";
  // The path stays readable after the stop, so it tells what was played last and not what is
  // playing now.
  EXPECT_EQ(rec().musicPath(), "sound/bg.mp3");
}

TEST_F(RecordingAudioTest, VolumesAreClampedToUnitRange) {
  Audio& audio = Audio::get();
  audio.setMusicVolume(0.33f);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.33f);
  EXPECT_FLOAT_EQ(rec().calls().back().value, 0.33f);
  // Values outside 0 to 1 are moved to the nearer end and not refused: 1.5 becomes 1 here, and -1
  // becomes 0 below.
  audio.setMusicVolume(1.5f);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
  audio.setEffectsVolume(-1.0f);
  EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.0f);
}

// A short mono 16-bit WAV of silence.
std::string silentWav(int samples) {
  // Copies the number's bytes as they lie in memory. WAV fields are little-endian, so this fits
  // little-endian machines.
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t rate = 22050, dataBytes = uint32_t(samples) * 2;
  // The 36 counts the header bytes after the RIFF size field: 4 for "WAVE", 24 for the format
  // chunk and 8 for the data chunk's head. With 22050 samples of 2 bytes there are 44100 data
  // bytes, one second of sound, and the size field holds 44136.
  return "RIFF" + u32(36 + dataBytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
         u32(rate * 2) + u16(2) + u16(16) + "data" + u32(dataBytes) + std::string(dataBytes, '\0');
}

// The real SDL2_mixer audio on SDL's dummy driver: no sound card needed.
class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The search roots are global, so they are saved here and put back in TearDown for other
    // tests.
    savedRoots_ = engine::FileSystem::get().searchRoots();
    dir_.write("sound/tick.wav", silentWav(22050));
    // This file can be found but not decoded, which fails at a later point than a missing one.
    dir_.write("sound/noise.wav", "this is not a sound at all");
    engine::FileSystem::get().setSearchRoots({dir_.path()});
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    // Closes whatever device the test opened, so the next test does not start with it.
    Audio::shutdown();
    engine::FileSystem::get().setSearchRoots(savedRoots_);
  }
  svctest::TempDir dir_;
  std::vector<std::string> savedRoots_;
};

TEST_F(MixerAudioTest, WithoutADeviceTheRecordingAudioStays) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // The driver name set above replaces the one from SetUp, so opening fails and the recorder must
  // remain in place.
  EXPECT_FALSE(Audio::openDevice());
  EXPECT_NE(Audio::recorder(), nullptr);
  EXPECT_EQ(Audio::get().playEffect("sound/tick.wav"), 1u) << "the game goes on";
}

TEST_F(MixerAudioTest, EffectIdsNameTheirOwnChannels) {
  ASSERT_TRUE(Audio::openDevice()) << SDL_GetError();
  ASSERT_EQ(Audio::recorder(), nullptr);
  Audio& audio = Audio::get();

  // Looping keeps the effects busy for as long as the test runs; a one-shot could end before the
  // channels are counted.
  unsigned a = audio.playEffect("sound/tick.wav", true);
  unsigned b = audio.playEffect("sound/tick.wav", true, 1.5f, 0.7f, 0.5f);
  ASSERT_NE(a, 0u);
  EXPECT_GT(b, a);
  // The argument -1 asks SDL2_mixer for the count over all channels.
  EXPECT_EQ(Mix_Playing(-1), 2);

  audio.stopEffect(a);
  EXPECT_EQ(Mix_Playing(-1), 1);
  unsigned c = audio.playEffect("sound/tick.wav", true);  // may reuse a's channel
  EXPECT_GT(c, b);
  // The id a is used up even if its channel now plays c. Ids grow with each play and are not
  // channel numbers, so an old one cannot stop a newer sound.
  audio.stopEffect(a);
  EXPECT_EQ(Mix_Playing(-1), 2) << "a stale id stops nothing";

  audio.pauseAllEffects();
  // Mix_Playing also counts paused channels, so the pause has to be checked with Mix_Paused.
  EXPECT_EQ(Mix_Paused(-1), 2);
  audio.resumeAllEffects();
  EXPECT_EQ(Mix_Paused(-1), 0);
  audio.stopAllEffects();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudioTest, MissingOrUndecodableFilesPlayNothing) {
  ASSERT_TRUE(Audio::openDevice()) << SDL_GetError();
  Audio& audio = Audio::get();
  // Four ways to fail: a file that is not there, one that cannot be decoded, a path that climbs
  // out of the search root, and an empty path.
  for (const std::string path : {"sound/absent.wav", "sound/noise.wav", "../sound/tick.wav", ""}) {
    // A failed preload must not leave anything behind that would let the play below succeed.
    audio.preloadEffect(path);
    EXPECT_EQ(audio.playEffect(path), 0u) << path;
    audio.playMusic(path);
    EXPECT_FALSE(audio.musicPlaying()) << path;
  }
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudioTest, MusicFollowsPlayPauseResumeStop) {
  // The recorder is still active at this point, so this checks that opening the device takes over
  // its settings.
  Audio::get().setMusicVolume(0.5f);  // carried over when the device opens
  ASSERT_TRUE(Audio::openDevice()) << SDL_GetError();
  Audio& audio = Audio::get();
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.5f);
  // SDL2_mixer measures volume from 0 to MIX_MAX_VOLUME, so 0.5 becomes half of that. The argument
  // -1 reads the volume without changing it.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

  audio.preloadMusic("sound/tick.wav");
  audio.playMusic("sound/tick.wav", true);
  EXPECT_TRUE(audio.musicPlaying());
  audio.pauseMusic();
  EXPECT_FALSE(audio.musicPlaying());
  audio.resumeMusic();
  EXPECT_TRUE(audio.musicPlaying());
  audio.playMusic("sound/absent.wav");
  EXPECT_FALSE(audio.musicPlaying()) << "a track that cannot play replaces the old one";
  // Starts a playable track again, since the failed one left silence and the stop below would have
  // nothing to end.
  audio.playMusic("sound/tick.wav", true);
  audio.stopMusic();
  EXPECT_FALSE(audio.musicPlaying());
}

}  // namespace
