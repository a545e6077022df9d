// Every tutorial step can be done by a player who sees only the screen: at
// each window size, each shipped tutorial is played to its end through taps,
// and every cell it asks for (and the hand on it) lies inside the window,
// clear of the HUD band and of the pause and item buttons, where the view is
// when the hand shows.
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "game/GameBg.h"
#include "gamescreen/TutorialLayer.h"
#include "gamescreen/TutorialManager.h"
#include "gamescreen/TutorialModel.h"

namespace gamescreentest {
namespace {

using quorvane::MatrixElement;

const engine::Size kSizes[] = {{800, 480}, {1024, 768}, {1280, 720}, {1920, 1080}};

std::string sizeName(engine::Size s) {
  return quorvane::Utility::formatString("%dx%d", static_cast<int>(s.width), static_cast<int>(s.height));
}

// Why a player could not tap this point, or "" when it is fine.
std::string pointProblem(GameLayer* layer, engine::Vec2 p) {
  const engine::Size window = layer->contentSize();
  if (p.x < 0 || p.y < 0 || p.x > window.width || p.y > window.height) return "outside the window";
  for (const engine::Rect& covered : layer->coveredAreas()) {
    if (covered.contains(p)) return "under the HUD band or a button";
  }
  return "";
}

// The middle half of the cell (where a player aims) and its centre, as the
// view shows them now.
std::string cellProblem(GameLayer* layer, const MatrixElement& cell) {
  GameControl* control = layer->controller();
  const PointF centre = control->getCenterCell(&cell);
  const float scale = control->scaleX();
  const float quarter = GameBg::CellSize() * 0.25f * scale;
  const engine::Vec2 origin = control->position();
  const engine::Vec2 c{origin.x + scale * centre.x, origin.y + scale * centre.y};
  for (engine::Vec2 p : {c, c + engine::Vec2{-quarter, -quarter}, c + engine::Vec2{quarter, -quarter},
                         c + engine::Vec2{-quarter, quarter}, c + engine::Vec2{quarter, quarter}}) {
    const std::string problem = pointProblem(layer, p);
    if (!problem.empty()) return problem;
  }
  return "";
}

class TutorialSight : public GameScreenTest, public testing::WithParamInterface<engine::Size> {
 public:
  TutorialSight() : GameScreenTest(EngineBackend::Null, GetParam()) {}

 protected:
  std::string stepName() const {
    TutorialModel* step = AppCore::Tutorials.currentStep();
    return step ? step->name() : "";
  }
  // The tutorial step the screen shows, as "level L step N (kind)".
  std::string where(int level, int stepNo) const {
    return quorvane::Utility::formatString("level %d step %d (%s) at %s", level, stepNo, stepName().c_str(),
                                           sizeName(window()).c_str());
  }
  // A spot on the map no button or band covers, for a message's tap.
  engine::Vec2 openSpot() const {
    const engine::Size w = window();
    return {w.width * 0.5f, w.height * 0.5f};
  }

  // Plays the level's tutorial through taps; every problem found is added.
  void playTutorial(int level, std::vector<std::string>* problems) {
    if (!startGame(level)) {
      problems->push_back(quorvane::Utility::formatString("level %d does not load", level));
      return;
    }
    for (int stepNo = 1; AppCore::Tutorials.current() && stepNo < 20; ++stepNo) {
      TutorialModel* step = AppCore::Tutorials.currentStep();
      ASSERT_NE(step, nullptr);
      ASSERT_NE(layer->tutorialLayer(), nullptr) << where(level, stepNo);
      const std::string name = step->name();
      if (name == "msg") {
        tap(openSpot());
        continue;
      }
      engine::Sprite* hand = layer->tutorialLayer()->hand();
      if (!hand) {
        problems->push_back(where(level, stepNo) + ": no hand");
        return;
      }
      const engine::Vec2 at = hand->position();
      if (name == "game_mx") {
        const MatrixElement cell = control()->convertUI2GL(step->attr().c_str());
        const std::string problem = cellProblem(layer, cell);
        const std::string handProblem = pointProblem(layer, at);
        if (!problem.empty() || !handProblem.empty()) {
          problems->push_back(where(level, stepNo) + ": cell " + step->attr() + " " +
                              (problem.empty() ? "hand " + handProblem : problem));
          return;
        }
        tap(at);
        for (int i = 0; i < 600 && AppCore::Tutorials.currentStep() == step; ++i) step_();
        if (AppCore::Tutorials.currentStep() == step) {
          problems->push_back(where(level, stepNo) + ": the fox never reached " + step->attr());
          return;
        }
        continue;
      }
      // An item step: the hand sits on its button, which must take the tap.
      tap(at);
      if (AppCore::Tutorials.currentStep() == step) {
        problems->push_back(where(level, stepNo) + ": a tap on the hand did not press " + step->attr());
        return;
      }
    }
    if (AppCore::Tutorials.current()) {
      problems->push_back(quorvane::Utility::formatString("level %d: the tutorial never ended", level));
    } else if (layer->tutorialLayer()) {
      problems->push_back(quorvane::Utility::formatString("level %d: the tutorial stays on screen", level));
    }
  }
  void step_() { step(); }
};

TEST_P(TutorialSight, EveryShippedTutorialCanBePlayedFromWhatTheScreenShows) {
  ASSERT_TRUE(AppCore::Tutorials.load("tutorial.xml"));
  std::vector<int> levels;
  for (TutorialModel* tutorial : AppCore::Tutorials.tutorials()) levels.push_back(std::stoi(tutorial->attr()));
  ASSERT_FALSE(levels.empty());
  std::vector<std::string> problems;
  for (int level : levels) {
    SCOPED_TRACE(level);
    playTutorial(level, &problems);
  }
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

// The check itself: a cell above the view and a cell under an item button are
// refused at every size, a cell in the middle of the view is not.
TEST_P(TutorialSight, RefusesACellAboveTheViewAndOneUnderAButton) {
  // 30 x 30 open cells, the fox in the middle: the view shows neither edge.
  Level level;
  level.rootAttrs = R"(totalTime="120" itemTime="0" ducks="1")";
  level.rows = rulestest::openRows(30, 30);
  level.actors = {R"(<fox pos="15,15"/>)", R"(<duck pos="2,2"/>)"};
  writeLevel(1, level.xml());
  ASSERT_NE(startGame(1), nullptr);
  GameControl* c = control();
  const engine::Vec2 origin = c->position();
  auto cellAt = [&](engine::Vec2 window) {
    const PointF p(window.x - origin.x, window.y - origin.y);
    return c->getMatrix(&p);
  };
  const engine::Size w = window();
  MatrixElement above = cellAt({w.width * 0.5f, w.height * 0.5f});
  above.row += 30;  // far past the top edge of the window (rows grow upward)
  const MatrixElement underFast = cellAt(centreOf(layer->fastButton()));
  const MatrixElement underPause = cellAt(centreOf(layer->pauseButton()));
  const MatrixElement middle = cellAt({w.width * 0.5f, w.height * 0.5f});
  EXPECT_EQ(cellProblem(layer, above), "outside the window");
  EXPECT_EQ(cellProblem(layer, underFast), "under the HUD band or a button");
  EXPECT_EQ(cellProblem(layer, underPause), "under the HUD band or a button");
  EXPECT_EQ(cellProblem(layer, middle), "");
}

INSTANTIATE_TEST_SUITE_P(Windows, TutorialSight, testing::ValuesIn(kSizes),
                         [](const testing::TestParamInfo<engine::Size>& info) {
                           return "w" + sizeName(info.param);
                         });

}  // namespace
}  // namespace gamescreentest
