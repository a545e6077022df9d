// Every loader of outside data refuses what it cannot bound, before it
// allocates or recurses, and says so through its usual failure return.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "anim/AEAnime.h"
#include "anim/SpriteAE.h"
#include "core/LanguageManager.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/Texture.h"
#include "engine/services/SaxParser.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Label.h"
#include "game/LevelValidator.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"
#include "xml/XmlParser.h"

using quorvane::XmlNode;
using quorvane::XmlParser;

namespace {

// Writes the opening pieces first and then the closing ones, so each element sits inside the one
// before: a depth of 2 gives <a><a></a></a>. The opening piece may bring a finished child along,
// as the <dict> call below does with its key.
std::string nested(int depth, const std::string& open = "<a>", const std::string& close = "</a>") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// --- XML ---------------------------------------------------------------------

TEST(XmlBounds, NestingDeeperThanTheLimitIsRefused) {
  const int limit = engine::SaxParser::kMaxDepth;
  std::unique_ptr<XmlNode> atLimit(XmlParser::parseText(nested(limit)));
  EXPECT_NE(atLimit, nullptr) << "the limit itself is fine";
  // One past the limit pins the exact edge; 100000 shows that far deeper input ends in the same
  // refusal and not in a crash.
  for (int depth : {limit + 1, 100000}) {
    std::unique_ptr<XmlNode> deeper(XmlParser::parseText(nested(depth)));
    EXPECT_EQ(deeper, nullptr) << depth;
    EXPECT_NE(engine::SaxParser::lastError().find("nested deeper"), std::string::npos)
        << engine::SaxParser::lastError();
  }
  // Sprite sheets have a loader of their own, which must hold against deep nesting as well and
  // report it by returning false.
  engine::SpriteSheet sheet;
  EXPECT_FALSE(engine::parseSpriteSheet(nested(5000, "<dict><key>k</key>", "</dict>"), sheet));
}

// Builds one chain of 200000 nodes, each the single child of the one above. A search, a writer or
// a destructor that called itself once per level would need as many stack frames, so this test
// guards against a return to recursion.
TEST(XmlBounds, ADeepTreeIsSearchedWrittenAndFreedWithoutRecursion) {
  // Built by hand, so deeper than any parse would allow.
  constexpr int kDepth = 200000;
  std::unique_ptr<XmlNode> root;
  XmlNode* node = nullptr;
  for (int i = 0; i < kDepth; ++i) {
    auto* next = new XmlNode;
    next->name(i + 1 == kDepth ? "leaf" : "a");
    if (node) {
      // The parent takes the child over. The test itself owns just the root, and resetting that
      // has to free the whole chain.
      node->addChild(next);
    } else {
      root.reset(next);
    }
    node = next;
  }
  node->setAttr("id", 7);
  EXPECT_EQ(root->findNode("leaf"), node);
  // The second argument limits how many levels below the root are searched. The leaf lies 199999
  // levels down, so a limit of 199999 still reaches it and 199998 stops one short.
  EXPECT_EQ(root->findNode("leaf", kDepth - 1), node);
  EXPECT_EQ(root->findNode("leaf", kDepth - 2), nullptr);
  EXPECT_EQ(root->findNodeAttr("leaf", "id", "7"), node);
  EXPECT_EQ(root->findNode("none"), nullptr);
  const std::string xml = root->toXml();
  EXPECT_EQ(xml.compare(0, 6, "<a ><a"), 0);
  // Each of the 199999 outer nodes writes "<a >" and "</a>", 8 bytes together, and the leaf with
  // its id attribute writes 22. That makes 1599992 + 22 = 1600014 bytes, so a lost or doubled node
  // would show.
  EXPECT_EQ(xml.size(), static_cast<size_t>(kDepth - 1) * 8 + 22);
  root.reset();  // must not overflow the stack
}

TEST(XmlBounds, TheWalkOrderIsUnchanged) {
  std::unique_ptr<XmlNode> root(XmlParser::parseText(
      "<r><x n=\"1\"><y n=\"2\"/></x><y n=\"3\">t<z/>u</y><y n=\"4\">v</y></r>"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->findNode("y")->getAttrInt("n"), 2) << "pre-order: depth before siblings";
  // Limited to one level, the search passes over the y numbered 2, which lies two levels down
  // inside x, and finds the root's own child numbered 3.
  EXPECT_EQ(root->findNode("y", 1)->getAttrInt("n"), 3);
  EXPECT_EQ(root->findNodeAttr("y", "n", "4")->content(), "v");
  // Pins the exact output, double spaces included. The text "t" and "u" around the child z is not
  // written, while "v" in an element without children is; elements that closed themselves come out
  // as a pair of tags.
  EXPECT_EQ(root->toXml(),
            "<r ><x  n=\"1\" ><y  n=\"2\" ></y></x><y  n=\"3\" ><z ></z></y><y  n=\"4\" >v</y></r>");
}

TEST(XmlBounds, EachCountAtItsLimitParsesAndOnePastIsRefusedByName) {
  using engine::SaxParser;
  // The attribute names are numbered because XML forbids the same name twice on one element; a
  // repeat would fail for that reason and hide the limit.
  auto attributes = [](int count) {
    std::string text = "<a";
    for (int i = 0; i < count; ++i) text += " k" + std::to_string(i) + "=\"v\"";
    return text + "/>";
  };
  // Counting starts at 1 because <r> is an element too: a count of 3 gives <r><e/><e/></r>.
  auto elements = [](long count) {
    std::string text = "<r>";
    for (long i = 1; i < count; ++i) text += "<e/>";
    return text + "</r>";
  };
  // The text is split around a child to show that the tally carries on after it. One past the
  // limit, 1048577 bytes, becomes 524288 before the child and 524289 after, and neither piece
  // alone is too long.
  auto textOf = [](size_t bytes) { return "<r>" + std::string(bytes / 2, 'x') + "<e/>" + std::string(bytes - bytes / 2, 'y') + "</r>"; };
  struct Case {
    const char* name;
    std::string atLimit, pastIt, refusal;
  };
  // The refusals spell the limits out as numbers, so they have to be kept in step with the
  // constants of SaxParser.
  const std::vector<Case> cases = {
      {"attributes", attributes(SaxParser::kMaxAttributes), attributes(SaxParser::kMaxAttributes + 1),
       "more than 256 attributes on one element"},
      {"elements", elements(SaxParser::kMaxElements), elements(SaxParser::kMaxElements + 1),
       "more than 100000 elements"},
      {"text, in two pieces around a child", textOf(SaxParser::kMaxTextBytes), textOf(SaxParser::kMaxTextBytes + 1),
       "more than 1048576 bytes of text in one element"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<XmlNode> fits(XmlParser::parseText(c.atLimit));
    EXPECT_NE(fits, nullptr) << c.name << ": " << engine::SaxParser::lastError();
    std::unique_ptr<XmlNode> past(XmlParser::parseText(c.pastIt));
    EXPECT_EQ(past, nullptr) << c.name;
    EXPECT_EQ(engine::SaxParser::lastError().rfind(c.refusal, 0), 0u) << engine::SaxParser::lastError();
  }
  // Text of several elements adds up per element, not per document.
  std::string many = "<r>";
  // Three elements with 1048576 bytes each make 3145728 in the document, yet none is over its own
  // limit.
  for (int i = 0; i < 3; ++i) many += "<e>" + std::string(SaxParser::kMaxTextBytes, 'z') + "</e>";
  std::unique_ptr<XmlNode> each(XmlParser::parseText(many + "</r>"));
  EXPECT_NE(each, nullptr) << engine::SaxParser::lastError();
}

// --- animation documents ------------------------------------------------------

std::string anim(const std::string& keyFrames, const std::string& names = "body.psd",
                 const std::string& parents = "-1") {
  // The document has one line of part names, one line with the parent index of each part, where -1
  // stands for no parent, and then a line per key frame. Names and parents are separated by tabs.
  return names + "\n" + parents + "\n" + keyFrames;
}

// The first field is the frame number, the second the index of the part it belongs to, here always
// part 0, and the last the opacity in percent.
std::string keyFrame(const std::string& frame, const std::string& opacity = "100") {
  return frame + "\t0\t1\t2\t3\t4\t100\t100\t0\t" + opacity + "\n";
}

TEST(AnimBounds, FramesAndPartsBeyondTheLimitsAreRefusedAtOnce) {
  struct Case {
    const char* name;
    std::string text;
  };
  std::string manyParts, manyParents;
  // Both lists get 5000 entries, so that the number of parts is what gets refused and not a
  // mismatch between names and parents.
  for (int i = 0; i < 5000; ++i) {
    if (i) manyParts += '\t';
    manyParts += "p.psd";
    if (i) manyParents += '\t';
    manyParents += "-1";
  }
  std::string manyFrames;
  for (int e = 0; e < 100; ++e) manyFrames += "b.psd\t";
  const std::vector<Case> refused = {
      {"frame two billion (40 bytes)", anim(keyFrame("0") + keyFrame("2000000000"))},
      {"frame INT_MAX", anim(keyFrame("0") + keyFrame("2147483647"))},
      {"frame just past the limit", anim(keyFrame("0") + keyFrame("4096"))},
      {"more parts than allowed", anim(keyFrame("0"), manyParts, manyParents)},
  };
  for (const Case& c : refused) {
    quorvane::AEAnime doc;
    // The check has to come before any work that grows with the frame number. Five seconds is
    // generous for a slow machine but still catches a loader that starts filling in two billion
    // frames.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(doc.initAEFromText({180, 180}, c.text, 1, false, 1.0f)) << c.name;
    EXPECT_EQ(doc.elements().size(), 0u) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
  }
  quorvane::AEAnime fits;
  // Frames count from 0, so 4095 is the last one allowed and makes 4096 frames; frame 4096,
  // refused above, would make 4097.
  EXPECT_TRUE(fits.initAEFromText({180, 180}, anim(keyFrame("0") + keyFrame("4095")), 1, false, 1.0f));
  EXPECT_EQ(fits.countFrame(), 4096);
}

TEST(AnimBounds, OpacityIsClampedBeforeItBecomesAnInteger) {
  // Percent goes in and 0 to 255 comes out: 50 gives 127, 100 gives 254, and 101 already meets the
  // top. C++ leaves the conversion of a float outside the range of int undefined, so huge values
  // and infinity must be clamped first; 1e39 is too large even for a float. A nan counts as 0.
  const std::vector<std::pair<std::string, int>> cases = {
      {"100", 254}, {"50", 127}, {"0", 0},          {"1e30", 255}, {"-1e30", 0},
      {"1e39", 255}, {"nan", 0}, {"-100", 0},       {"101", 255},  {"inf", 255},
  };
  for (const auto& [field, expected] : cases) {
    quorvane::AEAnime doc;
    ASSERT_TRUE(doc.initAEFromText({180, 180}, anim(keyFrame("0", field)), 1, false, 1.0f)) << field;
    EXPECT_EQ(doc.elements().front()->frames()->front()->opacity, expected) << field;
  }
}

class AnimPlayBounds : public EngineTest {};

// Strings 1024 parts into a single chain, so the last one hangs below 1023 others. Whatever walks
// from parent to child when playing or freeing must cope with that depth.
TEST_F(AnimPlayBounds, TheDeepestChainOfPartsAllowedPlaysAndFrees) {
  useAssets();
  ASSERT_TRUE(engine::SpriteFrameCache::get().addSheet("480x800/sprite.plist"));
  std::string names, parents, frames;
  constexpr int kParts = 1024;
  for (int i = 0; i < kParts; ++i) {
    if (i) names += '\t';
    names += "f_body.psd";
    if (i) parents += '\t';
    parents += std::to_string(i - 1);  // each hangs from the one before
    frames += "0\t" + std::to_string(i) + "\t1\t2\t3\t4\t100\t100\t0\t100\n";
  }
  quorvane::AEAnime doc;
  ASSERT_TRUE(doc.initAEFromText({180, 180}, names + "\n" + parents + "\n" + frames, 1, false, 1.0f));
  engine::Scene* scene = startScene();
  quorvane::SpriteAE* sprite = quorvane::SpriteAE::createAE(&doc, 0.5f);
  ASSERT_NE(sprite, nullptr);
  scene->add(sprite);
  stepFrames(5);
  // Removing the sprite and stepping once more lets the chain go while doc, which it was made
  // from, still exists.
  sprite->removeFromParent(true);
  stepFrames(1);
}

// --- fonts and labels -----------------------------------------------------------

const std::string kFontHead =
    "info face=\"t\" size=20\ncommon lineHeight=20 base=16 scaleW=128 scaleH=128 pages=1\n"
    "page id=0 file=\"t_0.png\"\n";

// Each line spoils one number of an otherwise ordinary glyph or kerning pair. Most of the values
// fit an int by themselves and would overflow only once layout adds to them. The 40000 is far from
// that, but lies past the 32768 that the label test below shows to be accepted.
TEST(FontBounds, GlyphNumbersThatCouldOverflowLayoutAreRefused) {
  const std::vector<std::string> refused = {
      "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=2147483647 page=0\n",
      "char id=65 x=2147483647 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n",
      "char id=65 x=0 y=0 width=2147483647 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n",
      "char id=65 x=0 y=0 width=8 height=8 xoffset=-2147483648 yoffset=0 xadvance=8 page=0\n",
      "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=2147483647 xadvance=8 page=0\n",
      "kerning first=65 second=65 amount=-2147483648\n",
      "kerning first=65 second=65 amount=40000\n",
  };
  for (const std::string& line : refused) {
    engine::BitmapFontData font;
    EXPECT_FALSE(engine::parseBitmapFont(kFontHead + line, font)) << line;
  }
  // This needs a text of its own, because kFontHead already brings a sound common line.
  engine::BitmapFontData bigLine;
  EXPECT_FALSE(engine::parseBitmapFont(
      "common lineHeight=2147483647 base=0 scaleW=1 scaleH=1 pages=1\npage id=0 file=\"p.png\"\n", bigLine));
}

class LabelBounds : public EngineTest {};

// Takes the largest numbers the font parser lets through and the longest sums they lead to: 100000
// letters advancing 32768 each come to 3276800000, beyond the 2147483647 of an int even before
// kerning. The width therefore has to be summed as a float.
TEST_F(LabelBounds, LayoutAtTheLimitsStaysFinite) {
  engine::BitmapFontData data;
  ASSERT_TRUE(engine::parseBitmapFont(
      kFontHead +
          "char id=65 x=32768 y=32768 width=32768 height=32768 xoffset=-32768 yoffset=32768 "
          "xadvance=32768 page=0\nkerning first=65 second=65 amount=32768\n",
      data));
  engine::Texture* page = engine::makeRef<engine::Texture>(128, 128, nullptr, "t_0.png");
  engine::BitmapFont* font = engine::BitmapFont::createWithTextures(data, {page});
  ASSERT_NE(font, nullptr);
  engine::Label* label = engine::Label::createWithFont(font, std::string(100000, 'A'));
  ASSERT_NE(label, nullptr);
  EXPECT_GT(label->contentSize().width, 1e9f) << "a sum no int could hold";
  EXPECT_TRUE(std::isfinite(label->contentSize().width));
}

// --- levels ---------------------------------------------------------------------

std::string level(const std::string& rootAttrs, const std::string& foxAttrs) {
  // A small level that passes as it stands, so a refusal can be put down to the attributes slipped
  // in. The matrix is 2 by 1, which is why the map holds two values.
  return "<level " + rootAttrs +
         "><bg matrix=\"2,1\" imgSheet=\"t.plist\"></bg><map><fox>1|1</fox></map>"
         "<sprite imgSheet=\"a.plist\"><fox pos=\"0,0\" " + foxAttrs + "/></sprite></level>";
}

TEST(LevelBounds, NumbersThatWouldOverflowInPlayAreRefusedWithAReason) {
  struct Case {
    std::string rootAttrs, foxAttrs, reason;
  };
  // Some values do not fit an int at all: 4294967297 is 2 to the power of 32 plus 1 and would turn
  // into a harmless 1 if it were cut to 32 bits before the check. Others, like 30000000, fit well
  // and are still too large for their attribute.
  const std::vector<Case> refused = {
      {"ducks=\"2147483647\"", "", "<level> \"ducks\" is out of range"},
      {"hunters=\"-2147483648\"", "", "<level> \"hunters\" is out of range"},
      {"wolfs=\"4294967297\"", "", "<level> \"wolfs\" is out of range"},
      {"", "vwalk=\"2147483647\"", "<fox> \"vwalk\" is out of range"},
      {"", "vrun=\"30000000\"", "<fox> \"vrun\" is out of range"},
      {"", "eye=\"-2147483648\"", "<fox> \"eye\" is out of range"},
      {"", "nose=\"99999999999\"", "<fox> \"nose\" is out of range"},
      {"", "power=\"2147483647\"", "<fox> \"power\" is out of range"},
  };
  for (const Case& c : refused) {
    std::unique_ptr<XmlNode> root(XmlParser::parseText(level(c.rootAttrs, c.foxAttrs)));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(LevelValidator::checkLevel(root.get()), c.reason);
  }
  // The other side of the edge: a million passes for ducks, and minus a million for vwalk. The
  // totalTime is far beyond an int and is accepted too, so it is not held to the range of ducks.
  std::unique_ptr<XmlNode> fine(XmlParser::parseText(
      level("ducks=\"1000000\" totalTime=\"99999999999\"", "vwalk=\"-1000000\" eye=\"450\" power=\"3\"")));
  EXPECT_EQ(LevelValidator::checkLevel(fine.get()), "");
}

TEST(LevelBounds, ActorsBeyondTheLimitAreRefusedByName) {
  auto withActors = [](int count) {
    std::string actors;
    for (int i = 0; i < count; ++i) actors += "<fox pos=\"0,0\"/>";
    return "<level><bg matrix=\"2,1\" imgSheet=\"t.plist\"></bg><map><fox>1|1</fox></map>"
           "<sprite imgSheet=\"a.plist\">" + actors + "</sprite></level>";
  };
  std::unique_ptr<XmlNode> atLimit(XmlParser::parseText(withActors(LevelValidator::kMaxActors)));
  EXPECT_EQ(LevelValidator::checkLevel(atLimit.get()), "");
  // The message names the limit and not the number found, so 257 actors and 8000 give the same
  // text.
  for (int count : {LevelValidator::kMaxActors + 1, 8000}) {
    std::unique_ptr<XmlNode> past(XmlParser::parseText(withActors(count)));
    EXPECT_EQ(LevelValidator::checkLevel(past.get()), "more than 256 actors in <sprite>") << count;
  }
}

// Two values fit the 2 by 1 grid and 300001 arrive. They take 600001 bytes, below the parser's
// limit of 1048576 for one element, so the document parses and the refusal is left to the
// validator.
TEST(LevelBounds, AnOversizedGridIsRefusedBeforeItIsSplit) {
  std::string values = "1";
  for (int i = 0; i < 300000; ++i) values += "|1";
  std::unique_ptr<XmlNode> root(XmlParser::parseText(
      "<level><bg matrix=\"2,1\" imgSheet=\"t.plist\"></bg><map><fox>" + values +
      "</fox></map><sprite imgSheet=\"a.plist\"/></level>"));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(LevelValidator::checkLevel(root.get()), "<fox> grid does not hold columns x rows values");
}

// --- language texts ----------------------------------------------------------------

class LanguageBounds : public EngineTest {};

TEST_F(LanguageBounds, TextsAtTheLimitsLoadAndOnePastIsRefusedByName) {
  using quorvane::LanguageManager;
  auto texts = [](size_t count, size_t bytes) {
    std::string xml = "<language>";
    // Each text gets a name of its own, t0, t1 and so on, so that repeated names cannot lower the
    // count.
    for (size_t i = 0; i < count; ++i) xml += "<t" + std::to_string(i) + ">" + std::string(bytes, 'x') + "</t" + std::to_string(i) + ">";
    return xml + "</language>";
  };
  struct Case {
    const char* name;
    std::string xml;
    const char* refusal;  // "" when it loads
  };
  // The last case breaks two limits at once. The parser meets its own limit on element text before
  // the language loader can measure the item, so the reason is the parser's, marked as damaged.
  const std::vector<Case> cases = {
      {"most texts", texts(LanguageManager::kMaxItems, 1), ""},
      {"one text more", texts(LanguageManager::kMaxItems + 1, 1), "more than 1024 texts"},
      {"longest text", texts(1, LanguageManager::kMaxItemBytes), ""},
      {"one byte longer", texts(1, LanguageManager::kMaxItemBytes + 1), "the text 't0' is longer than 4096 bytes"},
      {"five megabytes", texts(1, 5u << 20), "damaged: more than 1048576 bytes of text in one element at line 1"},
  };
  for (const Case& c : cases) {
    testsupport::TempDir dir("kestrune-language");
    dir.write("language/en.xml", c.xml);
    // The temporary folder becomes the sole search root, so the game's own en.xml cannot be loaded
    // in place of the one written here.
    engine::FileSystem::get().setSearchRoots({dir.path()});
    std::vector<std::string> told;
    engine::FileSystem::get().onProblem(
        [&told](const std::string& path, const std::string& why) { told.push_back(path + ": " + why); });
    LanguageManager language;
    EXPECT_EQ(language.load("en"), *c.refusal == '\0') << c.name;
    // The callback refers to told, which ends with this round of the loop, while the file system
    // lives on; it has to be unhooked first.
    engine::FileSystem::get().onProblem(nullptr);
    if (*c.refusal == '\0') {
      EXPECT_TRUE(told.empty()) << c.name;
    } else {
      // A refused file leaves nothing behind, not even the 1024 texts that came before the one too
      // many.
      EXPECT_EQ(language.itemCount(), 0u) << c.name;
      EXPECT_EQ(told, std::vector<std::string>{std::string("language/en.xml: ") + c.refusal}) << c.name;
    }
  }
}

// --- pictures -------------------------------------------------------------------

class PictureBounds : public EngineTest {};

TEST_F(PictureBounds, APictureClaimingHugeSidesIsRefusedAndNamed) {
  testsupport::TempDir dir("kestrune-picture");
  // A PNG signature and header for 100000 x 100000 pixels, then nothing.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
  // The length of 29 is given because the literal holds zero bytes, which would otherwise end it
  // early. With no pixel data behind the header, the refusal has to come from the claimed sides:
  // at four bytes a pixel they would ask for 40000000000 bytes.
  dir.write("huge.png", png);
  engine::FileSystem::get().setSearchRoots({dir.path()});
  std::vector<std::string> told;
  engine::FileSystem::get().onProblem(
      [&told](const std::string& path, const std::string& why) { told.push_back(path + ": " + why); });
  EXPECT_EQ(engine::TextureCache::get().load("huge.png"), nullptr);
  // A missing file gives the same null as a refused one, so the reason told is what sets them
  // apart.
  EXPECT_EQ(engine::TextureCache::get().load("absent.png"), nullptr);
  engine::FileSystem::get().onProblem(nullptr);
  EXPECT_EQ(told, (std::vector<std::string>{"huge.png: a picture larger than the game allows",
                                            "absent.png: missing"}));
}

}  // namespace
