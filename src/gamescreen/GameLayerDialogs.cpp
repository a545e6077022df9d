// The game screen's dialogs: the end of a level, pause, help, free coins,
// high scores, the end of the game and the game-invalid message.
#include <string>

#include "core/AppCore.h"
#include "core/DeploymentSettings.h"
#include "core/ScreenSolution.h"
#include "device/UtilityOs.h"
#include "dialogs/GetCoinsOptionDialog.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/MsgDialog.h"
#include "game/GameControl.h"
#include "gamescreen/GameEndDialog.h"
#include "gamescreen/GameLayer.h"
#include "gamescreen/HighScoreOptionDialog.h"
#include "gamescreen/LevelCompleteDialog.h"
#include "gamescreen/LevelUncompleteDialog.h"
#include "gamescreen/PauseGameDialog.h"
#include "gamescreen/PostHighScoreDialog.h"
#include "navigation/Navigation.h"
#include "online/GameAnalyticsCom.h"
#include "ui/Button.h"
#include "ui/LabelBmEx.h"
#include "ui/Layout.h"
#include "ui/SceneEx.h"

using quorvane::AppCore;
using quorvane::ScreenSolution;
using quorvane::Utility;

namespace {

// A null button gives kNoTag. The pointer must have been stored as an engine::Node*, because a
// cast from void* adjusts no address.
int tagOf(void* button) { return button ? static_cast<engine::Node*>(button)->tag() : engine::kNoTag; }

SceneEx* scene() { return SceneEx::currentScene(); }

// Without a current scene this is false too, so the dialogs that ask here do not open then.
bool noDialogOpen() {
  SceneEx* s = scene();
  return s && !s->getCurrentDialog();
}

}  // namespace

void GameLayer::sendEvent(const char* event, float value) {
  // The area is built from level_ at the moment of sending, for example "Level7" while level_ is
  // 7, so an event about a level has to go out before the level changes.
  const std::string area = Utility::formatString("Level%d", level_);
  AppCore::GA.submitEventDesign(event, value, area.c_str());
}

// --- the end of a level --------------------------------------------------------------

void GameLayer::levelCompleted(int level, long coins) {
  // This has to stand before anything is stored: a repeated call would otherwise report the same
  // win to the settings twice.
  if (!takeLevelEnd(true)) return;
  // The coins came in by value, so free coins taken over only now are not in them yet and are
  // added by hand.
  coins += takeGrantedCoins();
  const long bonus = controller_ ? AppCore::Setting.winBonus(level, controller_->downTotalTime()) : 0;
  // The bonus goes into the stored sum but stays apart elsewhere. With 300 coins passed in, 50
  // granted and a bonus of 120, the settings get 470, the dialog gets 350 and 120, and the event
  // below gets 350.
  AppCore::Setting.levelWon(level, coins + bonus);
  // The balance is read again after the win is stored, so that the level's own coins are not taken
  // for granted ones later.
  storedCoinsSeen_ = AppCore::Setting.coins();

  // If no dialog can be made, the level is still stopped and the event still sent.
  if (LevelCompleteDialog* dialog = LevelCompleteDialog::create()) {
    dialog->level(level);
    dialog->score(coins, bonus);
    ui::openDialog(dialog, kLevelCompleteDialog, this, &GameLayer::levelCompleted_dialogResult);
  }
  stopGame();
  sendEvent("LevelCompleted", static_cast<float>(coins));
}

void GameLayer::levelCompleted_dialogResult(engine::Node*, void* button) {
  // Closing comes before the switch because both high score dialogs refuse to open while another
  // dialog is current.
  SceneEx::closeDlg();
  switch (tagOf(button)) {
    case LevelCompleteDialog::kNextTag:
      nextLevel();
      break;
    case LevelCompleteDialog::kReplayTag:
      resetGame();
      break;
    case LevelCompleteDialog::kLevelsTag:
      navigation::levelList();
      break;
    case LevelCompleteDialog::kPostTag:
      // With a stored name the score goes straight to posting; otherwise the option dialog asks
      // first and leads on to posting itself.
      if (!AppCore::Setting.nameHighScore().empty()) {
        showPostHighscoreDialog();
      } else {
        showHighscoreOptionDialog();
      }
      break;
    default:
      break;
  }
}

void GameLayer::levelUncompleted(int level, long coins) {
  // Same order as for a win: claim the end, add late free coins, store, then mark the balance as
  // seen. A loss has no bonus, so the stored, shown and reported coins are one number.
  if (!takeLevelEnd(false)) return;
  coins += takeGrantedCoins();
  AppCore::Setting.levelLost(coins);
  storedCoinsSeen_ = AppCore::Setting.coins();
  if (LevelUncompleteDialog* dialog = LevelUncompleteDialog::create()) {
    dialog->level(level);
    dialog->score(coins);
    ui::openDialog(dialog, kLevelUncompleteDialog, this, &GameLayer::levelUncompleted_dialogResult);
  }
  stopGame();
  sendEvent("LevelUncompleted", static_cast<float>(coins));
}

void GameLayer::levelUncompleted_dialogResult(engine::Node*, void* button) {
  SceneEx::closeDlg();
  switch (tagOf(button)) {
    case LevelUncompleteDialog::kLevelsTag:
      navigation::levelList();
      break;
    case LevelUncompleteDialog::kReplayTag:
      resetGame();
      break;
    default:
      break;
  }
}

void GameLayer::showMsgGameInvalidDialog() {
  // It ends the level as much as a loss does: whichever comes first in a
  // rule tick opens its dialog, and the other is dropped.
  if (!takeLevelEnd(false)) return;
  // The level stops even when the dialog cannot be made. Unlike a win or a loss, this end stores
  // no coins and sends no event.
  stopGame();
  MsgDialog* dialog = MsgDialog::create();
  if (!dialog) return;
  dialog->setContentMsg(LabelBmEx::createKey("gameinvalid_msg", ScreenSolution::getWidthByDesign(460),
                                             LabelBmEx::Align::Center));
  // The result handler switches on these two tags, so a further button needs its own case there.
  dialog->addMenuItemFrame(kInvalidReplayTag, "btn_bg_rect.psd", LabelBmEx::createKey("gameinvalid_replay"));
  dialog->addMenuItemFrame(kInvalidLevelsTag, "btn_bg_rect.psd", LabelBmEx::createKey("gameinvalid_level"));
  ui::openDialog(dialog, kGameInvalidDialog, this, &GameLayer::showMsgGameInvalidDialog_dialogResult);
}

void GameLayer::showMsgGameInvalidDialog_dialogResult(engine::Node*, void* button) {
  SceneEx::closeDlg();
  switch (tagOf(button)) {
    case kInvalidReplayTag:
      resetGame();
      break;
    case kInvalidLevelsTag:
      navigation::homeLevels();
      break;
    default:
      break;
  }
}

// --- pause and help ------------------------------------------------------------------

void GameLayer::showPauseGameDialog() {
  SceneEx* s = scene();
  if (!s) return;
  if (DialogBase* open = s->getCurrentDialog()) {
    // Back with the pause dialog open resumes; any other dialog keeps it.
    if (open->tag() == kPauseDialog) {
      SceneEx::closeDlg();
      playGame();
    }
    return;
  }
  PauseGameDialog* dialog = PauseGameDialog::create();
  // Leaving before pauseGame() means a level is not paused with no dialog to resume it from.
  if (!dialog) return;
  dialog->level(level_);
  ui::openDialog(dialog, kPauseDialog, this, &GameLayer::showPauseGameDialog_dialogResult);
  pauseGame();
}

void GameLayer::showPauseGameDialog_dialogResult(engine::Node*, void* button) {
  SceneEx::closeDlg();
  switch (tagOf(button)) {
    case PauseGameDialog::kLevelsTag:
      sendEvent("LevelStop", kNoValue);
      navigation::levelList();
      break;
    case PauseGameDialog::kReplayTag:
      sendEvent("LevelReset", kNoValue);
      // The pause set when the dialog opened is lifted before the level starts over.
      playGame();
      resetGame();
      break;
    case PauseGameDialog::kResumeTag:
      playGame();
      break;
    case PauseGameDialog::kHelpTag:
      // Play is not resumed here: the help dialog takes over the pause, and closing it resumes the
      // level.
      showHelpDialog(1);
      break;
    default:
      break;
  }
}

void GameLayer::showHelpDialog(int page) {
  // Coming from the pause dialog the game is already paused, so pauseGame() must bear being called
  // twice in a row.
  pauseGame();
  HelpDialog* dialog = HelpDialog::create();
  if (!dialog) return;
  dialog->showPage(page);
  ui::openDialog(dialog, kHelpDialog, this, &GameLayer::showHelpDialog_dialogResult);
}

void GameLayer::showHelpDialog_dialogResult(engine::Node*, void*) {
  SceneEx::closeDlg();
  // Whatever button was pressed, play goes on at once; the pause dialog does not come back.
  playGame();
}

// --- free coins ----------------------------------------------------------------------

void GameLayer::showGetCoinsDialog() {
  if (!noDialogOpen()) return;
  GetCoinsOptionDialog* dialog = GetCoinsOptionDialog::create();
  if (!dialog) return;
  // The status is set on the controller directly, and the result handler sets it back to kPlaying,
  // so the two must be changed together.
  if (controller_) controller_->setGameStatus(GameControl::kPaused);
  ui::openDialog(dialog, kGetCoinsDialog, this, &GameLayer::showGetCoinsDialog_dialogResult);
  // The value is the stored balance as the dialog opens.
  sendEvent("OpenGetCoins", static_cast<float>(AppCore::Setting.coins()));
}

void GameLayer::showGetCoinsDialog_dialogResult(engine::Node*, void*) {
  SceneEx::closeDlg();
  // The returned amount is not needed here, since the call itself adds the coins to the level's
  // count. It runs before refreshInfo() so that the bar can show them.
  takeGrantedCoins();
  if (controller_) controller_->setGameStatus(GameControl::kPlaying);
  refreshInfo();
}

// --- high scores -----------------------------------------------------------------------

void GameLayer::showHighscoreOptionDialog() {
  if (!noDialogOpen()) return;
  HighScoreOptionDialog* dialog = HighScoreOptionDialog::create();
  if (!dialog) return;
  ui::openDialog(dialog, kHighScoreDialog, this, &GameLayer::showHighscoreOptionDialog_dialogResult);
}

void GameLayer::showHighscoreOptionDialog_dialogResult(engine::Node* dialog, void* button) {
  // Each case closes the dialog itself, because the typed name must be read while the dialog is
  // still there. A button without a case leaves it open.
  switch (tagOf(button)) {
    case HighScoreOptionDialog::kCancelTag:
    case HighScoreOptionDialog::kCloseTag:
      SceneEx::closeDlg();
      nextLevel();
      break;
    case HighScoreOptionDialog::kPostTag:
      // If the node is of another type, the stored name stays as it was and posting still follows.
      if (auto* names = dynamic_cast<HighScoreOptionDialog*>(dialog)) {
        AppCore::Setting.setNameHighScore(names->nameHighScore());
      }
      SceneEx::closeDlg();
      // This must follow closeDlg(), as the posting dialog opens only when no other is current.
      showPostHighscoreDialog();
      break;
    default:
      break;
  }
}

void GameLayer::showPostHighscoreDialog() {
  if (!noDialogOpen()) return;
  PostHighScoreDialog* dialog = PostHighScoreDialog::create();
  if (!dialog) return;
  dialog->level(level_);
  // The tag is shared with the option dialog; both check that no dialog is open before they are
  // shown.
  ui::openDialog(dialog, kHighScoreDialog, this, &GameLayer::showPostHighscoreDialog_dialogResult);
}

void GameLayer::showPostHighscoreDialog_dialogResult(engine::Node*, void*) {
  SceneEx::closeDlg();
  // Posted or not, the game moves on, just as the cancel and close buttons of the option dialog
  // do.
  nextLevel();
}

// --- the end of the game ---------------------------------------------------------------

void GameLayer::showGameEndDialog() {
  GameEndDialog* dialog = GameEndDialog::create();
  if (!dialog) return;
  ui::openDialog(dialog, kGameEndDialog, this, &GameLayer::showGameEndDialog_dialogResult);
  // This bypasses sendEvent() because the event belongs to the whole game, so it carries no level
  // area.
  AppCore::GA.submitEventDesign("EndGame", kNoValue, nullptr);
}

// The dialog stays open: the scene goes with it.
void GameLayer::showGameEndDialog_dialogResult(engine::Node*, void* button) {
  switch (tagOf(button)) {
    case GameEndDialog::kWebTag:
      // Nothing is closed or left here, so the player can still choose the levels button
      // afterwards.
      os::UtilityOs::openUrl(quorvane::DeploymentSettings::shared().makerPage());
      break;
    case GameEndDialog::kLevelsTag:
      navigation::homeLevels();
      break;
    default:
      break;
  }
}
