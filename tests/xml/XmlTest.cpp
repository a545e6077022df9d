/*
 * Checks that XML text or a file becomes a tree of nodes and that the tree can be searched, read,
 * changed and written back. Most tests parse a short literal and then query the root, while a few
 * build nodes by hand or feed the parser its events directly. The parser hands out raw pointers
 * that the caller owns, so the tests wrap each tree in a unique_ptr; nodes found by a search
 * belong to the tree and are valid only as long as it is.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/EngineTest.h"
#include "xml/XmlNode.h"
#include "xml/XmlParser.h"

using quorvane::XmlNode;
using quorvane::XmlParser;

namespace {

// Takes ownership of the parsed tree. Malformed text gives an empty pointer, so callers assert on
// the result before using it.
std::unique_ptr<XmlNode> parse(const std::string& text) {
  return std::unique_ptr<XmlNode>(XmlParser::parseText(text));
}

// Two b nodes lie directly under the root and a third, x="3", lies at depth 3 inside the second.
// Only the first has a c and only the second a d, which lets the tests tell apart which branch a
// search took.
const char* const kTwoBs = R"(<a><b x="1"><c/></b><b x="2"><d><b x="3"/></d></b></a>)";

}  // namespace

TEST(XmlParserTest, BuildsTheTreeInDocumentOrder) {
  auto root = parse(R"(<level id="3" name="meadow &amp; marsh">
      <row>1,2</row><row>3<!-- note -->4</row>text&#x41;</level>)");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->name(), "level");
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(root->getAttrString("name"), "meadow & marsh");
  ASSERT_EQ(root->childs()->size(), 2u);
  XmlNode* second = root->childs()->at(1);
  // The comment splits the text into two pieces, and both must end up in the content.
  EXPECT_EQ(second->content(), "34");
  EXPECT_EQ(second->parent(), root.get());
  // The parent's text gathers what lies around its children.
  EXPECT_EQ(root->content(), "\n      textA");
}

TEST(XmlParserTest, MalformedTextGivesNull) {
  // In order: no text, an unclosed element, a wrong closing tag, a repeated attribute, text
  // without an element, two roots and an undeclared entity.
  const char* const bad[] = {"", "<a>", "<a></b>", "<a x='1' x='2'/>", "plain", "<a/><b/>",
                             "<a>&undefined;</a>"};
  for (const char* text : bad) EXPECT_EQ(XmlParser::parseText(text), nullptr) << text;
}

class XmlFileTest : public EngineTest {};

TEST_F(XmlFileTest, ReadsFilesThroughTheSearchRoots) {
  useAssets();
  std::unique_ptr<XmlNode> root(XmlParser::parseFile("language/en.xml"));
  ASSERT_TRUE(root);
  EXPECT_FALSE(root->childs()->empty());
  EXPECT_EQ(XmlParser::parseFile("language/none.xml"), nullptr);
  // A path that climbs with ".." gives null, just like a file that does not exist.
  EXPECT_EQ(XmlParser::parseFile("../assets/language/en.xml"), nullptr);
}

TEST(XmlNodeTest, FindsByNameDepthAndAttribute) {
  auto root = parse(kTwoBs);
  ASSERT_TRUE(root);
  XmlNode* firstB = root->childs()->at(0);
  XmlNode* secondB = root->childs()->at(1);
  // A search includes the node it starts from, at depth 0, and otherwise returns the first match
  // in document order.
  EXPECT_EQ(root->findNode("a"), root.get());
  EXPECT_EQ(root->findNode("b"), firstB);
  EXPECT_EQ(root->findNode("zz"), nullptr);
  EXPECT_EQ(root->findNode("a", 0), root.get());
  EXPECT_EQ(root->findNode("b", 1), firstB);
  EXPECT_EQ(root->findNode("b", 0), nullptr);
  // With a depth given, only that level counts, so the two b nodes at depth 1 are passed over.
  EXPECT_EQ(root->findNode("b", 3)->getAttrString("x"), "3");
  EXPECT_EQ(root->findNodeAttr("b", "x", "2"), secondB);
  EXPECT_EQ(root->findNodeAttr("b", "x", "3")->parent()->name(), "d");
  EXPECT_EQ(root->findNodeAttr("b", "X", "2"), nullptr);
  EXPECT_EQ(root->findNodeAttr("b", "x", "4"), nullptr);
}

TEST(XmlNodeTest, PathSearchesStartAtThisNode) {
  auto root = parse(kTwoBs);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->findNodePath("a/b"), root->childs()->at(0));
  // The first step may match this node or one below it, so the root's own name can be left out.
  EXPECT_EQ(root->findNodePath("b"), root->childs()->at(0));
  EXPECT_EQ(root->findNodePath("a/d/b")->getAttrString("x"), "3");  // any depth per step
  EXPECT_EQ(root->findNodePath("a/q"), nullptr);
  EXPECT_EQ(root->findNode(std::vector<std::string>{"b", "c"})->name(), "c");

  EXPECT_EQ(root->findNodePathAttr("a/b", "x", "2"), root->childs()->at(1));
  // The attribute is tested on the last step only, and that step too may lie at any depth.
  EXPECT_EQ(root->findNodePathAttr("a/b", "x", "3")->parent()->name(), "d");
  // The first b has no d below it, so the search must go on to the second b instead of giving up.
  EXPECT_EQ(root->findNodePathAttr("a/b/d/b", "x", "3")->parent()->name(), "d");
  EXPECT_EQ(root->findNodePathAttr("a/b", "x", "9"), nullptr);
  EXPECT_EQ(root->findNodePathAttr("q/b", "x", "2"), nullptr);
}

TEST(XmlNodeTest, TypedGettersFallBackWhenAbsent) {
  auto root = parse(R"(<n i="12x" l="-9000000000" f="2.5" s="txt" t1="True" t2="TRUE" t3="1"
                        f1="0" f2="no" f3="yes" f4="2" f5=""/>)");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getAttrInt("i", 7), 12);
  // The fallback is for absent attributes only. Text that is present but not a number gives 0, and
  // "12x" above gives its leading digits.
  EXPECT_EQ(root->getAttrInt("s", 7), 0);
  EXPECT_EQ(root->getAttrInt("none", 7), 7);
  // This value does not fit in 32 bits, so the test needs a 64-bit long.
  EXPECT_EQ(root->getAttrLong("l", 1), -9000000000L);
  EXPECT_FLOAT_EQ(root->getAttrFloat("f", 1), 2.5f);
  EXPECT_FLOAT_EQ(root->getAttrFloat("none", 1.5f), 1.5f);
  EXPECT_EQ(root->getAttrString("s", "d"), "txt");
  EXPECT_EQ(root->getAttrString("none", "d"), "d");
  for (const char* name : {"t1", "t2", "t3"}) EXPECT_TRUE(root->getAttrBool(name, false)) << name;
  // Text that is present but is neither "true" in some letter case nor "1" counts as false, even
  // with a fallback of true. That includes "yes", "2" and the empty string.
  for (const char* name : {"f1", "f2", "f3", "f4", "f5"}) EXPECT_FALSE(root->getAttrBool(name, true)) << name;
  EXPECT_TRUE(root->getAttrBool("none", true));
}

TEST(XmlNodeTest, SettersStoreText) {
  XmlNode node;
  node.setAttr("i", 5);
  node.setAttr("f", 0.5f);
  node.setAttr("b", true);
  node.setAttr("c", false);
  node.setAttr("s", "v");
  // Setting a name again replaces its value, unlike the repeated attribute in a start event tested
  // below.
  node.setAttr("s", "w");
  EXPECT_EQ(node.getAttrString("i"), "5");
  EXPECT_EQ(node.getAttrString("f"), "0.500000");
  EXPECT_EQ(node.getAttrString("b"), "1");
  EXPECT_EQ(node.getAttrString("c"), "0");
  EXPECT_EQ(node.getAttrString("s"), "w");
}

TEST(XmlNodeTest, FirstOfARepeatedAttributeWins) {
  // Expat refuses real duplicates, so feed the events directly.
  XmlParser parser;
  parser.startElement("e", {{"k", "first"}, {"k", "second"}});
  parser.endElement("e");
  std::unique_ptr<XmlNode> root(parser.finish(true));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->getAttrString("k"), "first");
}

TEST(XmlNodeTest, WritesOneLineOfXml) {
  auto root = parse(R"(<a z="1" b="two">drop<c k="v">leaf</c><d/></a>)");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->attrs2String(), R"( b="two"  z="1" )");
  // Attributes come out sorted by name, each with a space on both sides. A node with children
  // loses its own text, here "drop", and an empty one is still written as a pair of tags.
  EXPECT_EQ(root->toXml(), R"(<a  b="two"  z="1" ><c  k="v" >leaf</c><d ></d></a>)");
  XmlNode bare;
  bare.name("x");
  bare.content("t<");
  EXPECT_EQ(bare.toXml(), "<x >t<</x>");  // no escaping
  XmlNode wide;
  wide.name("w");
  wide.setAttr("k", std::string(300, 'v'));
  // The 300-character value is not written in full: the attribute text ends at 253 characters.
  EXPECT_EQ(wide.attrs2String().size(), 253u);
}

TEST(XmlNodeTest, ReleaseLeavesAnEmptyShell) {
  auto root = parse(kTwoBs);
  ASSERT_TRUE(root);
  // This is the node's own release, not the unique_ptr's, so the pointer still owns and deletes
  // the node. The attribute and child lists become null while the name stays, and searches,
  // getters and toXml must cope with that.
  root->release();
  EXPECT_EQ(root->attrs(), nullptr);
  EXPECT_EQ(root->childs(), nullptr);
  EXPECT_EQ(root->findNode("b"), nullptr);
  EXPECT_EQ(root->getAttrInt("x", 4), 4);
  EXPECT_EQ(root->toXml(), "<a ></a>");
}
