// The shipped levels, language files and tutorial script read through the
// game's own parser, so that a document the Python checkers accept is also
// one the game reads the same way.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "support/EngineTest.h"
#include "core/LanguageManager.h"
#include "core/Utility.h"
#include "xml/XmlParser.h"

using quorvane::LanguageManager;
using quorvane::XmlNode;
using quorvane::XmlParser;

namespace {

const char* const kLanguages[] = {"en", "cn", "fi", "id", "it", "pt", "es", "vi"};
// Levels are numbered from 1 up to and including this value. It has to grow with the level files,
// or the new ones go unchecked.
constexpr int kLevelCount = 28;

std::unique_ptr<XmlNode> parse(const std::string& path) { return std::unique_ptr<XmlNode>(XmlParser::parseFile(path)); }

// A file that does not parse gives an empty set, and so do entries that are missing altogether.
// Duplicate keys collapse into one.
std::set<std::string> keysOf(const std::string& code) {
  std::set<std::string> keys;
  auto root = parse(LanguageManager::fileFor(code));
  if (root && root->childs()) {
    for (XmlNode* entry : *root->childs()) keys.insert(entry->name());
  }
  return keys;
}

// Counting starts at 1 because values outnumber separators by one: "0|1|2" has two bars and three
// values. Empty text also counts as 1.
size_t countValues(const std::string& text) {
  size_t n = 1;
  for (char c : text) n += (c == '|');
  return n;
}

class ContentTest : public EngineTest {
 public:
  ContentTest() : EngineTest(EngineBackend::None) {}

 protected:
  void SetUp() override {
    EngineTest::SetUp();
    useAssets();
  }
};

}  // namespace

TEST_F(ContentTest, EveryLanguageHasExactlyTheEnglishKeys) {
  const std::set<std::string> english = keysOf("en");
  // Without this floor, an unreadable English file would compare equal to other unreadable files,
  // and the test would pass on empty sets.
  ASSERT_GT(english.size(), 50u);
  for (const char* code : kLanguages) {
    SCOPED_TRACE(code);
    EXPECT_EQ(keysOf(code), english);
    LanguageManager language;
    ASSERT_TRUE(language.load(code));
    // The keys above come straight from the XML, this count from the game's loader, so an entry
    // the loader drops is noticed even though the file has it.
    EXPECT_EQ(language.itemCount(), english.size());
    for (const std::string& key : english) EXPECT_FALSE(language.getItem(key).empty()) << key;
  }
}

TEST_F(ContentTest, GiftCodeTextFormatsOneNumber) {
  for (const char* code : kLanguages) {
    LanguageManager language;
    ASSERT_TRUE(language.load(code));
    const std::string text = language.getItem("giftcode_succ");
    // The translated text is itself the format string, so it must take exactly one integer. A '%'
    // left in the result fails the test, which also rules out an escaped percent sign.
    const std::string shown = quorvane::Utility::formatString(text.c_str(), 250);
    EXPECT_NE(shown.find("250"), std::string::npos) << code << ": " << shown;
    EXPECT_EQ(shown.find('%'), std::string::npos) << code << ": " << shown;
  }
}

TEST_F(ContentTest, EveryLevelHasItsPartsAndFullGrids) {
  for (int level = 1; level <= kLevelCount; ++level) {
    const std::string path = quorvane::Utility::formatString("level/%02d.xml", level);
    SCOPED_TRACE(path);
    auto root = parse(path);
    ASSERT_TRUE(root);
    XmlNode* bg = root->findNode("bg");
    XmlNode* map = root->findNode("map");
    XmlNode* sprite = root->findNode("sprite");
    ASSERT_TRUE(bg && map && sprite && root->findNode("special"));
    EXPECT_FALSE(bg->getAttrString("imgSheet").empty());
    EXPECT_FALSE(sprite->getAttrString("imgSheet").empty());
    const std::string matrix = bg->getAttrString("matrix");
    const size_t comma = matrix.find(',');
    // Must be checked first: with npos, comma + 1 wraps to 0 and the first number would be read
    // twice.
    ASSERT_NE(comma, std::string::npos);
    // A matrix of "12,8" means 96 cells, and each grid under map must then list 96 values.
    const size_t cells = std::stoul(matrix.substr(0, comma)) * std::stoul(matrix.substr(comma + 1));
    ASSERT_TRUE(map->childs());
    for (XmlNode* grid : *map->childs()) EXPECT_EQ(countValues(grid->content()), cells) << grid->name();
    ASSERT_TRUE(sprite->childs());
    EXPECT_EQ(sprite->childs()->front()->name(), "fox");
  }
}

TEST_F(ContentTest, TutorialTextsResolveInEveryLanguage) {
  auto script = parse("tutorial.xml");
  ASSERT_TRUE(script);
  ASSERT_TRUE(script->childs());
  // Steps may go without text, so only keys in use are collected. A key shared by several steps is
  // looked up once per language.
  std::set<std::string> keys;
  for (XmlNode* tutorial : *script->childs()) {
    EXPECT_EQ(tutorial->getAttrString("name"), "game");
    EXPECT_EQ(tutorial->getAttrString("action"), "open");
    ASSERT_TRUE(tutorial->childs()) << "tutorial of level " << tutorial->getAttrString("attr") << " has no steps";
    for (XmlNode* step : *tutorial->childs()) {
      if (!step->getAttrString("text").empty()) keys.insert(step->getAttrString("text"));
    }
  }
  ASSERT_FALSE(keys.empty());
  for (const char* code : kLanguages) {
    LanguageManager language;
    ASSERT_TRUE(language.load(code));
    for (const std::string& key : keys) EXPECT_FALSE(language.getItem(key).empty()) << code << ": " << key;
  }
}
