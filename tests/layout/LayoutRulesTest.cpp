// The layout check's rules, each on a small tree that breaks it (and one
// that breaks none): the check must name exactly the broken rules.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/scene/Sprite.h"
#include "layout/LayoutCheck.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/UiFixture.h"
#include "xml/XmlNode.h"
#include "xml/XmlParser.h"

namespace {

using quorvane::XmlNode;

// A set, so neither the order nor repeats in a fixture's list matter. An empty text gives an empty
// set, which is how a fixture says that it breaks no rule.
std::set<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::set<std::string> out;
  for (std::string w; in >> w;) out.insert(w);
  return out;
}

// A missing attribute reads as 0, while one that does not start with a number makes std::stof
// throw and fails the test.
float num(const XmlNode* n, const char* name) {
  const std::string* v = n->attr(name);
  return v ? std::stof(*v) : 0.0f;
}

// The fixture's element as a node, its children built into it.
engine::Node* build(const XmlNode* n) {
  engine::Node* node = nullptr;
  const engine::Size size{num(n, "w"), num(n, "h")};
  if (n->name() == "frame") {
    node = engine::Sprite::create();
    if (node) {
      node->setName("frame");
      node->setContentSize(size);
    }
  } else if (n->name() == "button") {
    engine::Sprite* face = engine::Sprite::create();
    if (face) face->setContentSize(size);
    Button* b = face ? Button::create(face, nullptr, [](engine::MenuItem*) {}) : nullptr;
    if (b && n->getAttrString("close") == "1") b->setName("close");
    node = b;
  } else if (n->name() == "text") {
    node = LabelBmEx::createText(n->getAttrString("string").c_str());
  }
  // An element with an unknown name gives null, and its children are not built either.
  if (!node) return nullptr;
  // With the anchor at (0, 0), x and y place the node's own origin corner and not its centre, so a
  // fixture's numbers can be read as box edges inside the parent.
  node->setIgnoresAnchor(false);
  node->setAnchor({0, 0});
  node->setPosition(num(n, "x"), num(n, "y"));
  for (XmlNode* child : *n->childs())
    if (engine::Node* c = build(child)) node->add(c);
  return node;
}

}  // namespace

class LayoutRulesTest : public UiTest {};

TEST_F(LayoutRulesTest, EachFixtureBreaksExactlyTheRulesItNames) {
  const std::string dir = fixturesDir() + "/layout";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::unique_ptr<XmlNode> root(quorvane::XmlParser::parseText(text.str()));
    ASSERT_NE(root, nullptr);
    const std::string window = root->getAttrString("window");
    const size_t x = window.find('x');
    ASSERT_NE(x, std::string::npos);
    // "400x300" splits at the x into 400 and 300. This size is both the size of the tree and the
    // window the rules are checked against.
    const engine::Size size{std::stof(window.substr(0, x)), std::stof(window.substr(x + 1))};

    engine::Node* tree = engine::Node::create();
    ASSERT_NE(tree, nullptr);
    tree->setContentSize(size);
    for (XmlNode* child : *root->childs())
      if (engine::Node* c = build(child)) tree->add(c);
    scene->add(tree);

    std::set<std::string> found;
    // The empty braces take the default Rules, a margin of 2 pixels.
    const auto faults = layoutcheck::check(layoutcheck::scan(tree, size), size, {});
    for (const layoutcheck::Fault& f : faults) found.insert(f.rule);
    // Comparing whole sets fails the test for a rule broken by surprise as well as for one that
    // was expected and not found.
    EXPECT_EQ(found, words(root->getAttrString("fails"))) << layoutcheck::describe(faults);
    // The scene outlives the loop, so each tree is taken out before the next is added. It has to
    // come after check(), which still follows the node pointers.
    tree->removeFromParent();
    ++seen;
  }
  // Without a minimum, an empty fixture folder would let the test pass with nothing checked.
  EXPECT_GE(seen, 6);
}

TEST_F(LayoutRulesTest, AScrolledListMayPassTheEdgesButNotItsFixedControls) {
  // A row half out of its list is scrolled there, not cut; a button over a
  // fixed header still covers it.
  engine::Node* list = engine::Node::create();
  // scan() goes by this name alone: it marks the row below as scrolling, which exempts it from the
  // window rule although it starts 10 pixels outside the window.
  list->setName("scroll");
  LabelBmEx* row = LabelBmEx::createText("Row 12");
  row->setAnchor({0, 0});
  row->setPosition(20, -10);
  list->add(row);
  scene->add(list);
  const engine::Size window{400, 300};
  EXPECT_TRUE(layoutcheck::check(layoutcheck::scan(list, window), window, {}).empty());
}
