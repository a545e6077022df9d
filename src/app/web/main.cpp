// The browser program. The page (web/site/page.js) has mounted the saves
// folder from IndexedDB and preloaded the artwork before main() runs; the
// browser then calls one frame per animation frame. Nothing here blocks.
#include <emscripten.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/SaveNotices.h"
#include "core/AppCore.h"
#include "core/AppDelegate.h"
#include "core/AppSetting.h"
#include "core/DeploymentSettings.h"
#include "core/QuorvaneScene.h"
#include "core/ScreenSolution.h"
#include "core/Utility.h"
#include "engine/core/Director.h"
#include "engine/core/FrameLoop.h"
#include "engine/input/Touch.h"
#include "engine/render/Backend.h"
#include "engine/services/Audio.h"
#include "engine/services/FileSystem.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/MainThreadQueue.h"
#include "gamescreen/GameScene.h"
#include "screens/HomeBgLayer.h"
#include "screens/HomeScene.h"

// web/library.js: links the helpers SDL's own JavaScript needs.
extern "C" void kestrune_web_link_helpers();

namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kStorePath = "/saves/kestrune.store";
constexpr const char* kWindowIcon = "/assets/icon/kestrune-256.png";

// The page's side (web/site/page.js).
EM_JS(int, pageWidth, (), { return Module.kestrune.pixelWidth(); });
EM_JS(int, pageHeight, (), { return Module.kestrune.pixelHeight(); });
EM_JS(char*, pageOrigin, (), { return stringToNewUTF8(location.origin); });
EM_JS(void, pageNeeds, (const char* package), { Module.kestrune.need(UTF8ToString(package)); });
EM_JS(int, pageHas, (const char* package), { return Module.kestrune.has(UTF8ToString(package)) ? 1 : 0; });
EM_JS(void, pagePersist, (), { Module.kestrune.persist(); });
EM_JS(void, pageStarted, (), { Module.kestrune.started(); });
EM_JS(void, pageEnded, (), { Module.kestrune.ended(); });
EM_JS(void, pageCannotDraw, (), { Module.kestrune.cannotDraw(); });
EM_JS(double, pageSeed, (), { return Module.kestrune.seed(); });
EM_JS(int, pageDriven, (), { return Module.kestrune.driven() ? 1 : 0; });
EM_JS(int, pageLevel, (), { return Module.kestrune.level(); });
EM_JS(void, pageFirstFrame, (), { Module.kestrune.firstFrame(); });

double secondsNow() { return emscripten_get_now() / 1000.0; }

// What changes on disk when the store is written: the new file renamed over
// the old one is a new node each time.
struct StoreStamp {
  ino_t node = 0;
  off_t size = -1;
  time_t modified = 0;
  bool operator==(const StoreStamp&) const = default;
};

StoreStamp stampOf(const char* path) {
  struct stat s {};
  if (stat(path, &s) != 0) return {};
  return {s.st_ino, s.st_size, s.st_mtime};
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The high scores live on the server the page came from.
std::string withServer(std::string xml, const std::string& origin) {
  const std::string open = "<serverUrl>", close = "</serverUrl>";
  const size_t from = xml.find(open);
  const size_t to = from == std::string::npos ? from : xml.find(close, from);
  if (to == std::string::npos) return xml;
  return xml.replace(from + open.size(), to - from - open.size(), origin);
}

struct WebGame {
  engine::AppOptions options;
  std::unique_ptr<AppDelegate> app;
  SaveNotices notices;
  std::unique_ptr<engine::FrameLoop> loop;  // real-time turns: it skips frames that change nothing
  StoreStamp saved;
  std::string artPackage;
  bool running = false;
  bool over = false;
  bool driven = false;  // a test steps the frames on the virtual clock
};

WebGame& game() {
  static WebGame g;
  return g;
}

// The artwork set this canvas needs, by the game's own rule.
std::string artworkFor(engine::Size size) {
  quorvane::ScreenSolution::init(quorvane::SizeF(size.width, size.height));
  std::string folder = quorvane::ScreenSolution::imgStd;
  quorvane::ScreenSolution::reset();
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

bool launch(WebGame& g) {
  std::unique_ptr<engine::Backend> backend =
      engine::makeWindowBackend(g.options.size, g.options.title, false, g.options.icon);
  if (!backend) return false;
  engine::Audio::openDevice();
  engine::Director& director = engine::Director::get();
  director.setBackend(std::move(backend));
  director.setApplication(g.app.get());
  engine::MainThreadQueue::get().setMainThread(std::this_thread::get_id());
  g.loop = std::make_unique<engine::FrameLoop>(director, true, -1);
  return g.app->launched();
}

// The game has ended (or could not start): saved, and the page says so.
void finish(WebGame& g, bool started = true) {
  g.over = true;
  engine::Director::get().shutdown();
  g.app.reset();
  pagePersist();
  emscripten_cancel_main_loop();
  if (started) pageEnded();
  else pageCannotDraw();
}

// A finished write of the store goes on to IndexedDB whole.
void persistIfWritten(WebGame& g) {
  const StoreStamp now = stampOf(kStorePath);
  if (now == g.saved) return;
  g.saved = now;
  pagePersist();
}

// One frame: `dt` < 0 steps by the real clock, else by `dt` seconds.
void frameBy(float dt) {
  WebGame& g = game();
  if (g.over) return;
  bool firstFrame = false;
  if (!g.running) {
    // The large artwork set arrives on demand; until then the page shows
    // its own progress.
    if (!pageHas(g.artPackage.c_str())) return;
    if (!launch(g)) {
      finish(g, false);
      return;
    }
    g.running = true;
    pageStarted();
    firstFrame = true;
  }
  engine::Director& director = engine::Director::get();
  if (dt < 0) {
    if (!g.loop->turn(secondsNow())) director.end();
  } else {
    if (!director.backend()->pumpEvents(director)) director.end();
    director.stepFrame(dt);
  }
  persistIfWritten(g);
  if (firstFrame) pageFirstFrame();
  if (director.ending()) finish(g);
}

void frame() {
  if (!game().driven) frameBy(-1);
}

void pushEvent(engine::InputEvent::Kind kind, int key = 0) {
  engine::Director::get().push({kind, {}, key, {}});
}

}  // namespace

extern "C" {

// The page was hidden or shown again. A hidden page gets no animation
// frames, so the pause (and the save that comes with it) runs at once.
EMSCRIPTEN_KEEPALIVE void kestrune_page_visible(int visible) {
  WebGame& g = game();
  if (!g.running || g.over) return;
  pushEvent(visible ? engine::InputEvent::Kind::Foreground : engine::InputEvent::Kind::Background);
  if (!visible) frameBy(g.driven ? engine::Director::get().frameInterval() : -1);
}

// The browser's back button: the phone's back key.
EMSCRIPTEN_KEEPALIVE void kestrune_back_key() {
  if (game().running) pushEvent(engine::InputEvent::Kind::KeyReleased, engine::kKeyBack);
}

// The music arrives after the first touch (web/site/page.js): the track the
// game asked for meanwhile starts now, unless the game is paused.
EMSCRIPTEN_KEEPALIVE void kestrune_music_arrived() {
  if (!game().running || engine::Director::get().paused()) return;
  auto& sound = quorvane::AppCore::Sound;
  if (!sound.bgTrack().empty()) sound.playBg(sound.bgTrack());
}

// For the page's tests: the director's pause and frame count, whether a
// level is finished in the save, and frames stepped on the virtual clock
// (the browser's own frames stop from the first call on). Returns the
// frames run; fewer once the game has ended.
EMSCRIPTEN_KEEPALIVE int kestrune_paused() { return engine::Director::get().paused() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double kestrune_frames() { return double(engine::Director::get().frames()); }
EMSCRIPTEN_KEEPALIVE int kestrune_level_done(int level) {
  quorvane::AppSetting save;
  save.load();
  return save.getLevelModel(level) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int kestrune_drive(int frames) {
  WebGame& g = game();
  g.driven = true;
  int run = 0;
  for (; run < frames && !g.over; ++run) {
    const bool wasRunning = g.running;
    frameBy(engine::Director::get().frameInterval());
    if (!wasRunning && !g.running) break;  // still waiting for artwork
  }
  return run;
}

}  // extern "C"

int main() {
  kestrune_web_link_helpers();
  WebGame& g = game();
  engine::FileSystem::get().setSearchRoots({kAssets});
  engine::KeyValueStore::setFormatName("kestrune-store");
  auto& store = engine::KeyValueStore::get();
  g.notices.attach(store);
  store.open(kStorePath);
  if (store.unreadable()) return 3;  // the notice has said why
  g.saved = stampOf(kStorePath);
  g.driven = pageDriven() != 0;
  const double seed = pageSeed();
  if (seed >= 0) quorvane::Utility::seedRandom(long(seed));

  char* origin = pageOrigin();
  const std::string server = origin ? origin : "";
  free(origin);
  auto& deployment = quorvane::DeploymentSettings::shared();
  const std::string config = readFile(std::string(kAssets) + "/" + quorvane::DeploymentSettings::kAssetName);
  if (config.empty() || !deployment.loadText(server.empty() ? config : withServer(config, server))) return 2;
  g.notices.attachFiles(engine::FileSystem::get());

  g.options.size = engine::Size(float(pageWidth()), float(pageHeight()));
  g.options.title = AppDelegate::kWindowTitle;
  g.options.icon = kWindowIcon;
  g.artPackage = artworkFor(g.options.size);
  pageNeeds(g.artPackage.c_str());
  QuorvaneScene::NextScene next = [] { return HomeScene::create(); };
  const int level = pageLevel();
  if (level > 0) {
    // ?level=N: straight from loading into the level, as the desktop's
    // --level does (level design, demonstrations, the benchmark).
    next = [level]() -> engine::Scene* {
      HomeBgLayer::loadAnimations();
      return GameScene::createForLevel(level);
    };
  }
  g.app = std::make_unique<AppDelegate>(next);
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
