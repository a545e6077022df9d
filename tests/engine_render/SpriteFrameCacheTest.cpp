/*
 * Writes sprite sheets as plist text and checks what the number parser, the sheet parser and the
 * frame cache accept, refuse and keep. The parser tests work on strings alone. The cache tests put
 * sheets and PNGs into the fixture's scratch folder, which is the search root, and load them by
 * relative path. The cache is a singleton, so the exact counts hold only if a test finds it empty
 * at the start.
 */
#include "engine/render/SpriteFrame.h"

#include "RenderFixtures.h"
#include "engine/render/SpriteSheet.h"

using namespace engine;
using namespace rendertest;

namespace {

struct FrameSpec {
  std::string name;
  // Braced text such as {{0,4},{2,2}}, corner first and then size. It stays text so that a test
  // can also write a broken rectangle.
  std::string frame;
  std::string extra;  // more entries of the frame's dictionary
};

// Pastes the pieces in unescaped, so names must not hold characters special to XML, and extra must
// be whole key and value pairs. An empty texture leaves the textureFileName key out altogether,
// which is a different sheet from one that names an empty file.
std::string sheetXml(const std::vector<FrameSpec>& frames, const std::string& texture) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      "<key>frames</key><dict>";
  for (const FrameSpec& f : frames)
    xml += "<key>" + f.name + "</key><dict><key>frame</key><string>" + f.frame + "</string>" +
           f.extra + "</dict>";
  xml += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>";
  if (!texture.empty()) xml += "<key>textureFileName</key><string>" + texture + "</string>";
  return xml + "</dict></dict></plist>";
}

}  // namespace

TEST(SpriteSheet, BracedNumbers) {
  struct Case {
    const char* text;
    // How many numbers the text must hold exactly: {1,2} fails when four are wanted, and {1,2,3}
    // fails when two are.
    int count;
    bool ok;
    std::vector<float> values;
  } cases[] = {
      {"{{1,2},{3,4}}", 4, true, {1, 2, 3, 4}},
      {"{ 1.5 , -2 }", 2, true, {1.5f, -2}},
      {"{1,2}", 4, false, {}},
      {"{1,2,3}", 2, false, {}},
      {"{a,2}", 2, false, {}},
      {"{1,2}x", 2, false, {}},
      {"", 2, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Four is the largest count in the table. Refused rows list no values, so what a failed parse
    // leaves in here is not checked.
    float out[4] = {};
    ASSERT_EQ(parseBracedNumbers(c.text, out, c.count), c.ok);
    for (size_t i = 0; i < c.values.size(); ++i) EXPECT_FLOAT_EQ(out[i], c.values[i]);
  }
}

// The rows built with sheetXml are sound except for the one defect they name, so a refusal can be
// put down to that defect.
TEST(SpriteSheet, RefusesMalformedSheets) {
  struct Case {
    const char* why;
    std::string xml;
  } cases[] = {
      {"not xml", "<plist><dict>"},
      {"root is an array", "<plist><array><string>x</string></array></plist>"},
      {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
      {"frames is a string", "<plist><dict><key>frames</key><string>x</string></dict></plist>"},
      {"frame missing", "<plist><dict><key>frames</key><dict><key>a</key><dict><key>offset</key>"
                        "<string>{0,0}</string></dict></dict></dict></plist>"},
      {"short rect", sheetXml({{"a", "{{0,0},{3}}", ""}}, "t.png")},
      {"negative size", sheetXml({{"a", "{{0,0},{-3,2}}", ""}}, "t.png")},
      {"rotated as text", sheetXml({{"a", "{{0,0},{3,2}}", "<key>rotated</key><string>yes</string>"}},
                                   "t.png")},
      {"bad offset", sheetXml({{"a", "{{0,0},{3,2}}", "<key>offset</key><string>{1}</string>"}},
                              "t.png")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SpriteSheet sheet;
    EXPECT_FALSE(parseSpriteSheet(c.xml, sheet));
  }
  // The least a sheet may say: one frame with a rectangle, and no offset, source size or texture
  // name. An absent texture name is no parse error; the cache fills it in from the sheet's own
  // path.
  SpriteSheet sheet;
  EXPECT_TRUE(parseSpriteSheet(sheetXml({{"a", "{{0,0},{1,1}}", ""}}, ""), sheet));
  ASSERT_EQ(sheet.frames.size(), 1u);
  EXPECT_EQ(sheet.frames[0].originalSize, Size(1, 1)) << "source size defaults to the frame's";
  EXPECT_EQ(sheet.textureFileName, "");
}

class SpriteFrameCacheTest : public RenderTest {
 protected:
  // The base goes first because it sets the search root. The recording backend then lets textures
  // be made without a window or a renderer.
  void SetUp() override {
    RenderTest::SetUp();
    useRecording();
  }
  SpriteFrameCache& cache = SpriteFrameCache::get();
};

// A sheet written by an independent writer (Python's plistlib), DOCTYPE and all.
TEST_F(SpriteFrameCacheTest, LoadsASheetWrittenByPlistlib) {
  // The fixture is copied because the scratch folder is the only search root, so the cache could
  // not reach the sheet where it is kept.
  dir.write("plistlib_sheet.plist", readFile(fixturePath("plistlib_sheet.plist")));
  ASSERT_TRUE(writeFlagTexture(dir.file("plistlib_sheet.png")));
  ASSERT_TRUE(cache.addSheet("plistlib_sheet.plist"));
  EXPECT_EQ(cache.count(), 3u);

  SpriteFrame* flag = cache.find("flag.png");
  SpriteFrame* turned = cache.find("flag_turned.png");
  SpriteFrame* trimmed = cache.find("trimmed.png");
  ASSERT_TRUE(flag && turned && trimmed);
  EXPECT_EQ(flag->rect(), Rect(0, 0, 3, 2));
  EXPECT_FALSE(flag->rotated());
  // The size is that of the upright image. In the sheet the turned flag covers 2 by 3 texels from
  // (4,0), yet its rectangle still reads 3 by 2.
  EXPECT_EQ(turned->rect(), Rect(4, 0, 3, 2));
  EXPECT_TRUE(turned->rotated());
  // The offset runs from the centre of the untrimmed image, with y up. A 2x2 piece centred in 6x4
  // has its corner at (2,1), and (1,-1) moves that to (3,0).
  EXPECT_EQ(trimmed->offset(), Vec2(1, -1));
  EXPECT_EQ(trimmed->originalSize(), Size(6, 4));
  EXPECT_EQ(flag->texture(), turned->texture()) << "one texture per sheet";
  EXPECT_EQ(flag->texture()->width(), 8);
  EXPECT_EQ(TextureCache::get().find("plistlib_sheet.png"), flag->texture());
  EXPECT_EQ(cache.find("nope.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FindsTheTextureBesideTheSheet) {
  // Saving a PNG does not create folders, so the nested one has to exist beforehand.
  ASSERT_EQ(system(("mkdir -p '" + dir.file("sets/small") + "'").c_str()), 0);
  // The texture name is taken relative to the sheet's folder, so ui.png here is loaded and cached
  // as sets/small/ui.png, not as ui.png in the root.
  dir.write("sets/small/ui.plist", sheetXml({{"dot.psd", "{{0,4},{2,2}}", ""}}, "ui.png"));
  ASSERT_TRUE(writeFlagTexture(dir.file("sets/small/ui.png")));
  // With no texture named, the sheet's path with its extension changed is used: bare.plist leads
  // to bare.png in the same folder.
  dir.write("sets/small/bare.plist", sheetXml({{"bare.psd", "{{0,0},{1,1}}", ""}}, ""));
  ASSERT_TRUE(writeFlagTexture(dir.file("sets/small/bare.png")));

  EXPECT_TRUE(cache.addSheet("sets/small/ui.plist"));
  EXPECT_TRUE(cache.addSheet("sets/small/bare.plist")) << "no texture name: the sheet's own";
  ASSERT_NE(cache.find("dot.psd"), nullptr);
  EXPECT_EQ(cache.find("dot.psd")->texture()->path(), "sets/small/ui.png");
  ASSERT_NE(cache.find("bare.psd"), nullptr);
  EXPECT_EQ(cache.find("bare.psd")->texture()->path(), "sets/small/bare.png");
}

TEST_F(SpriteFrameCacheTest, ABadSheetAddsNothing) {
  const std::string frames = sheetXml({{"a.png", "{{0,0},{1,1}}", ""}}, "t.png");
  // A real texture, so that bad_frame.plist fails because of its frame and not for want of a
  // picture.
  ASSERT_TRUE(writeFlagTexture(dir.file("t.png")));
  dir.write("garbage.png", "this is not a png");
  dir.write("corrupt.plist", frames.substr(0, frames.size() / 2));
  dir.write("no_texture.plist", sheetXml({{"a.png", "{{0,0},{1,1}}", ""}}, "absent.png"));
  dir.write("bad_texture.plist", sheetXml({{"a.png", "{{0,0},{1,1}}", ""}}, "garbage.png"));
  // The first frame is good and the second lacks a size. A count of zero afterwards shows that
  // frames are not added one by one while later ones may still fail.
  dir.write("bad_frame.plist", sheetXml({{"a.png", "{{0,0},{1,1}}", ""},
                                         {"b.png", "{{0,0}}", ""}}, "t.png"));
  dir.write("escape.plist", sheetXml({{"a.png", "{{0,0},{1,1}}", ""}}, "../t.png"));
  for (const char* path : {"missing.plist", "corrupt.plist", "no_texture.plist",
                           "bad_texture.plist", "bad_frame.plist", "escape.plist", "/etc/passwd"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(cache.addSheet(path));
    // Checked after every sheet, since they share one cache and a leftover frame would otherwise
    // be blamed on a later row.
    EXPECT_EQ(cache.count(), 0u);
  }
}

TEST_F(SpriteFrameCacheTest, LaterSheetsReplaceNamesAndRemoveSheetTakesOnlyItsOwn) {
  ASSERT_TRUE(writeFlagTexture(dir.file("t.png")));
  dir.write("a.plist", sheetXml({{"x", "{{0,0},{1,1}}", ""}, {"y", "{{0,0},{1,1}}", ""}}, "t.png"));
  // The name y is in both sheets, so the two make three names and not four. The 2x2 size tells
  // this y from the 1x1 one in a.plist.
  dir.write("b.plist", sheetXml({{"y", "{{0,0},{2,2}}", ""}, {"z", "{{0,0},{1,1}}", ""}}, "t.png"));
  ASSERT_TRUE(cache.addSheet("a.plist"));
  ASSERT_TRUE(cache.addSheet("b.plist"));
  EXPECT_EQ(cache.count(), 3u);
  ASSERT_NE(cache.find("y"), nullptr);
  EXPECT_EQ(cache.find("y")->rect().size, Size(2, 2)) << "the later sheet wins";

  // A sprite keeps its frame alive after the cache lets go.
  RefPtr<SpriteFrame> held(cache.find("x"));
  cache.removeSheet("a.plist");
  EXPECT_EQ(cache.find("x"), nullptr);
  EXPECT_NE(cache.find("y"), nullptr) << "y belongs to b.plist now";
  EXPECT_EQ(held->rect().size, Size(1, 1));

  // A frame added by hand belongs to no sheet, even though this one came from a.plist. Removing
  // b.plist therefore takes y and z and leaves "mine".
  cache.add("mine", held.get());
  cache.removeSheet("b.plist");
  EXPECT_EQ(cache.count(), 1u);
  cache.remove("mine");
  // Removing an unknown name is allowed and changes nothing.
  cache.remove("never there");
  EXPECT_EQ(cache.count(), 0u);
}

TEST_F(SpriteFrameCacheTest, AddingASheetAgainKeepsItsFramesUnlessSomethingChanged) {
  ASSERT_TRUE(writeFlagTexture(dir.file("t.png")));
  dir.write("a.plist", sheetXml({{"x", "{{0,0},{1,1}}", ""}, {"y", "{{0,0},{1,1}}", ""}}, "t.png"));
  ASSERT_TRUE(cache.addSheet("a.plist"));
  // Kept to compare addresses: while find gives this same pointer, the frame was kept and users of
  // it see no change.
  SpriteFrame* first = cache.find("x");
  ASSERT_TRUE(cache.addSheet("a.plist"));
  EXPECT_EQ(cache.find("x"), first) << "the same bytes, every frame in place: nothing to redo";
  dir.write("a.plist", sheetXml({{"x", "{{0,0},{1,1}}", ""}, {"y", "{{0,0},{1,1}}", ""}}, "t.png"));
  ASSERT_TRUE(cache.addSheet("a.plist"));
  EXPECT_EQ(cache.find("x"), first) << "written again with the same bytes";

  // A frame replaced by hand, or a frame taken out: the sheet puts its own back.
  RefPtr<SpriteFrame> mine(SpriteFrame::createWhole(first->texture()));
  cache.add("x", mine.get());
  cache.remove("y");
  ASSERT_TRUE(cache.addSheet("a.plist"));
  EXPECT_NE(cache.find("x"), mine.get());
  EXPECT_EQ(cache.find("x")->rect().size, Size(1, 1));
  EXPECT_NE(cache.find("y"), nullptr);

  // The file changed on disk: its new frames count.
  dir.write("a.plist", sheetXml({{"x", "{{0,0},{2,2}}", ""}, {"z", "{{0,0},{1,1}}", ""}}, "t.png"));
  ASSERT_TRUE(cache.addSheet("a.plist"));
  EXPECT_EQ(cache.find("x")->rect().size, Size(2, 2));
  EXPECT_NE(cache.find("z"), nullptr);

  // Emptied caches load the sheet afresh.
  cache.clear();
  ASSERT_TRUE(cache.addSheet("a.plist"));
  // x and z, from the file as last written; y was only in the earlier text.
  EXPECT_EQ(cache.count(), 2u);
}
