// The tutorial script and the cursor over its steps.
#include "RulesFixture.h"

#include "gamescreen/TutorialModel.h"
#include "xml/XmlParser.h"

namespace rulestest {
namespace {

// Loads the tutorial script through the shared AppCore::Tutorials manager and walks its steps.
// init() parses the script into a tree of TutorialModel objects, getItem() finds a tutorial by
// name, action and attribute, current() selects it and nextStep() moves its cursor. The cursor
// lives in the model itself, so a test can check it from both the manager and the model. The order
// of calls matters, because a new lookup drops the selection.
class Tutorial : public RulesTest {
 protected:
  TutorialManager& tutorials() { return quorvane::AppCore::Tutorials; }
};

TEST_F(Tutorial, ReadsTheScriptIntoModels) {
  ASSERT_TRUE(tutorials().init());
  ASSERT_EQ(tutorials().tutorials().size(), 4u);
  TutorialModel* first = tutorials().tutorials()[0];
  EXPECT_EQ(first->name(), "game");
  EXPECT_TRUE(first->isOpenAction());
  EXPECT_FALSE(first->isClickAction());
  EXPECT_EQ(first->attr(), "1");
  EXPECT_EQ(first->text(), "");
  // A model without children has null items() rather than an empty list, so the pointer is checked
  // before the size.
  ASSERT_NE(first->items(), nullptr);
  ASSERT_EQ(first->items()->size(), 3u);
  TutorialModel* tap = (*first->items())[1];
  EXPECT_EQ(tap->name(), "game_mx");
  EXPECT_EQ(tap->attr(), "3,2");
  EXPECT_EQ(tap->text(), "tut_tap");
  ASSERT_NE(tap->items(), nullptr) << "children are read, though unused";
  EXPECT_EQ((*tap->items())[0]->action(), "x");
  EXPECT_EQ((*first->items())[0]->items(), nullptr);
  // The search covers the children and not the model itself: "open" is the first tutorial's own
  // action, yet it finds nothing.
  EXPECT_EQ(first->findItem("click"), (*first->items())[2]);
  EXPECT_EQ(first->findItem("open"), nullptr);
  EXPECT_EQ(tutorials().tutorials()[1]->items(), nullptr);
}

TEST_F(Tutorial, StepsAdvanceAndTheTutorialEnds) {
  ASSERT_TRUE(tutorials().init());
  EXPECT_EQ(tutorials().currentStep(), nullptr);
  EXPECT_EQ(tutorials().nextStep(), nullptr);
  TutorialModel* level1 = tutorials().getItem("game", "open", "1");
  ASSERT_EQ(level1, tutorials().tutorials()[0]) << "the first match";
  tutorials().current(level1);
  EXPECT_EQ(tutorials().current(), level1);
  EXPECT_EQ(tutorials().currentStep()->name(), "msg");
  EXPECT_EQ(tutorials().nextStep()->name(), "game_mx");
  EXPECT_EQ(tutorials().currentStep()->name(), "game_mx");
  EXPECT_EQ(level1->currentIdx(), 1);
  EXPECT_EQ(tutorials().nextStep()->name(), "shop_item");
  // The tutorial has three steps and selecting it already stands on the first, so the third
  // nextStep() runs off the end and the manager lets go of the tutorial.
  EXPECT_EQ(tutorials().nextStep(), nullptr);
  EXPECT_EQ(tutorials().current(), nullptr);
  EXPECT_EQ(tutorials().currentStep(), nullptr);
  EXPECT_EQ(level1->next(), nullptr) << "stays past the end";
  EXPECT_EQ(level1->currentStep(), nullptr);

  // Loading the level again starts over; another lookup clears the current one.
  tutorials().current(tutorials().getItem("game", "open", "1"));
  EXPECT_EQ(tutorials().currentStep()->name(), "msg");
  // Even a lookup that finds nothing clears the selection, so getItem() has to come before
  // current(model), not after it.
  EXPECT_EQ(tutorials().getItem("game", "open", "9"), nullptr);
  EXPECT_EQ(tutorials().current(), nullptr);
}

TEST_F(Tutorial, ATutorialWithoutStepsIsNeverCurrent) {
  ASSERT_TRUE(tutorials().init());
  TutorialModel* empty = tutorials().getItem("game", "open", "2");
  ASSERT_NE(empty, nullptr);
  tutorials().current(empty);
  EXPECT_EQ(tutorials().current(), nullptr);
  EXPECT_EQ(tutorials().currentStep(), nullptr);
}

TEST_F(Tutorial, AnUnreadableScriptChangesNothing) {
  ASSERT_TRUE(tutorials().init());
  tutorials().current(tutorials().getItem("game", "open", "1"));
  // The temporary stream is closed at the end of this statement, so the cut-off tag is on disk
  // before load() reads it.
  std::ofstream(tmpDir_.file("broken.xml")) << "<tutorials><tutorial";
  EXPECT_FALSE(tutorials().load("broken.xml"));
  EXPECT_EQ(tutorials().tutorials().size(), 4u);
  // The old models and the cursor survive a failed parse, so load() may replace them only once the
  // new script has been read.
  EXPECT_NE(tutorials().currentStep(), nullptr);
  EXPECT_FALSE(tutorials().load("missing.xml"));
  EXPECT_EQ(tutorials().tutorials().size(), 4u);

  tutorials().release();
  EXPECT_TRUE(tutorials().tutorials().empty());
  EXPECT_EQ(tutorials().current(), nullptr);
}

TEST_F(Tutorial, TheShippedScriptNamesLevelTutorials) {
  engine::FileSystem::get().setSearchRoots({assetsDir()});
  ASSERT_TRUE(tutorials().init());
  TutorialModel* first = tutorials().getItem("game", "open", "1");
  ASSERT_NE(first, nullptr);
  tutorials().current(first);
  EXPECT_NE(tutorials().currentStep(), nullptr);
  for (TutorialModel* t : tutorials().tutorials()) {
    // A tutorial without steps could never become current.
    ASSERT_NE(t->items(), nullptr) << t->attr();
    for (TutorialModel* step : *t->items()) {
      const std::string kind = step->name();
      EXPECT_TRUE(kind == "msg" || kind == "game_mx" || kind == "shop_item") << kind;
    }
  }
}

TEST_F(Tutorial, TheCoreReadsTheScriptAtStartUp) {
  engine::FileSystem::get().setSearchRoots({assetsDir()});
  // Nothing is loaded yet, which shows that the lookup below succeeds because of
  // AppCore::create().
  ASSERT_TRUE(tutorials().tutorials().empty());
  engine::RefPtr<quorvane::AppCore> core(quorvane::AppCore::create());
  ASSERT_TRUE(core);
  EXPECT_NE(tutorials().getItem("game", "open", "1"), nullptr);
}

TEST_F(Tutorial, AModelFromANullElementIsNull) {
  EXPECT_EQ(TutorialModel::create(nullptr), nullptr);
  std::unique_ptr<quorvane::XmlNode> doc(quorvane::XmlParser::parseText("<s name=\"msg\"/>"));
  std::unique_ptr<TutorialModel> model(TutorialModel::create(doc.get()));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->begin(), nullptr);
  EXPECT_EQ(model->currentStep(), nullptr);
}

}  // namespace
}  // namespace rulestest
