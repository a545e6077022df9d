// Loads the shipped app package the way the game does: every sheet, the
// bitmap font and every animation document of both artwork sets, and fails
// on any name the game looks up that does not resolve. The names come from
// tools/assets/required_assets.txt, shared with the asset generator's check.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "anim/AEAnime.h"
#include "anim/GameAnimations.h"
#include "anim/SpriteAE.h"
#include "anim/SpriteManager.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/Texture.h"
#include "engine/services/FileSystem.h"
#include "engine/text/BitmapFont.h"
#include "support/EngineTest.h"

namespace {

using Sections = std::map<std::string, std::vector<std::string>>;

const char* const kArtworkSets[] = {"480x800/", "720x1200/"};

// Builds a map from section name to the words listed under it. A file that cannot be read gives an
// empty map, which SetUp() turns into a failure.
Sections readRequiredNames() {
  Sections sections;
  std::string text;
  const std::string path = std::string(KESTRUNE_SOURCE_DIR) + "/tools/assets/required_assets.txt";
  if (!engine::FileSystem::readAbsolute(path, text)) return sections;
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string>* current = nullptr;
  while (std::getline(lines, line)) {
    // With no '#' in the line, find() returns npos and substr() keeps the whole line, so one
    // statement handles lines with and without a comment.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      // A header needs at least one character between its brackets, so "[]" counts as an ordinary
      // word. Words ahead of the first header are dropped because current is still null.
      if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
        // A repeated header continues its earlier section. The pointer stays valid while more
        // sections are added, because std::map does not move its elements.
        current = &sections[word.substr(1, word.size() - 2)];
      } else if (current) {
        current->push_back(word);
      }
    }
  }
  return sections;
}

class AssetLoadingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    useAssets();
    names_ = readRequiredNames();
    // A fatal failure in SetUp() keeps the test body from running, so the loops below never pass
    // merely because the list was empty.
    ASSERT_FALSE(names_["start_sheets"].empty()) << "cannot read required_assets.txt";
  }

  // An unknown name yields an empty list and not an error, and a loop over it checks nothing. The
  // spelling must therefore match a header in the list exactly.
  const std::vector<std::string>& section(const std::string& name) { return names_[name]; }

  // Loads the sheets of one section into the frame cache; records the
  // frames each one adds.
  void loadSheets(const std::string& set, const std::vector<std::string>& sheets) {
    for (const std::string& sheet : sheets) {
      const std::string path = set + sheet;
      EXPECT_TRUE(engine::SpriteFrameCache::get().addSheet(path)) << path;
      expectFramesInsideTexture(path);
    }
  }

  // Parses the sheet a second time to get the raw rectangles, then takes the texture size from the
  // frame already in the cache, so addSheet() has to come first. A failed ASSERT leaves this
  // helper but not the test that called it.
  void expectFramesInsideTexture(const std::string& plistPath) {
    std::string xml;
    engine::SpriteSheet sheet;
    ASSERT_TRUE(engine::FileSystem::get().read(plistPath, xml));
    ASSERT_TRUE(engine::parseSpriteSheet(xml, sheet)) << plistPath;
    for (const engine::SheetFrame& f : sheet.frames) {
      engine::SpriteFrame* frame = engine::SpriteFrameCache::get().find(f.name);
      ASSERT_NE(frame, nullptr) << plistPath << ": " << f.name;
      const engine::Texture* texture = frame->texture();
      // A rotated frame keeps its upright size in rect but lies on its side in the texture. One of
      // 30x50 at x 100 reaches to 150, not 130, so the sides are swapped before the bounds check.
      const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
      const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
      EXPECT_TRUE(f.rect.origin.x >= 0 && f.rect.origin.y >= 0 &&
                  f.rect.origin.x + w <= texture->width() && f.rect.origin.y + h <= texture->height())
          << plistPath << ": " << f.name << " lies outside its texture";
    }
  }

  void expectFrames(const std::string& set, const std::vector<std::string>& frames,
                    const char* when) {
    for (const std::string& name : frames)
      EXPECT_NE(engine::SpriteFrameCache::get().find(name), nullptr)
          << set << name << " is not loaded " << when;
  }

  // Loads each document with the values the game caches it under and builds
  // a sprite from it, which needs every part image in the frame cache.
  void expectAnimations(const std::string& set, const std::vector<std::string>& docs,
                        const char* when) {
    quorvane::SpriteManager cache;
    for (const std::string& doc : docs) {
      // A document missing from kGameAnimations is loaded with 1, false and 1.0; a table entry
      // with the same file name replaces all of these.
      quorvane::GameAnimation values{doc.c_str(), 1, false, 1.0f};
      for (const quorvane::GameAnimation& a : quorvane::kGameAnimations)
        if (doc == a.fileName) values = a;
      const std::string path = set + doc;
      const auto stage = quorvane::kGameAnimationStage;
      // This has to be fatal, since the animation is dereferenced just below. The remaining
      // documents of the list are then skipped.
      ASSERT_TRUE(cache.loadAEAnime({stage.width, stage.height}, path.c_str(), values.countLoop,
                                    values.reduce, values.duration))
          << path << " does not parse";
      quorvane::AEAnime* anime = cache.getAnime(path.c_str());
      EXPECT_GT(anime->countFrame(), 0) << path;
      for (const quorvane::AEElement* element : anime->elements())
        expectElementFrames(path, *element, anime->countFrame(), when);
      EXPECT_NE(cache.createSpriteAE(path.c_str()), nullptr) << path << " cannot be played";
    }
  }

  // Checks one part, then calls itself for its children. The document's frame count is passed down
  // unchanged, so a nested part must be as long as the whole animation. A part without children
  // may return null from elements().
  void expectElementFrames(const std::string& doc, const quorvane::AEElement& element,
                           int countFrame, const char* when) {
    EXPECT_NE(engine::SpriteFrameCache::get().find(element.imgName()), nullptr)
        << doc << ": part " << element.imgName() << " is not loaded " << when;
    EXPECT_EQ(element.countFrames(), countFrame) << doc << ": part " << element.imgName();
    if (const auto* children = element.elements())
      for (const quorvane::AEElement* child : *children)
        expectElementFrames(doc, *child, countFrame, when);
  }

  Sections names_;
};

TEST_F(AssetLoadingTest, StartUpSheetsHoldEverythingUsedBeforeTheFirstLevel) {
  for (const std::string set : kArtworkSets) {
    SCOPED_TRACE(set);
    // Frames are looked up by bare name without the artwork set, so frames left from the previous
    // set could hide a gap in this one.
    engine::SpriteFrameCache::get().clear();
    loadSheets(set, section("start_sheets"));
    expectFrames(set, section("start_frames"), "at start-up");
    expectAnimations(set, section("start_anims"), "at start-up");
  }
}

TEST_F(AssetLoadingTest, GameScreenSheetsHoldEverythingThePlayScreenUses) {
  for (const std::string set : kArtworkSets) {
    SCOPED_TRACE(set);
    engine::SpriteFrameCache::get().clear();
    // The start-up sheets are loaded here too, so a name used on the game screen may come from
    // either group.
    loadSheets(set, section("start_sheets"));
    loadSheets(set, section("game_sheets"));
    expectFrames(set, section("game_frames"), "on the game screen");
    expectAnimations(set, section("game_anims"), "on the game screen");
  }
}

TEST_F(AssetLoadingTest, EveryThemeSheetHoldsEveryTile) {
  for (const std::string set : kArtworkSets) {
    for (const std::string& theme : section("theme_sheets")) {
      const std::string path = set + "tiles_" + theme + ".plist";
      // Clearing for each theme makes every sheet prove itself alone. For a theme "a" and a tile
      // "b", the frame a_b.psd must come from tiles_a.plist.
      engine::SpriteFrameCache::get().clear();
      ASSERT_TRUE(engine::SpriteFrameCache::get().addSheet(path)) << path;
      expectFramesInsideTexture(path);
      for (const std::string& tile : section("theme_tiles"))
        EXPECT_NE(engine::SpriteFrameCache::get().find(theme + "_" + tile + ".psd"), nullptr)
            << path << " lacks " << theme << "_" << tile << ".psd";
    }
  }
}

TEST_F(AssetLoadingTest, EveryDocumentThePlayControllerLoadsIsListed) {
  // The check runs one way: each table entry must be listed, while the list may hold more. An
  // entry left out of both sections would never be loaded by the tests above. A set counts a name
  // as 0 or 1, so a document listed twice still passes.
  std::set<std::string> listed(section("start_anims").begin(), section("start_anims").end());
  listed.insert(section("game_anims").begin(), section("game_anims").end());
  for (const quorvane::GameAnimation& a : quorvane::kGameAnimations)
    EXPECT_EQ(listed.count(a.fileName), 1u) << a.fileName;
}

TEST_F(AssetLoadingTest, FontLoadsWithItsPagesAtTheSetsSize) {
  // The sizes follow the width of the artwork: 42 is 28 times 1.5, as 720 is 480 times 1.5. A new
  // artwork set needs an entry here, because at() throws for a missing key.
  const std::map<std::string, int> baseSize = {{"480x800/", 28}, {"720x1200/", 42}};
  for (const std::string set : kArtworkSets) {
    const std::string path = set + "font_medium.fnt";
    engine::BitmapFont* font = engine::BitmapFontCache::get().load(path);
    ASSERT_NE(font, nullptr) << path;
    EXPECT_EQ(font->data().size, baseSize.at(set)) << path;
    for (size_t i = 0; i < font->pageCount(); ++i) EXPECT_NE(font->page(i), nullptr) << path;
    // Latin, Vietnamese and Chinese texts of the language files.
    for (char32_t cp : {U'A', U'z', U'0', U'ă', U'ế', U'ự', U'Đ', U'ữ', U'中', U'游', U'戏'})
      EXPECT_NE(font->data().glyph(cp), nullptr) << path << " lacks U+" << std::hex << static_cast<unsigned>(cp);
  }
}

TEST_F(AssetLoadingTest, PicturesAndPackageFilesExist) {
  for (const std::string set : kArtworkSets)
    for (const std::string& name : section("set_files")) {
      const std::string path = set + name;
      // Pictures must load as textures, while for other files it is enough to exist. The length
      // test comes first because size() is unsigned, and subtracting 4 from a shorter name would
      // wrap to a huge position.
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
        EXPECT_NE(engine::TextureCache::get().load(path), nullptr) << path;
      else
        EXPECT_TRUE(engine::FileSystem::get().exists(path)) << path;
    }
  // These names are used as they stand, with no artwork set in front, so one check covers both
  // sets.
  for (const std::string& name : section("files"))
    EXPECT_TRUE(engine::FileSystem::get().exists(name)) << name;
}

}  // namespace
