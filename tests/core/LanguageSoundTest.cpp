/*
 * Checks the language manager against real text files, and the sound manager against an audio back
 * end that records its calls. Setting a language code loads that code's file, makes the code
 * current and writes it to the settings. The sound manager keeps a track, a volume and an effect
 * switch, and these decide whether a request reaches the audio at all. The tests therefore clear
 * the call log after their preparation and compare what follows.
 */
#include "CoreFixture.h"
#include "core/LanguageManager.h"
#include "core/SoundManager.h"

using quorvane::AppCore;
using quorvane::LanguageManager;
using quorvane::SoundManager;

class LanguageTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Needs the base SetUp() first: a change of code reads a file from the assets and writes to
    // the settings. AppCore::Language is shared, so an earlier test may have left another code.
    AppCore::Language.langCode("en");
  }
};

TEST_F(LanguageTest, CodesMapToTheirFiles) {
  const char* const known[] = {"en", "cn", "fi", "id", "it", "pt", "es", "vi"};
  for (const char* code : known) {
    EXPECT_EQ(LanguageManager::fileFor(code), std::string("language/") + code + ".xml");
    EXPECT_TRUE(engine::FileSystem::get().exists(LanguageManager::fileFor(code))) << code;
  }
  // An unlisted code is not built into a path: "../x" gives the English file too.
  EXPECT_EQ(LanguageManager::fileFor("fr"), "language/en.xml");
  EXPECT_EQ(LanguageManager::fileFor("../x"), "language/en.xml");
}

TEST_F(LanguageTest, UnknownCodeLoadsEnglishButBecomesCurrent) {
  LanguageManager& lang = AppCore::Language;
  ASSERT_TRUE(lang.langCode("vi"));
  const std::string vietnamese = lang.getItem("cancel");
  // True because the English file loaded in its place. The code asked for is still kept as current
  // and saved.
  EXPECT_TRUE(lang.langCode("fr"));
  EXPECT_EQ(lang.langCode(), "fr");
  EXPECT_EQ(setting().language(), "fr");
  const std::string english = lang.getItem("cancel");
  EXPECT_FALSE(english.empty());
  EXPECT_NE(english, vietnamese);

  // Drops the texts but not the current code, so asking for that code again does not bring them
  // back.
  lang.release();
  EXPECT_FALSE(lang.langCode("fr"));  // already current: nothing is loaded
  EXPECT_EQ(lang.itemCount(), 0u);
}

TEST_F(LanguageTest, StoredLanguageLoadsAtStartUp) {
  // Moves away from "it" first, since a code that is already current loads nothing. It also writes
  // "xx" to the settings, so setLanguage() has to follow.
  AppCore::Language.langCode("xx");
  setting().setLanguage("it");
  setting().init();
  EXPECT_EQ(AppCore::Language.langCode(), "it");
  EXPECT_GT(AppCore::Language.itemCount(), 0u);
}

TEST_F(LanguageTest, MissingKeysAndFilesGiveEmptyTexts) {
  LanguageManager lang;
  EXPECT_TRUE(lang.load("en"));
  EXPECT_EQ(lang.getItem("no_such_key"), "");
  EXPECT_EQ(lang.langBitmapFont(), "font_medium.fnt");
  engine::FileSystem::get().setSearchRoots({fixturesDir()});
  // A failed load also empties the table: the texts of the earlier, successful load are gone.
  EXPECT_FALSE(lang.load("en"));
  EXPECT_EQ(lang.itemCount(), 0u);
}

TEST_F(LanguageTest, FirstEntryOfADuplicateKeyWins) {
  // The new root replaces the game's assets, so "en" now means the fixture's own file.
  engine::FileSystem::get().setSearchRoots({fixturesDir() + "/core"});
  LanguageManager lang;
  ASSERT_TRUE(lang.load("en"));
  EXPECT_EQ(lang.getItem("cancel"), "first");
  EXPECT_EQ(lang.getItem("amp"), "Fox & Hound");
  EXPECT_EQ(lang.getItem("nested"), "outer  tail");
}

class SoundTest : public CoreTest {
 protected:
  SoundManager sound;  // a fresh one: effects on, volume 0.6
  // Reduces the log to operation names in call order, so a test can compare a whole sequence at
  // once.
  std::vector<std::string> ops() const {
    std::vector<std::string> out;
    for (const auto& call : audio().calls()) out.push_back(call.op);
    return out;
  }
};

TEST_F(SoundTest, MusicStartsOnceAndFollowsTheVolume) {
  sound.playBg("sound/bg.mp3");
  EXPECT_TRUE(audio().musicPlaying());
  EXPECT_FLOAT_EQ(audio().musicVolume(), 0.6f);
  audio().clearCalls();
  sound.playBg("sound/bg.mp3");  // already playing: not restarted
  EXPECT_EQ(ops(), std::vector<std::string>{"setMusicVolume"});
  audio().clearCalls();
  // Another path does start playback, and the volume is set after it, in that order.
  sound.playBg("sound/bg_game.mp3");
  EXPECT_EQ(audio().musicPath(), "sound/bg_game.mp3");
  ASSERT_EQ(ops(), (std::vector<std::string>{"playMusic", "setMusicVolume"}));
  EXPECT_TRUE(audio().calls().front().loop);
}

TEST_F(SoundTest, VolumeZeroStopsAndARaiseRestartsTheTrack) {
  sound.playBg("sound/bg.mp3");
  // Zero stops playback instead of playing silently. The track name is kept, since the later raise
  // needs it to start the music again.
  sound.setBgVolume(0);
  EXPECT_FALSE(audio().musicPlaying());
  EXPECT_EQ(sound.bgTrack(), "sound/bg.mp3");
  sound.setBgVolume(0.33f);
  EXPECT_TRUE(audio().musicPlaying());
  EXPECT_EQ(audio().musicPath(), "sound/bg.mp3");
  EXPECT_FLOAT_EQ(audio().musicVolume(), 0.33f);
}

TEST_F(SoundTest, SilentMusicRemembersTheTrack) {
  sound.setBgVolume(0);
  audio().clearCalls();
  sound.playBg("sound/bg.mp3");
  // At volume zero playBg() notes the track and makes no audio call.
  EXPECT_TRUE(audio().calls().empty());
  EXPECT_EQ(sound.bgTrack(), "sound/bg.mp3");
  sound.setBgVolume(0.5f);
  EXPECT_TRUE(audio().musicPlaying());
  // Like volume zero, this stops the music and keeps the track name.
  sound.stopBg();
  EXPECT_FALSE(audio().musicPlaying());
  EXPECT_EQ(sound.bgTrack(), "sound/bg.mp3");
}

TEST_F(SoundTest, EffectsFollowTheSwitch) {
  // Starts a looping effect so that it is still playing when the switch goes off and has to stop
  // it.
  unsigned id = sound.playEffect("sound/duck.mp3", true);
  ASSERT_NE(id, 0u);
  const auto& played = audio().calls().back();
  EXPECT_TRUE(played.loop);
  EXPECT_FLOAT_EQ(played.pitch, 1.0f);
  EXPECT_FLOAT_EQ(played.pan, 0.0f);
  EXPECT_FLOAT_EQ(played.gain, 1.0f);
  sound.setEffectStatus(false);
  EXPECT_TRUE(audio().playingEffects().empty());
  // Id 0 means that nothing was started, which is why the first id above must differ from it.
  EXPECT_EQ(sound.playEffect("sound/duck.mp3"), 0u);
  sound.setEffectStatus(true);
  EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.5f);
  unsigned a = sound.playEffect("sound/duck.mp3");
  unsigned b = sound.playEffect("sound/fight.mp3");
  sound.stopEffect(a);
  EXPECT_EQ(audio().playingEffects(), std::vector<unsigned>{b});
  // Without an id the call stops every effect still playing, here b.
  sound.stopEffect();
  EXPECT_TRUE(audio().playingEffects().empty());
}

TEST_F(SoundTest, PauseAndResumeSkipWhatIsOff) {
  sound.playBg("sound/bg.mp3");
  sound.pause();
  EXPECT_TRUE(audio().musicPaused());
  EXPECT_TRUE(audio().effectsPaused());
  sound.resume();
  EXPECT_FALSE(audio().musicPaused());
  EXPECT_FALSE(audio().effectsPaused());

  sound.setEffectStatus(false);
  sound.setBgVolume(0);
  // The two switches above make audio calls of their own, so the log is cleared after them.
  audio().clearCalls();
  sound.pause();
  sound.resume();
  EXPECT_TRUE(ops().empty());
}
