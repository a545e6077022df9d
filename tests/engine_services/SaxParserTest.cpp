/*
 * Feeds XML strings, byte buffers and files to SaxParser and compares the callbacks it makes with
 * expected lists of lines. Each test hands the parser an EventLog, which holds text back until the
 * next tag, so the tests that compare events read them through finish(). Failed parses are judged
 * by the return value, and in most cases by lastError() as well. The file tests swap the search
 * roots of the shared FileSystem for the fixture folder and put the old ones back.
 */
#include "engine/services/SaxParser.h"

#include <gtest/gtest.h>

#include "engine/services/FileSystem.h"

namespace {

using engine::SaxHandler;
using engine::SaxParser;

// Writes the events as one line each; adjacent text pieces are joined, and
// whitespace-only text is dropped, so the expectations stay readable.
class EventLog : public SaxHandler {
 public:
  // Text gathered so far goes out first, so it is logged ahead of the tag that ended it.
  void startElement(const std::string& name, const Attributes& attributes) override {
    flushText();
    std::string line = "start " + name;
    for (const auto& [key, value] : attributes) line += " " + key + "=" + value;
    events.push_back(line);
  }
  void endElement(const std::string& name) override {
    flushText();
    events.push_back("end " + name);
  }
  // One run of text may come in several calls, for example around an entity, so pieces are only
  // collected here.
  void text(const char* data, size_t length) override { pending_.append(data, length); }

  std::vector<std::string> finish() {
    flushText();
    return events;
  }
  std::vector<std::string> events;

 private:
  void flushText() {
    // Text with any other character is kept whole, with its leading and trailing spaces.
    if (pending_.find_first_not_of(" \n\t") != std::string::npos) events.push_back("text " + pending_);
    pending_.clear();
  }
  std::string pending_;
};

using Events = std::vector<std::string>;

TEST(SaxParserTest, ReportsElementsAttributesInOrderAndText) {
  EventLog log;
  // The attributes z, a, m are out of alphabetical order, so sorting them anywhere on the way
  // would fail the test. The self-closing cell still gives both a start and an end.
  ASSERT_TRUE(SaxParser::parse("<level id=\"3\"><cell z=\"1\" a=\"2\" m=\"3\"/>grass<b>x</b></level>", log));
  EXPECT_EQ(log.finish(), (Events{"start level id=3", "start cell z=1 a=2 m=3", "end cell",
                                  "text grass", "start b", "text x", "end b", "end level"}));
  EXPECT_EQ(SaxParser::lastError(), "");
}

TEST(SaxParserTest, DecodesEntitiesAndCharacterReferences) {
  EventLog log;
  // References 65 and hex 42 are A and B, and 233 becomes the two UTF-8 bytes C3 A9. Inside CDATA
  // nothing is decoded, so &amp; stays as written there.
  const std::string xml =
      "<!DOCTYPE t [<!ENTITY who \"fox\">]>"
      "<t q=\"&lt;&amp;&quot;&apos;&gt;\">&lt;b&gt; &#65;&#x42; &#233; &who; <![CDATA[<raw>&amp;]]></t>";
  ASSERT_TRUE(SaxParser::parse(xml, log));
  EXPECT_EQ(log.finish(), (Events{"start t q=<&\"'>", "text <b> AB \xC3\xA9 fox <raw>&amp;", "end t"}));
}

TEST(SaxParserTest, MalformedInputFailsWithAReason) {
  const std::string cases[] = {
      "",
      "just text",
      "<a>",
      "<a></b>",
      "<a x=\"1\" x=\"2\"/>",
      "<a>&nobody;</a>",
      "<a/><b/>",
      "<a>\xFF</a>",
  };
  for (const auto& xml : cases) {
    EventLog log;
    EXPECT_FALSE(SaxParser::parse(xml, log)) << xml;
    EXPECT_NE(SaxParser::lastError(), "") << xml;
  }
}

TEST(SaxParserTest, RefusesEntityExpansionBombs) {
  // Each entity repeats the one before it ten times, so e10 stands for 10^10 copies of e0 in a
  // document of under a thousand bytes.
  std::string xml = "<!DOCTYPE b [<!ENTITY e0 \"hahahahahahahahahahahahahahahahahahahaha\">";
  for (int i = 1; i <= 10; ++i) {
    std::string prev = "&e" + std::to_string(i - 1) + ";";
    xml += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) xml += prev;
    xml += "\">";
  }
  xml += "]><b>&e10;</b>";
  EventLog log;
  EXPECT_FALSE(SaxParser::parse(xml, log));
}

TEST(SaxParserTest, NeverReadsExternalEntities) {
  EventLog log;
  // The result is not checked, since refusing the document and skipping the entity are both
  // acceptable; only file content in the events is a failure.
  SaxParser::parse("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>", log);
  for (const auto& e : log.finish()) EXPECT_EQ(e.find("root:"), std::string::npos) << e;
}

TEST(SaxParserTest, ParsesExactlyTheGivenBytesOfABuffer) {
  const std::string buffer = "<a>in</a><garbage";
  EventLog log;
  // The first 9 bytes are exactly <a>in</a>; reading one more would meet the broken tag.
  ASSERT_TRUE(SaxParser::parse(buffer.data(), 9, log));
  EXPECT_EQ(log.finish(), (Events{"start a", "text in", "end a"}));
}

class SaxFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = engine::FileSystem::get().searchRoots();
    engine::FileSystem::get().setSearchRoots({std::string(KESTRUNE_FIXTURES) + "/services"});
  }
  void TearDown() override { engine::FileSystem::get().setSearchRoots(saved_); }
  std::vector<std::string> saved_;
};

TEST_F(SaxFileTest, ParsesAFileFromTheSearchRoots) {
  EventLog log;
  ASSERT_TRUE(SaxParser::parseFile("sax/animals.xml", log));
  EXPECT_EQ(log.finish(), (Events{"start animals count=2", "start animal name=duck speed=1.5",
                                  "text quack & waddle", "end animal",
                                  "start animal name=fox note=\xF0\x9F\xA6\x8A", "end animal",
                                  "end animals"}));
}

TEST_F(SaxFileTest, MissingOrEscapingFilesFail) {
  // The second path leads back to a fixture that exists, so it has to fail for its "..", not for a
  // missing file.
  for (const std::string path : {"sax/absent.xml", "../services/sax/animals.xml"}) {
    EventLog log;
    EXPECT_FALSE(SaxParser::parseFile(path, log)) << path;
    EXPECT_NE(SaxParser::lastError(), "") << path;
    EXPECT_TRUE(log.events.empty()) << path;
  }
}

}  // namespace
