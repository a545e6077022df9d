// Every screen and dialog in every language at every window size, checked
// from the node tree and shrunk into a contact sheet per size and language
// (written to layout-sheets/ in the test's working folder). One test per
// size and language, so that ctest runs them side by side; frames are drawn
// only for the pictures the sheets keep.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../screens/ScreensFixture.h"
#include "core/SimulatedVideoNetwork.h"
#include "dialogs/GetCoinsOptionDialog.h"
#include "dialogs/GiftCodeDialog.h"
#include "dialogs/HelpDialog.h"
#include "gamescreen/GameEndDialog.h"
#include "gamescreen/GameLayer.h"
#include "gamescreen/GameScene.h"
#include "gamescreen/HighScoreOptionDialog.h"
#include "gamescreen/PauseGameDialog.h"
#include "gamescreen/PostHighScoreDialog.h"
#include "gamescreen/TutorialLayer.h"
#include "gamescreen/TutorialManager.h"
#include "layout/ContactSheet.h"
#include "layout/LayoutCheck.h"
#include "layout/PictureOnDemand.h"
#include "online/GiftCodePack.h"
#include "online/HighScoresPack.h"
#include "screens/DailyAwardDialog.h"
#include "screens/HighScoreDialog.h"
#include "screens/HomeLayer.h"
#include "screens/HomeScene.h"
#include "screens/InfoLayer.h"
#include "screens/LanguageChoice.h"
#include "screens/LanguageDialog.h"
#include "screens/LevelLayer.h"
#include "screens/LevelScene.h"
#include "screens/OptionLayer.h"
#include "support/PictureCheck.h"
#include "support/TempDir.h"
#include "ui/ViewPage.h"

namespace {

using layoutcheck::Fault;

// A case fills in either build or steps; sweep() uses steps when it is set and calls build
// otherwise. A null root from either one means that the screen could not be opened.
struct Case {
  std::string name;
  std::function<engine::Node*()> build{};  // the root to check: the top dialog or the scene
  // Cases with several steps (a tutorial) hand each step's root to `snap`.
  std::function<void(const std::function<void(const std::string&, engine::Node*)>& snap)> steps{};
};

// An unset variable and an empty one both give the default folder, relative to where the test
// runs.
std::string sheetDir() {
  const char* dir = std::getenv("KESTRUNE_LAYOUT_SHEETS");
  return dir && *dir ? dir : "layout-sheets";
}

}  // namespace

struct SweepParam {
  engine::Size window;
  const char* language;
};

class LayoutSweep : public ScreensTest, public ::testing::WithParamInterface<SweepParam> {
 public:
  // The window size is fixed here, before SetUp() runs, so one test instance sees one size
  // throughout.
  LayoutSweep() : ScreensTest(EngineBackend::Surface, GetParam().window) {}

 protected:
  std::unique_ptr<engine::Backend> makeBackend(engine::Size size) override {
    auto pixels = ScreensTest::makeBackend(size);
    if (!pixels) return nullptr;
    auto wrapped = std::make_unique<layoutcheck::PictureOnDemand>(std::move(pixels));
    // The plain pointer is taken before ownership leaves with the return value; afterwards this is
    // the only way the fixture can ask for a picture.
    pictures_ = wrapped.get();
    return wrapped;
  }
  // Draws the frame as the last step left it and saves it.
  bool savePicture(const std::string& path) { return pictures_ && pictures_->savePicture(path); }

  void SetUp() override {
    ScreensTest::SetUp();
    // A fatal assertion inside the base SetUp() only returns from that function, so it has to be
    // asked for here before the settings are touched.
    if (HasFatalFailure()) return;
    // Fixed values give each run the same starting state, which the comparison with a stored
    // picture needs.
    setting().setCountOpen(5);
    setting().setCoins(1250);
    awardDue(false);
    completeLevels(9);
  }

  // Frames of 1/20 s: the pictures come out the same as at 60 frames a
  // second, and the frames between pictures cost only the node tree.
  static constexpr float kCoarse = 0.05f;
  // Adding a half rounds to the nearest whole frame: 0.3 s gives 6 frames and 0.2 s gives 4. Plain
  // truncation could lose a frame when the division lands just under a whole number.
  void settle(float seconds) { stepFrames(static_cast<int>(seconds / kCoarse + 0.5f), kCoarse); }

  // With a dialog open only the dialog's tree is checked, so the screen behind it does not count
  // as overlapping it.
  engine::Node* top() {
    if (DialogBase* d = dialog()) return d;
    return running();
  }

  engine::Node* home() {
    core().firstView(false);
    show(HomeScene::create());
    settle(0.2f);
    return top();
  }
  // Opens a dialog over a fresh home screen. A dialog that cannot be made comes back as null,
  // which sweep() writes into the report.
  engine::Node* onHome(const std::function<DialogBase*()>& make, int tag) {
    home();
    DialogBase* d = make();
    if (!d) return nullptr;
    SceneEx::showDlg(d, tag);
    settle(0.3f);
    return top();
  }
  // Taking the starting screen as a member function lets these calls chain: the language dialog
  // starts from options(), which itself starts from home() and presses a button. A press that
  // fails gives null, so a button that has gone missing shows up in the report.
  engine::Node* afterPress(engine::Node* (LayoutSweep::*base)(), int tag, float seconds = 0.4f) {
    (this->*base)();
    if (!press(tag)) return nullptr;
    settle(seconds);
    return top();
  }
  engine::Node* options() { return afterPress(&LayoutSweep::home, HomeLayer::kOptionsTag); }
  engine::Node* levels() {
    show(LevelScene::create());
    settle(0.3f);
    return top();
  }
  engine::Node* help(int page) {
    return onHome(
        [page] {
          HelpDialog* h = HelpDialog::create();
          if (h) h->showPage(page);
          return h;
        },
        HomeLayer::kHelpDialog);
  }
  engine::Node* highScores(int rows) {
    home();
    auto* d = HighScoreDialog::create();
    if (!d) return nullptr;
    SceneEx::showDlg(d, HomeLayer::kHighScoreDialog);
    settle(0.3f);
    HighScoresPack* pack = HighScoresPack::create();
    // Mixes a long name into every third row to strain the columns. The second value runs from 28
    // down to 1 and starts again at row 28; the third falls by 7919 a row, from 9000000 to 8216019
    // at row 99, so it keeps seven digits.
    for (int i = 0; i < rows; ++i)
      pack->scores()->add(HighScoreModel::create(i % 3 == 0 ? "Wilhelmina Longname" : "Ann", 28 - i % 28,
                                                 9000000 - i * 7919));
    // The answer is handed straight to the dialog, so the case needs no server and gives the same
    // rows each time.
    d->onGetHighScoreCompleted(pack);
    step();
    return top();
  }
  // answer picks the state: 0 leaves the dialog as it opens, 1 is a valid code, 2 an invalid one,
  // and 3 passes a null pack, which stands for no reply.
  engine::Node* giftAnswer(int answer) {
    home();
    auto* d = GiftCodeDialog::create();
    if (!d) return nullptr;
    SceneEx::showDlg(d, GetCoinsOptionDialog::kGiftDialog);
    settle(0.3f);
    if (answer == 0) return top();
    GiftCodePack* pack = answer == 3 ? nullptr : GiftCodePack::create("KESTRUNE");
    if (pack) {
      pack->valid(answer == 1);
      pack->coins(500);
    }
    d->onPostFinish(pack);
    settle(0.3f);
    return top();
  }
  engine::Node* freeCoins(bool video) {
    // The settings are loaded before the dialog is created, and in both variants, so that neither
    // relies on what an earlier case loaded.
    quorvane::DeploymentSettings::shared().loadText(
        video ? "<deployment><videoAdsSimulation>true</videoAdsSimulation></deployment>" : "<deployment/>");
    return onHome([] { return GetCoinsOptionDialog::create(); }, HomeLayer::kGetCoinsDialog);
  }

  // Nothing is opened here: the functions run later, one by one, in sweep(). The names end up in
  // the report and in the names of the full-size pictures. These cases must stay ahead of the game
  // cases, because the reference sheet takes its pictures from the front of the list.
  std::vector<Case> menuCases() {
    std::vector<Case> cases = {
        {"language screen",
         [this] {
           core().firstView(true);
           setting().setCountOpen(1);
           show(HomeScene::create());
           settle(0.3f);
           // Puts back the value from SetUp(), since the cases after this one share the same
           // settings.
           setting().setCountOpen(5);
           return top();
         }},
        {"home", [this] { return home(); }},
        {"exit question",
         [this] {
           home();
           back();
           settle(0.3f);
           return top();
         }},
        {"rate prompt", [this] { return afterHome([](HomeLayer* h) { h->showDlgLike(); }); }},
        {"feedback prompt", [this] { return afterHome([](HomeLayer* h) { h->showFeedbackDialog(); }); }},
        {"level list page 1", [this] { return levels(); }},
        {"level list page 2",
         [this] {
           levels();
           if (LevelLayer* l = find<LevelLayer>()) l->pager()->doMove2Page(1);
           settle(0.5f);
           return top();
         }},
        {"options", [this] { return options(); }},
        {"language dialog", [this] { return afterPress(&LayoutSweep::options, OptionLayer::kLanguageTag); }},
        {"reset question", [this] { return afterPress(&LayoutSweep::options, OptionLayer::kResetTag); }},
        {"credits top", [this] { return afterPress(&LayoutSweep::options, OptionLayer::kCreditsTag, 0.3f); }},
        {"credits bottom",
         [this] {
           // The distance scrolled is what separates the present bottom edge from 40% of the
           // window height. In a window 480 high that mark is 192, so a bottom edge at -1000 gives
           // 1192.
           afterPress(&LayoutSweep::options, OptionLayer::kCreditsTag, 0.1f);
           // Rolled on to its last lines at once instead of waiting for them.
           if (InfoLayer* info = find<InfoLayer>()) info->doScroll(window().height * 0.4f - info->bottomEdge());
           step();
           return top();
         }},
        {"daily award",
         [this] { return onHome([] { return DailyAwardDialog::create(); }, HomeLayer::kDailyAwardDialog); }},
        {"free coins", [this] { return freeCoins(false); }},
        {"free coins with video", [this] { return freeCoins(true); }},
        {"gift code", [this] { return giftAnswer(0); }},
        {"gift code accepted", [this] { return giftAnswer(1); }},
        {"gift code refused", [this] { return giftAnswer(2); }},
        {"gift code no server", [this] { return giftAnswer(3); }},
        {"high scores 0", [this] { return highScores(0); }},
        {"high scores 3", [this] { return highScores(3); }},
        {"high scores 100", [this] { return highScores(100); }},
    };
    // Pages count from 1. The page is captured by value because the loop has long ended when the
    // function runs.
    for (int page = 1; page <= HelpDialog::kPageCount; ++page)
      cases.push_back({"help page " + std::to_string(page), [this, page] { return help(page); }, {}});
    return cases;
  }

  // A margin that grows with the window, as the artwork does.
  layoutcheck::Rules rules() const { return {2.0f * window().height / 480.0f}; }

  // Tutorials are released first and loaded again only on request, before the scene is created, so
  // that a plain game case does not meet a guide left by an earlier one. If the level fails to
  // load, the scene is not shown and the result is null.
  GameLayer* game(int level, bool tutorial) {
    quorvane::AppCore::Tutorials.release();
    if (tutorial) quorvane::AppCore::Tutorials.load("tutorial.xml");
    GameScene* scene = GameScene::create();
    if (!scene || !scene->load(level)) return nullptr;
    show(scene);
    settle(0.3f);
    return scene->gameLayer();
  }
  engine::Node* hud(int level) { return game(level, false) ? top() : nullptr; }
  // Opens something over a running level: open is called once the level has settled, then seconds
  // more pass before the picture. It is not called when the level could not be loaded.
  engine::Node* inGame(int level, const std::function<void(GameLayer*)>& open, float seconds) {
    GameLayer* layer = game(level, false);
    if (!layer) return nullptr;
    open(layer);
    settle(seconds);
    return top();
  }
  // Each step of the level's tutorial, moved on as a player would: a tap
  // where the hand points, or anywhere for a message.
  void tutorialSteps(int level, const std::function<void(const std::string&, engine::Node*)>& snap) {
    // Passing a null root makes sweep() report this level as one that could not be opened.
    if (!game(level, true)) return snap("start", nullptr);
    // Ends when no guide is left on the screen; the limit of 12 stops a tutorial that does not
    // finish.
    for (int n = 1; n <= 12; ++n) {
      TutorialLayer* guide = find<TutorialLayer>();
      if (!guide) break;
      snap("step " + std::to_string(n), top());
      // The middle of the window serves for a message. When the hand is visible its position
      // replaces this, converted through its parent because a node's position is given in its
      // parent's space.
      engine::Vec2 at{window().width / 2, window().height / 2};
      if (guide->hand() && guide->hand()->visible())
        at = guide->hand()->parent()->toWorld(guide->hand()->position());
      // The tap may destroy the guide, so the loop below watches it through a weak reference and
      // not through the plain pointer.
      engine::WeakRef<TutorialLayer> shown(guide);
      tap(at);
      // Waits until the guide is destroyed or taken out of its parent, for at most 200 frames of
      // 0.05 s, which is 10 seconds of game time.
      for (int frame = 0; frame < 200 && shown.get() && shown.get()->parent(); ++frame) step(kCoarse);
      settle(0.2f);
    }
  }

  std::vector<Case> gameCases() {
    std::vector<Case> cases;
    for (int level = 1; level <= GameLayer::kLastLevel; ++level)
      cases.push_back({"hud level " + std::to_string(level), [this, level] { return hud(level); }, {}});
    const int tutorials[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 16, 18};
    // These leave build empty and fill in steps, so that one case can give several pictures, each
    // with its step number added to the name.
    for (int level : tutorials)
      cases.push_back({"tutorial level " + std::to_string(level), {},
                       [this, level](const auto& snap) { tutorialSteps(level, snap); }});
    cases.push_back({"pause", [this] { return inGame(28, [](GameLayer* l) { l->showPauseGameDialog(); }, 0.3f); }, {}});
    cases.push_back({"in-game help", [this] { return inGame(28, [](GameLayer* l) { l->showHelpDialog(1); }, 0.3f); }, {}});
    cases.push_back({"in-game free coins", [this] { return inGame(28, [](GameLayer* l) { l->showGetCoinsDialog(); }, 0.3f); }, {}});
    cases.push_back({"level complete", [this] {
                       return inGame(12, [](GameLayer* l) { l->levelCompleted(12, 1234); }, 2.0f);
                     }, {}});
    cases.push_back({"level failed", [this] {
                       return inGame(12, [](GameLayer* l) { l->levelUncompleted(12, 345); }, 2.0f);
                     }, {}});
    cases.push_back({"game end", [this] { return inGame(28, [](GameLayer* l) { l->showGameEndDialog(); }, 0.5f); }, {}});
    return cases;
  }

  engine::Node* afterHome(const std::function<void(HomeLayer*)>& open) {
    home();
    HomeLayer* h = find<HomeLayer>();
    if (!h) return nullptr;
    open(h);
    settle(0.3f);
    return top();
  }

  // Runs every case in `language`, adding each picture to the sheet, and
  // the first `kept` cases' pictures to `reference` too when there is one.
  void sweep(const std::string& language, const std::vector<Case>& cases, layoutcheck::ContactSheet& sheet,
             std::string& report, layoutcheck::ContactSheet* reference = nullptr, size_t kept = 0) {
    // Counts cases, not pictures, so that it can be compared with kept even when a case takes
    // several pictures.
    size_t index = 0;
    const engine::Size w = window();
    // Tests of the same size in other languages may run at the same moment in other processes; the
    // process id keeps them from overwriting each other's picture.
    const std::string shot = testsupport::tempFilePath("kestrune_layout_" + sizeName() + "_" + std::to_string(::getpid()) + ".png");
    testsupport::Picture picture;  // read once for both sheets, its room kept for the next
    // Checks one root and pictures the screen. Faults are gathered as text and not asserted, so
    // one bad screen does not hide the next. The picture is taken even for a null root, showing
    // what was on the screen instead.
    auto snap = [&](const std::string& name, engine::Node* root) {
      if (!root) {
        report += language + " / " + name + ": could not be opened\n";
      } else {
        // The margin from rules() scales with the window height: 2 pixels at 480, 3.2 at 768 and
        // 4.5 at 1080.
        const auto faults = layoutcheck::check(layoutcheck::scan(root, w), w, rules());
        if (!faults.empty()) report += language + " / " + name + ":\n" + layoutcheck::describe(faults);
      }
      if (savePicture(shot) && testsupport::readPicture(shot, picture)) {
        sheet.add(picture);
        if (reference && index < kept) reference->add(picture);
      }
      // KESTRUNE_LAYOUT_SHOTS=DIR keeps every full-size picture too, for a closer look.
      if (const char* keep = std::getenv("KESTRUNE_LAYOUT_SHOTS"); keep && *keep) {
        std::string file = name;
        for (char& ch : file) ch = ch == ' ' ? '_' : ch;
        savePicture(std::string(keep) + "/" + sizeName() + "_" + language + "_" + file + ".png");
      }
    };
    for (const Case& c : cases) {
      // As the player chooses it: loaded, stored and current.
      quorvane::AppCore::Language.langCode(language);
      // Ends the sweep at the first mismatch, since the remaining cases would be checked in the
      // wrong language.
      ASSERT_EQ(quorvane::AppCore::Language.langCode(), language);
      if (c.steps) {
        c.steps([&](const std::string& step, engine::Node* root) { snap(c.name + " " + step, root); });
      } else {
        snap(c.name, c.build());
      }
      // Clears the way for the next case: the tutorials go, and an empty scene replaces the one
      // just checked, so that no dialog or guide is left for top() or find() to pick up.
      quorvane::AppCore::Tutorials.release();
      director().replaceScene(SceneEx::create());
      stepFrames(2);
      ++index;
    }
  }

  std::string sizeName() const {
    return std::to_string(static_cast<int>(window().width)) + "x" + std::to_string(static_cast<int>(window().height));
  }

 private:
  layoutcheck::PictureOnDemand* pictures_ = nullptr;  // owned by the director
};

TEST_P(LayoutSweep, EveryScreenFitsInEveryLanguage) {
  std::filesystem::create_directories(sheetDir());
  std::vector<Case> cases = menuCases();
  // Taken before the game cases are appended; passed on as kept, it limits the reference sheet to
  // the menu cases.
  const size_t menus = cases.size();
  for (Case& c : gameCases()) cases.push_back(std::move(c));
  std::string report;
  const std::string language = GetParam().language;
  // Cells of 240 by 144 have the proportions of the 800 by 480 window; the reference sheet below
  // halves them to 120 by 72.
  layoutcheck::ContactSheet sheet(240, 144, 10);
  // One small sheet per size, of the menus and dialogs in English, is kept
  // as a reference picture, so that an unintended change shows.
  const bool english = language == "en";
  layoutcheck::ContactSheet reference(120, 72, 6);
  sweep(language, cases, sheet, report, english ? &reference : nullptr, menus);
  // Written before the checks that follow, so a failing run still leaves its sheet to look at.
  sheet.save(sheetDir() + "/" + sizeName() + "_" + language + ".png");
  if (english) {
    // The size alone is enough for this name, because only the English test of each size writes
    // the file.
    const std::string shot = testsupport::tempFilePath("kestrune_layout_sheet_" + sizeName() + ".png");
    ASSERT_TRUE(reference.save(shot));
    testsupport::expectMatchesReference(shot, fixturesDir() + "/layout/sheet_" + sizeName() + ".png",
                                        "every menu screen and dialog in English, readable and unclipped");
  }
  // Comes last, so that a single message lists every fault from all the cases.
  EXPECT_TRUE(report.empty()) << report;
}

std::vector<SweepParam> everySizeAndLanguage() {
  const engine::Size sizes[] = {{800, 480}, {1024, 768}, {1280, 720}, {1920, 1080}};
  std::vector<SweepParam> params;
  // Pairs each size with each language, all languages of one size before the next size begins.
  for (engine::Size size : sizes)
    for (const LanguageChoice& lang : kLanguageChoices) params.push_back({size, lang.code});
  return params;
}

// Named 800x480_en and so on: tests/CMakeLists.txt makes a ctest entry of each.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutSweep, ::testing::ValuesIn(everySizeAndLanguage()),
                         [](const ::testing::TestParamInfo<SweepParam>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and wants each one to be unique, so a language code with a
                           // hyphen would have to be changed here first.
                           return std::to_string(static_cast<int>(info.param.window.width)) + "x" +
                                  std::to_string(static_cast<int>(info.param.window.height)) + "_" +
                                  info.param.language;
                         });
