// Pictures and sounds are judged by their bytes before a library decodes
// them; what fails is named once and the game goes on without it. The
// damaged-tag sound and the mislabelled pictures are the fuzz seeds in
// fuzz/seeds/, kept there as regression inputs.
#include "engine/services/MediaCheck.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/services/Audio.h"
#include "engine/services/FileSystem.h"
#include "engine_services/ServiceTestSupport.h"
#include "support/EngineTest.h"

namespace {

using engine::media::checkPicture;
using engine::media::checkSound;
using engine::media::SoundKind;

// The macro has to expand to a string literal, since it is joined to the next literal at compile
// time.
const std::string kSeeds = KESTRUNE_SOURCE_DIR "/fuzz/seeds/";

std::string seed(const std::string& name) { return svctest::readFile(kSeeds + name); }

// PNG stores its integers with the highest byte first: 13 becomes 00 00 00 0D.
std::string u32be(uint32_t v) {
  return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)};
}
// RIFF files store the lowest byte first: 16 becomes 10 00 00 00.
std::string u32le(uint32_t v) {
  return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)};
}
std::string u16le(uint32_t v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }

// A PNG's signature and header chunk (with a zero CRC).
std::string pngHeader(uint32_t width, uint32_t height) {
  // Both explicit lengths matter: the tail of five bytes contains NULs, which a bare literal would
  // lose. The result is 33 bytes: 8 of signature, 4 of length, 4 of type, 13 of data and 4 of CRC.
  // The edge cases below cut and patch it by these offsets.
  return std::string("\x89PNG\r\n\x1a\n", 8) + u32be(13) + "IHDR" + u32be(width) + u32be(height) +
         std::string("\x08\x06\0\0\0", 5) + u32be(0);
}

// The length counts the data alone, not the type or the CRC. The CRC stays zero, and pictures
// built this way pass, so the check does not depend on it.
std::string chunk(const char* type, const std::string& data) { return u32be(uint32_t(data.size())) + type + data + u32be(0); }

// The header, an empty pixel chunk and the end chunk: what our check reads.
std::string png(uint32_t width, uint32_t height) {
  return pngHeader(width, height) + chunk("IDAT", "") + chunk("IEND", "");
}

// The defaults describe a mono 16-bit sound that passes; each case overrides just the field it
// tests.
struct Wav {
  uint32_t channels = 1, rate = 22050, bits = 16, format = 1;
  uint32_t dataClaimed = 0xFFFFFFFFu;  // the real size unless set
  std::string extraChunk = std::string();
};

std::string wav(const Wav& w) {
  // 64 sample frames, which is 64 * 1 * 16 / 8 = 128 bytes with the defaults. The cases that claim
  // 128 and 129 bytes of data rest on this number.
  const std::string data(64 * w.channels * w.bits / 8, '\0');
  const uint32_t block = w.channels * w.bits / 8;
  const std::string fmt = "fmt " + u32le(16) + u16le(w.format) + u16le(w.channels) + u32le(w.rate) +
                          u32le(w.rate * block) + u16le(block) + u16le(w.bits);
  // Lets a case claim a size other than the real one while the bytes that follow stay the same.
  const uint32_t claimed = w.dataClaimed == 0xFFFFFFFFu ? uint32_t(data.size()) : w.dataClaimed;
  const std::string body = "WAVE" + fmt + w.extraChunk + "data" + u32le(claimed) + data;
  // The RIFF size counts everything after itself. With the defaults that is 4 for "WAVE", 24 for
  // the format chunk and 136 for the data chunk, 164 in all.
  return "RIFF" + u32le(uint32_t(body.size())) + body;
}

// --- pictures, each with its edge and one past it ---------------------------

TEST(MediaCheckTest, PicturesPassOnlyAsPngWithinTheirBounds) {
  // The cases try each side at this limit and one past it, and the area by itself: 8192 by 8192 is
  // 67108864 pixels and passes, one more row does not. With 0xFFFFFFFF on both sides a 32-bit
  // product would wrap to 1 and look tiny, so the refusal must not rest on such a product.
  const uint32_t side = engine::media::kMaxPictureSide;
  struct Case {
    const char* name;
    std::string bytes;
    const char* refusal;  // "" when it passes
  };
  // The patched cases use fixed offsets. Byte 3 of the end chunk is the low byte of its length, so
  // it claims one data byte that is not there. Cutting at 28 leaves 12 of the header's 13 data
  // bytes, and bytes 12 to 15 hold the type of the first chunk.
  const std::vector<Case> cases = {
      {"widest", png(side, 1), ""},
      {"one wider", png(side + 1, 1), "a picture larger than the game allows"},
      {"tallest", png(1, side), ""},
      {"one taller", png(1, side + 1), "a picture larger than the game allows"},
      {"most pixels", png(8192, 8192), ""},
      {"one row more", png(8192, 8193), "a picture larger than the game allows"},
      {"a chunk ending at the end", pngHeader(4, 4) + chunk("IDAT", "abc") + chunk("IEND", ""), ""},
      {"a chunk one byte past it", pngHeader(4, 4) + chunk("IDAT", "abc") + chunk("IEND", "").replace(3, 1, "\x01"),
       "a PNG picture cut short or with a part past its end"},
      {"a chunk claiming gigabytes (a hang in the decoder)", seed("picture_file/chunk_claims_gigabytes.png"),
       "a PNG picture cut short or with a part past its end"},
      {"no end chunk", pngHeader(4, 4) + chunk("IDAT", "abc"), "a PNG picture cut short or with a part past its end"},
      {"no pixel chunk", pngHeader(4, 4) + chunk("IEND", ""), "a PNG picture without pixels"},
      {"four billion a side", pngHeader(0xFFFFFFFFu, 0xFFFFFFFFu), "a picture larger than the game allows"},
      {"no pixels", png(0, 5), "a picture without pixels"},
      {"header cut short", png(4, 4).substr(0, 28), "a PNG picture without its header"},
      {"another chunk first", png(4, 4).replace(12, 4, "IDAT"), "a PNG picture without its header"},
      {"GIF named .png", seed("picture_file/gif_named_png.png"), "not a PNG picture"},
      {"BMP named .png", seed("picture_file/bmp_named_png.png"), "not a PNG picture"},
      {"empty", "", "not a PNG picture"},
  };
  for (const Case& c : cases) {
    std::string why;
    // An empty refusal means that the check must return true; the next line then also demands that
    // no reason was written.
    EXPECT_EQ(checkPicture(c.bytes, why), *c.refusal == '\0') << c.name;
    EXPECT_EQ(why, c.refusal) << c.name;
  }
}

class PictureLoadTest : public EngineTest {};

TEST_F(PictureLoadTest, ARefusedPictureIsNamedAndAGoodOneStillLoads) {
  engine::FileSystem::get().setSearchRoots({kSeeds + "picture_file"});
  std::vector<std::string> told;
  engine::FileSystem::get().onProblem(
      [&told](const std::string& path, const std::string& why) { told.push_back(path + ": " + why); });
  EXPECT_EQ(engine::TextureCache::get().load("gif_named_png.png"), nullptr);
  EXPECT_EQ(engine::TextureCache::get().load("bmp_named_png.png"), nullptr);
  engine::Texture* good = engine::TextureCache::get().load("rgba_3x2.png");
  // Removed before the ASSERT below, which can leave the function early while the shared
  // FileSystem still holds a handler that refers to the dead told.
  engine::FileSystem::get().onProblem(nullptr);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->width(), 3);
  EXPECT_EQ(good->height(), 2);
  EXPECT_EQ(told, (std::vector<std::string>{"gif_named_png.png: not a PNG picture",
                                            "bmp_named_png.png: not a PNG picture"}));
}

// --- sounds -----------------------------------------------------------------

TEST(MediaCheckTest, AnMp3ReachesTheMixerAsItsFramesAlone) {
  const std::string menu = seed("sound_file/menu.mp3");
  std::string frames, why;
  SoundKind kind{};
  ASSERT_TRUE(checkSound(menu, frames, kind, why)) << why;
  EXPECT_EQ(kind, SoundKind::Mp3);
  ASSERT_FALSE(frames.empty());
  // An MPEG audio frame opens with the byte 0xFF, a tag with "ID3". The cast is needed because a
  // signed char would compare as -1.
  EXPECT_EQ(static_cast<unsigned char>(frames[0]), 0xFF) << "the tag is gone";
  // find succeeds only if the whole output occurs as one unbroken run in the file. It begins at
  // offset 109, where the next test cuts the frames out.
  EXPECT_EQ(menu.find(frames), 109u) << "the frames are the file's own, whole";

  // The damaged frame size lies inside the tag, which never reaches the mixer.
  std::string damaged;
  ASSERT_TRUE(checkSound(seed("sound_file/damaged_tag_whole.mp3"), damaged, kind, why)) << why;
  EXPECT_EQ(damaged, frames);
}

TEST(MediaCheckTest, SoundsOutsideTheirBoundsAreRefused) {
  const std::string menu = seed("sound_file/menu.mp3");
  const std::string frames = menu.substr(109);
  // An ID3 tag claiming `size` bytes, then the frames.
  auto tagged = [&frames](uint32_t size, size_t have) {
    // An ID3 size has seven bits in each byte, with the top bit clear: 16 is 00 00 00 10, and 0x80
    // is 00 00 01 00. The claimed size and the number of bytes really supplied are separate
    // arguments, so a tag can claim more than it has.
    const std::string syncsafe = {char(size >> 21 & 0x7F), char(size >> 14 & 0x7F), char(size >> 7 & 0x7F),
                                  char(size & 0x7F)};
    return "ID3\x03" + std::string(2, '\0') + syncsafe + std::string(have, '\0') + frames;
  };
  std::string fiveTags;
  // Each tag is a bare 10-byte header of size zero, so substr(10) below drops exactly one and
  // leaves four, the most that pass.
  for (int i = 0; i < 5; ++i) fiveTags += std::string("ID3\x03\0\0\0\0\0\0", 10);
  // In the sound cases, up to 4096 bytes of junk may stand before the first frame. The "AVI " case
  // is a well-formed RIFF of size 4 whose form is not "WAVE".
  struct Case {
    const char* name;
    std::string bytes;
    const char* refusal;
  };
  // A tag's size does not count its own 10-byte header. A claim of 16 + frames.size() therefore
  // swallows the frames and ends exactly at the end of the file, leaving nothing to play, while 17
  // + frames.size() runs past it; the two get different reasons. Offset 9 is the last size byte,
  // and 0x80 there sets a bit that a valid size never has.
  const std::vector<Case> cases = {
      {"tag of 16 bytes", tagged(16, 16), ""},
      {"tag ending at the end", tagged(uint32_t(16 + frames.size()), 16), "not a sound the game plays"},
      {"tag one byte past the end", tagged(uint32_t(17 + frames.size()), 16), "a sound whose tag runs past its end"},
      {"the damaged 200-byte file", seed("sound_file/damaged_tag_200.mp3"), "not a sound the game plays"},
      {"size byte with its top bit", tagged(0x80, 0x80).replace(9, 1, "\x80"), "a sound with a damaged tag"},
      {"four tags", fiveTags.substr(10) + frames, ""},
      {"five tags", fiveTags + frames, "a sound with too many tags"},
      {"frames behind 4096 bytes of junk", std::string(4096, 'j') + frames, ""},
      {"frames behind 4097 bytes of junk", std::string(4097, 'j') + frames, "not a sound the game plays"},
      {"text", "this is not a sound at all", "not a sound the game plays"},
      {"eight channels", wav({.channels = 8}), ""},
      {"nine channels", wav({.channels = 9}), "a sound in a format the game does not play"},
      {"highest rate", wav({.rate = engine::media::kMaxSoundRate}), ""},
      {"one past it", wav({.rate = engine::media::kMaxSoundRate + 1}), "a sound in a format the game does not play"},
      {"12-bit", wav({.bits = 12}), "a sound in a format the game does not play"},
      {"compressed", wav({.format = 2}), "a sound in a format the game does not play"},
      {"data to the end", wav({.dataClaimed = 128}), ""},
      {"data one byte past", wav({.dataClaimed = 129}), "a sound whose part runs past its end"},
      {"RIFF of something else", "RIFF" + u32le(4) + "AVI ", "not a sound the game plays"},
  };
  for (const Case& c : cases) {
    std::string playable, why;
    SoundKind kind{};
    EXPECT_EQ(checkSound(c.bytes, playable, kind, why), *c.refusal == '\0') << c.name;
    EXPECT_EQ(why, c.refusal) << c.name;
  }
}

TEST(MediaCheckTest, AWavReachesTheMixerWithItsFormatAndDataAlone) {
  // The 12 bytes are "INFO", "INAM" and a zero length, 4 each, so the chunk itself is well formed.
  const std::string list = "LIST" + u32le(12) + "INFOINAM" + u32le(0);
  std::string plain, rebuilt, why;
  SoundKind kind{};
  ASSERT_TRUE(checkSound(wav({}), plain, kind, why));
  ASSERT_TRUE(checkSound(wav({.extraChunk = list}), rebuilt, kind, why));
  EXPECT_EQ(kind, SoundKind::Wav);
  // They match only if the extra chunk is dropped and the RIFF size is written anew, since the
  // chunk's 20 bytes raise the size in the source from 164 to 184.
  EXPECT_EQ(rebuilt, plain);
}

// The real mixer on SDL's dummy driver.
class MediaMixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedRoots_ = engine::FileSystem::get().searchRoots();
    engine::FileSystem::get().setSearchRoots({kSeeds + "sound_file"});
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    // The handler goes first: it refers to a local of the test body, which is already gone when
    // TearDown runs.
    engine::FileSystem::get().onProblem(nullptr);
    engine::Audio::shutdown();
    engine::FileSystem::get().setSearchRoots(savedRoots_);
  }
  std::vector<std::string> savedRoots_;
};

TEST_F(MediaMixerTest, TheDamagedTagSoundsPlayOrStaySilentNamedOnce) {
  ASSERT_TRUE(engine::Audio::openDevice()) << SDL_GetError();
  std::vector<std::string> told;
  engine::FileSystem::get().onProblem(
      [&told](const std::string& path, const std::string& why) { told.push_back(path + ": " + why); });
  engine::Audio& audio = engine::Audio::get();
  // An id of 0 means that nothing was started, as the refused sound below shows.
  EXPECT_NE(audio.playEffect("damaged_tag_whole.mp3"), 0u) << "its frames are sound";
  audio.playMusic("damaged_tag_whole.mp3");
  EXPECT_TRUE(audio.musicPlaying());
  // Three rounds ask for the refused file six times, as effect and as music, yet told may hold
  // only one entry at the end.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(audio.playEffect("damaged_tag_200.mp3"), 0u);
    audio.playMusic("damaged_tag_200.mp3");
    // A refused track also leaves no music running, although the one started above was playing
    // before the first round.
    EXPECT_FALSE(audio.musicPlaying());
  }
  EXPECT_NE(audio.playEffect("tick.wav"), 0u) << "the game goes on";
  EXPECT_EQ(told, (std::vector<std::string>{"damaged_tag_200.mp3: not a sound the game plays"}));
}

}  // namespace
