/*
 * Builds the home menu and routes its buttons, the back key and the answers of its dialogs. The
 * show methods do nothing while a dialog is open; otherwise they open theirs under a tag and name
 * a matching _dialogResult method, which closes it and may lead on to another question. On the
 * first appearance in a run onEnterDone() reports the start, then offers the daily award or
 * considers the rating request, and closing the award leads to that same rating check. Dialogs
 * that can change the coins have the badge rebuilt before they close.
 */
#include "screens/HomeLayer.h"

#include "core/AppCore.h"
#include "core/AppDelegate.h"
#include "core/DeploymentSettings.h"
#include "core/ScreenSolution.h"
#include "device/UtilityOs.h"
#include "dialogs/GetCoinsOptionDialog.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/MsgDialog.h"
#include "engine/action/Action.h"
#include "engine/scene/Sprite.h"
#include "navigation/Navigation.h"
#include "online/GameAnalyticsCom.h"
#include "screens/DailyAwardDialog.h"
#include "screens/HighScoreDialog.h"
#include "screens/OptionLayer.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
#include "ui/SceneEx.h"
#include "ui/SpriteUtil.h"
#include "ui/SpriteUtility.h"

using quorvane::AppCore;
using quorvane::DeploymentSettings;
using quorvane::ScreenSolution;

namespace {

// The round buttons along the bottom edge, a margin in from where they sit.
struct EdgeButton {
  int tag;
  const char* icon;
  ui::Anchor at;
};

constexpr EdgeButton kEdgeButtons[] = {
    {HomeLayer::kOptionsTag, "icon_option.psd", ui::Anchor::BottomLeft},
    {HomeLayer::kHelpTag, "icon_help.psd", ui::Anchor::Bottom},
    {HomeLayer::kGetCoinsTag, "icon_coin0.psd", ui::Anchor::BottomRight},
};

// Having no scene counts as an open dialog, so the show methods also give up when there is nothing
// to show a dialog on.
bool dialogOpen() {
  SceneEx* scene = SceneEx::currentScene();
  return !scene || scene->getCurrentDialog() != nullptr;
}

int openCount() { return AppCore::Setting.countOpen(); }

void designEvent(const char* id, float value, const char* area = nullptr) {
  AppCore::GA.submitEventDesign(id, value, area);
}

// `data` must be the pressed button as an engine::Node pointer, since the cast is unchecked. Null
// gives kNoTag.
int answerOf(void* data) {
  auto* button = static_cast<engine::Node*>(data);
  return button ? button->tag() : engine::kNoTag;
}

// A question with a centred text and answer buttons on the wide frame.
// `stayTag`: the answer Escape gives (none: the screen decides).
MsgDialog* makeQuestion(const char* textKey, float width,
                        std::initializer_list<std::pair<int, const char*>> answers, int stayTag = -1) {
  MsgDialog* box = MsgDialog::create();
  LabelBmEx* text = LabelBmEx::createKey(textKey, width, engine::TextAlign::Center);
  if (!box || !text) return nullptr;
  box->setContentMsg(text);
  for (const auto& [tag, key] : answers) {
    Button* answer = box->addMenuItemFrame(tag, "btn_bg_rect.psd", LabelBmEx::createKey(key));
    // One missing button discards the whole question, so the player doesn't get a dialog that
    // lacks one of its answers.
    if (!answer) return nullptr;
    // The default of -1 matches none of the answer tags used here, so no button is marked.
    if (tag == stayTag) ui::markCancel(answer);
  }
  return box;
}

}  // namespace

HomeLayer* HomeLayer::create(engine::Size size) { return engine::makeNode<HomeLayer>(size); }

bool HomeLayer::init(engine::Size size) {
  if (!LayerEx::init(size)) return false;
  const float fit = ScreenSolution::getScaleFitByStd();
  // Pieces that cannot be created are left out one by one; the menu still comes up with the rest.
  if (engine::Sprite* logo = engine::Sprite::createWithFrameName("kestrune.psd")) {
    logo->setScale(fit);
    logo->setPosition(ScreenSolution::getPointByDesign(400, 360));
    add(logo, 0);
  }
  if (Button* play = addMenuItemFrame(kPlayTag, "btn_bg_rect.psd", LabelBmEx::createKey("home_play"))) {
    play->setScale(fit);
    play->setPosition(ScreenSolution::getPointByDesign(400, 240));
  }
  // The high scores under "play", in the middle column.
  if (Button* scores = addMenuItemFrame(kHighScoreTag, "btn_bg_circle.psd", "icon_highscore.psd")) {
    scores->setScale(fit);
    scores->setPosition(ScreenSolution::getPointByDesign(400, 160));
  }
  for (const EdgeButton& b : kEdgeButtons) {
    Button* button = addMenuItemFrame(b.tag, "btn_bg_circle.psd", b.icon);
    if (!button) continue;
    button->setScale(fit);
    ui::placeKeepingAnchor(button, b.at, size, ui::edgeButtonMargin());
  }
  // The badge is built from the coin button, looked up by tag, so the loop above must have added
  // it already. coinInfo_ stays null if no badge was made.
  if (engine::Sprite* badge = SpriteUtility::createCoinBadge(menu()->childByTag(kGetCoinsTag))) {
    add(badge);
    coinInfo_ = badge;
  }
  setKeysEnabled(true);
  return true;
}

void HomeLayer::onEnterDone() {
  LayerEx::onEnterDone();
  AppCore* core = AppCore::current();
  // The flag lives in the core, not in this layer, so coming back to the home menu later in the
  // run stops here.
  if (!core || !core->firstView()) return;
  core->firstView(false);
  AppCore::GA.submitEventUser(os::UtilityOs::os().c_str(), os::UtilityOs::deviceName().c_str());
  designEvent("OpenGame", static_cast<float>(openCount()));
  // The very first start has a count of 1 and gets no award. The return keeps two dialogs from
  // competing: the award's result handler makes the rating check itself.
  if (openCount() > 1 && AppCore::Setting.dailyAward()) {
    // The dialog is opened from an action of the layer, not from inside the enter callback.
    run(engine::act::call([this] { showDailyAwardDialog(); }));
    return;
  }
  scheduleLikeIfDue();
}

void HomeLayer::scheduleLikeIfDue() {
  AppCore* core = AppCore::current();
  // The mask lets through counts divisible by four: 4, 8 and 12 pass, while 5 leaves 1 and does
  // not. A stored value of 1 (rated) or 2 (feedback sent) ends the requests.
  if (!core || core->rateAsked || AppCore::Setting.rateApp() != 0 || (openCount() & 3) != 0) return;
  // Set before the dialog appears, so a second call in the same run cannot queue another request.
  core->rateAsked = true;
  run(engine::act::call([this] { showDlgLike(); }));
}

void HomeLayer::refreshCoins() {
  engine::Sprite* fresh = SpriteUtility::createCoinBadge(menu()->childByTag(kGetCoinsTag));
  // Without an old badge there is nothing to replace, and if the new one fails the old one stays.
  if (!coinInfo_ || !fresh) return;
  coinInfo_ = quorvane::SpriteUtil::replaceNode(coinInfo_, fresh);
}

void HomeLayer::menuCallback(engine::Node* sender) {
  if (!sender) return;
  switch (sender->tag()) {
    case kPlayTag:
      navigation::levelList();
      break;
    case kHighScoreTag:
      showHighscoreDialog();
      break;
    case kOptionsTag:
      // If the options layer cannot be created, the home menu simply stays.
      if (OptionLayer* options = OptionLayer::create(contentSize())) switchTo(options);
      break;
    case kHelpTag:
      showHelpDialog();
      break;
    case kGetCoinsTag:
      showGetCoinsDialog();
      break;
    default:
      break;
  }
}

// --- back key and the exit question ------------------------------------------

bool HomeLayer::showExitDialog() {
  if (dialogOpen()) return false;
  MsgDialog* box = makeQuestion("home_exit_question", ScreenSolution::getWidthByDesign(450),
                                {{kAnswerNo, "cancel"}, {kAnswerLeave, "home_exit_yes"}}, kAnswerNo);
  if (!box) return true;
  ui::openDialog(box, kExitDialog, this, &HomeLayer::showExitDialog_dialogResult);
  return true;
}

void HomeLayer::showExitDialog_dialogResult(engine::Node*, void* data) {
  // The button belongs to the dialog, so its tag is read before the dialog is closed.
  const int answer = answerOf(data);
  SceneEx::closeDlg();
  if (answer == kAnswerLeave) AppDelegate::closeApp();
}

void HomeLayer::onKeyBackClicked() {
  // Past this line a dialog is open or there is no scene, and the null check below covers the
  // second case.
  if (showExitDialog()) return;
  SceneEx* scene = SceneEx::currentScene();
  DialogBase* open = scene ? scene->getCurrentDialog() : nullptr;
  if (!open) return;
  switch (open->tag()) {
    case kHighScoreDialog:
    case kHelpDialog:
    case kLikeDialog:
    case kFeedbackDialog:
      // Closing the rating or feedback question this way stores no answer, so the request can
      // return on a later fourth start.
      SceneEx::closeDlg();
      break;
    case kGetCoinsDialog:
      // Goes through the result handler so that coins gained in the dialog reach the badge. The
      // dialog is passed as sender because the handler asks it whether the coins changed.
      showGetCoinsDialog_dialogResult(open, nullptr);
      break;
    default:
      break;  // the exit question and the daily award stay
  }
}

// --- help, high scores, free coins, daily award ------------------------------

void HomeLayer::showHelpDialog() {
  if (dialogOpen()) return;
  HelpDialog* help = HelpDialog::create();
  if (!help) return;
  ui::openDialog(help, kHelpDialog, this, &HomeLayer::showHelpDialog_dialogResult);
}

void HomeLayer::showHelpDialog_dialogResult(engine::Node*, void*) { SceneEx::closeDlg(); }

void HomeLayer::showHighscoreDialog() {
  if (dialogOpen()) return;
  HighScoreDialog* scores = HighScoreDialog::create();
  if (!scores) return;
  ui::openDialog(scores, kHighScoreDialog, this, &HomeLayer::showHighscoreDialog_dialogResult);
}

void HomeLayer::showHighscoreDialog_dialogResult(engine::Node*, void*) { SceneEx::closeDlg(); }

void HomeLayer::showGetCoinsDialog() {
  if (dialogOpen()) return;
  GetCoinsOptionDialog* coins = GetCoinsOptionDialog::create();
  if (!coins) return;
  ui::openDialog(coins, kGetCoinsDialog, this, &HomeLayer::showGetCoinsDialog_dialogResult);
  // Reported after opening, so a dialog that could not be created isn't counted.
  designEvent("OpenGetCoins", static_cast<float>(AppCore::Setting.coins()), "Home");
}

void HomeLayer::showGetCoinsDialog_dialogResult(engine::Node* sender, void*) {
  auto* coins = dynamic_cast<GetCoinsOptionDialog*>(sender);
  // The dialog is asked before it is closed. A sender of another type just leads to the close.
  if (coins && coins->isCoinsChange()) refreshCoins();
  SceneEx::closeDlg();
}

void HomeLayer::showDailyAwardDialog() {
  if (dialogOpen()) return;
  DailyAwardDialog* award = DailyAwardDialog::create();
  if (!award) return;
  ui::openDialog(award, kDailyAwardDialog, this, &HomeLayer::showDailyAwardDialog_dialogResult);
}

void HomeLayer::showDailyAwardDialog_dialogResult(engine::Node* sender, void*) {
  auto* award = dynamic_cast<DailyAwardDialog*>(sender);
  if (award && award->isCoinsChange()) refreshCoins();
  SceneEx::closeDlg();
  // Comes after the close because showDlgLike() gives up while a dialog is open.
  scheduleLikeIfDue();
}

// --- rating and feedback -------------------------------------------------------

void HomeLayer::showDlgLike() {
  if (dialogOpen()) return;
  MsgDialog* box = makeQuestion("likemsg_msg", ScreenSolution::getWidthByDesign(460),
                                {{kAnswerYes, "likemsg_rate5stars"}, {kAnswerNo, "likemsg_nothanks"}});
  if (!box) return;
  ui::openDialog(box, kLikeDialog, this, &HomeLayer::showDlgLike_dialogResult);
}

void HomeLayer::showDlgLike_dialogResult(engine::Node*, void* data) {
  const float count = static_cast<float>(openCount());
  switch (answerOf(data)) {
    case kAnswerYes:
      designEvent("RateGame", count);
      os::UtilityOs::openUrl(DeploymentSettings::shared().storePage());
      // A value other than 0 is what stops scheduleLikeIfDue() from asking again.
      AppCore::Setting.setRateApp(1);
      SceneEx::closeDlg();
      break;
    case kAnswerNo:
      // The rating question must be closed first, or showFeedbackDialog() would find a dialog open
      // and do nothing. The refusal itself isn't stored.
      SceneEx::closeDlg();
      designEvent("NoRateGame", count);
      showFeedbackDialog();
      break;
    default:
      break;
  }
}

void HomeLayer::showFeedbackDialog() {
  if (dialogOpen()) return;
  MsgDialog* box =
      makeQuestion("feedbackmsg_msg", ScreenSolution::getWidthByDesign(460),
                   {{kAnswerYes, "feedbackmsg_feedback"}, {kAnswerNo, "feedbackmsg_nothanks"}});
  if (!box) return;
  ui::openDialog(box, kFeedbackDialog, this, &HomeLayer::showFeedbackDialog_dialogResult);
}

void HomeLayer::showFeedbackDialog_dialogResult(engine::Node*, void* data) {
  const float count = static_cast<float>(openCount());
  switch (answerOf(data)) {
    case kAnswerYes:
      designEvent("FeedbackGame", count);
      os::UtilityOs::sendEmail(DeploymentSettings::shared().feedbackEmail(), "", "", nullptr);
      // Sending feedback also ends the rating requests, with 2 telling it apart from a rating.
      AppCore::Setting.setRateApp(2);
      SceneEx::closeDlg();
      break;
    // Declining here stores nothing either, so after two refusals the rating question can come
    // back at a later fourth start.
    case kAnswerNo:
      designEvent("NoFeedbackGame", count);
      SceneEx::closeDlg();
      break;
    default:
      break;
  }
}
