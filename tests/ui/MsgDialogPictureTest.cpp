// A message box over a screen, rendered on the surface backend and compared
// with committed pictures. To renew a picture, delete it, run this test once,
// look at the new file and commit it if it shows the message box correctly.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/LayerEx.h"
#include "ui/MsgDialog.h"
#include "ui/SpriteUtility.h"

namespace {

constexpr int kChannelTolerance = 8;
constexpr double kAllowedDifferentPixels = 0.005;

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
};

bool readPicture(const std::string& path, Picture& out) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return false;
  out.w = s->w;
  out.h = s->h;
  out.rgba.resize(static_cast<size_t>(4 * s->w * s->h));
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(4 * y * s->w)],
                static_cast<uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(4 * s->w));
  SDL_FreeSurface(s);
  return true;
}

size_t differingPixels(const Picture& a, const Picture& b) {
  size_t n = 0;
  for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    int worst = 0;
    for (size_t c = 0; c < 4; ++c) worst = std::max(worst, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    n += worst > kChannelTolerance ? 1 : 0;
  }
  return n;
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

class MsgDialogPicture : public UiTest {
 public:
  explicit MsgDialogPicture(engine::Size window) : UiTest(EngineBackend::Surface, window) {}

 protected:
  // A screen with a coin badge, and the leave-the-game question over it.
  void buildScreen() {
    LayerEx* screen = LayerEx::create();
    ASSERT_NE(screen, nullptr);
    scene->add(screen);
    screen->add(engine::ColorLayer::create({46, 92, 60, 255}), -1);
    engine::Sprite* badge = SpriteUtility::createCoinInfo();
    ASSERT_NE(badge, nullptr);
    badge->setPosition(quorvane::ScreenSolution::getPointByDesign(20, 410));
    screen->add(badge);
    Button* play = screen->addMenuItemFrame(1, "btn_bg_circle.psd",
                                            engine::Sprite::createWithFrameName("icon_play.psd"));
    ASSERT_NE(play, nullptr);
    play->setPosition(quorvane::ScreenSolution::getPointByDesign(700, 80));

    MsgDialog* box = MsgDialog::create();
    box->setContentMsg(LabelBmEx::createKey("home_exit_question",
                                            quorvane::ScreenSolution::getWidthD2S(360),
                                            engine::TextAlign::Center));
    ASSERT_NE(box->addMenuItemFrame(2, "btn_bg_rect.psd", LabelBmEx::createKey("home_exit_yes")),
              nullptr);
    ASSERT_NE(box->addMenuItemFrame(3, "btn_bg_rect.psd", LabelBmEx::createKey("cancel")), nullptr);
    box->showExitButton();
    SceneEx::showDlg(box, 50);
    stepFrames(30);  // slid in, shade faded
  }

  void expectReferencePicture(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string shot = std::string(tmp && *tmp ? tmp : "/tmp") + "/kestrune_" + name;
    ASSERT_TRUE(director().backend()->saveScreenshot(shot));
    const std::string reference = fixturesDir() + "/ui/" + name;
    Picture expected, actual;
    ASSERT_TRUE(readPicture(shot, actual));
    ASSERT_EQ(actual.w, static_cast<int>(window().width));
    ASSERT_EQ(actual.h, static_cast<int>(window().height));
    if (!readPicture(reference, expected)) {
      std::ofstream(reference, std::ios::binary) << readBytes(shot);
      FAIL() << "no reference picture yet; wrote " << reference
             << " - look at it, and commit it if it shows the message box correctly";
    }
    ASSERT_EQ(actual.w, expected.w);
    ASSERT_EQ(actual.h, expected.h);
    const size_t differ = differingPixels(actual, expected);
    const double share = static_cast<double>(differ) / static_cast<double>(actual.w * actual.h);
    if (share > kAllowedDifferentPixels)
      ADD_FAILURE() << differ << " pixels differ; this run's picture is " << shot;
    else
      std::remove(shot.c_str());
  }
};

class MsgDialogPicture800 : public MsgDialogPicture {
 public:
  MsgDialogPicture800() : MsgDialogPicture({800, 480}) {}
};

class MsgDialogPicture1280 : public MsgDialogPicture {
 public:
  MsgDialogPicture1280() : MsgDialogPicture({1280, 720}) {}
};

TEST_F(MsgDialogPicture800, MatchesTheCommittedPicture) {
  buildScreen();
  expectReferencePicture("msgbox_800x480.png");
}

TEST_F(MsgDialogPicture1280, MatchesTheCommittedPicture) {
  EXPECT_EQ(quorvane::ScreenSolution::imgStd, "720x1200/");
  buildScreen();
  expectReferencePicture("msgbox_1280x720.png");
}
