// The play controller: steering the fox from taps, the path markers and the
// three items.
#include "core/ScreenSolution.h"
#include "engine/action/Action.h"
#include "game/GameBg.h"
#include "game/GameControl.h"
#include "game/GameControlParts.h"
#include "game/GameRules.h"
#include "game/GameSprite.h"
#include "ui/SceneEx.h"

using quorvane::MatrixElement;
using quorvane::ScreenSolution;

// --- steering --------------------------------------------------------------------------------

void GameControl::touched(const PointF* point) {
  if (!point || !map_) return;
  const MatrixElement target = GameBg::getMatrix(point);
  if (!hasFox() || !fox_->available()) return;
  const PointF foxAt = fox_->position();
  const MatrixElement start = GameBg::getMatrix(&foxAt);
  const std::vector<MatrixElement> cells = map_->getPathValid(GameSprite::kFox, &start, &target);
  // Fewer than two cells means there is no way to run. The tapped cell shows a fading icon for a
  // second, and the fox carries on with what it was doing.
  if (cells.size() < 2) {
    engine::Sprite* icon = engine::Sprite::createWithFrameName("icon_invalid.psd");
    if (!icon) return;
    icon->setScale(ScreenSolution::getScaleFitByStd() * 0.5f);
    icon->setPosition(GameBg::getCenterCell(&target));
    add(icon);
    icon->run(engine::act::sequence({engine::act::fadeTo(1.0f, 0),
                                     engine::act::call([this, icon] { removeInvalidPos(icon); })}));
    return;
  }
  createNav(cells);
  std::vector<PointF> waypoints;
  // With three cells the middle one is the corner, and the run has to pass its centre before
  // turning to the target.
  if (cells.size() > 2) waypoints.push_back(GameBg::getCenterCell(&cells[1]));
  waypoints.push_back(GameBg::getCenterCell(&target));
  // Back to the cell centre first, unless the fox is already nearer the goal.
  const PointF centre = GameBg::getCenterCell(&start);
  // Squared distances are enough for comparing. With the cell centre at x 60 and the next waypoint
  // at 140, a fox at 50 is 90 away against 80 and goes to the centre first; one at 70 is only 70
  // away and runs on directly.
  if (gamecontrol::distance2(foxAt, waypoints.front()) > gamecontrol::distance2(centre, waypoints.front())) {
    waypoints.insert(waypoints.begin(), centre);
  }
  fox_->doPlayAnimation(GameSprite::kStateRun, &waypoints);
}

void GameControl::removeInvalidPos(engine::Node* icon) {
  if (!icon) return;
  // The icon's own action leads here, so the icon is queued before its parent releases it.
  keepUntilFrameEnd(icon);
  icon->removeFromParent();
}

void GameControl::keepUntilFrameEnd(engine::Ref* object) {
  // Removed nodes last until the frame ends anyway; the scene's queue keeps
  // them for the scene's own release step as well.
  if (SceneEx* scene = SceneEx::currentScene()) scene->asynRelease(object);
}

// --- path markers -------------------------------------------------------------------------------

int GameControl::endTransform(const MatrixElement& before, const MatrixElement& target) {
  return GameRules::endTransform(before.column, before.row, target.column, target.row);
}

int GameControl::cornerTransform(const MatrixElement& from, const MatrixElement& corner,
                                 const MatrixElement& to) {
  return GameRules::cornerTransform(from.column, from.row, corner.column, corner.row, to.column, to.row);
}

void GameControl::createNav(const MatrixElement& cell, int tag, int trans) {
  if (!map_) return;
  GameBgCell* bgCell = map_->getCell(&cell);
  // A position with no cell gets no marker.
  if (!bgCell) return;
  const char* frame = tag == kNavLine ? "lineI.psd" : tag == kNavCorner ? "lineL.psd" : "lineO.psd";
  engine::Sprite* marker = engine::Sprite::createWithFrameName(frame);
  if (!marker) return;
  marker->setTag(tag);
  navs_->add(marker);
  // The marker becomes a child of the cell, not of the controller, which lets removeNav(cell) find
  // it by its tag. navs_ lists it too, for clearing the whole path.
  bgCell->addBg(this, marker, trans, kNavZ);
}

void GameControl::createNav(const MatrixElement& from, const MatrixElement& to) {
  if (from.column == to.column) {
    const int step = to.row > from.row ? 1 : -1;
    // Only the cells strictly between the two are marked, since the ends get their own markers.
    // For equal cells the step is -1 and r would never meet to.row, so the second test keeps the
    // loop from starting.
    for (int r = from.row + step; r != to.row && from.row != to.row; r += step) {
      createNav(MatrixElement(from.column, r), kNavLine, LevelSchema::kTransQuarter);
    }
  } else if (from.row == to.row) {
    const int step = to.column > from.column ? 1 : -1;
    // From column 2 to column 6 this marks 3, 4 and 5; neighbouring cells get no line.
    for (int c = from.column + step; c != to.column; c += step) {
      createNav(MatrixElement(c, from.row), kNavLine, LevelSchema::kTransNone);
    }
  }
}

void GameControl::createNav(const std::vector<MatrixElement>& cells) {
  // The old path goes first, so a list too short to draw still clears what was shown.
  removeNav();
  if (cells.size() < 2) return;
  createNav(cells[0], cells[1]);
  if (cells.size() == 2) {
    createNav(cells[1], kNavEnd, endTransform(cells[0], cells[1]));
    return;
  }
  // Three cells are start, corner and target: a line to the corner, the corner piece, a second
  // line, then the end marker.
  createNav(cells[1], kNavCorner, cornerTransform(cells[0], cells[1], cells[2]));
  createNav(cells[1], cells[2]);
  createNav(cells[2], kNavEnd, endTransform(cells[1], cells[2]));
}

void GameControl::removeNav(const MatrixElement& cell) {
  if (!map_) return;
  GameBgCell* bgCell = map_->getCell(&cell);
  if (!bgCell) return;
  for (int tag : {kNavEnd, kNavLine, kNavCorner}) {
    engine::Node* marker = bgCell->childByTag(tag);
    if (!marker) continue;
    // The cell still holds the marker at this point, so the pointer stays good for the next call.
    navs_->remove(marker);
    bgCell->remove(marker);
  }
}

void GameControl::removeNav() {
  // navs_ keeps the markers alive while they leave their cells; clearing it afterwards drops its
  // own references.
  for (size_t i = navs_->count(); i-- > 0;) static_cast<engine::Node*>(navs_->at(i))->removeFromParent();
  navs_->clear();
}

// --- items --------------------------------------------------------------------------------------

bool GameControl::setFast() {
  if (!hasFox()) return false;
  // Multiplies the present speed, so a second use builds on the first.
  fox_->velocityRun(fox_->velocityRun() * GameRules::kFastFactor);
  return true;
}

bool GameControl::setFoxHidden() {
  if (!hasFox()) return false;
  // The run is given up, so its markers go with it, and the fox is put in place before it starts
  // to lurk.
  removeNav();
  fox_->doPlayAnimation(GameSprite::kStateIdle, &gamecontrol::noPath());
  fox_->makeLurking();
  return true;
}

bool GameControl::setTimeExpand() {
  // With both clocks at zero there is nothing to extend, and false tells the caller that nothing
  // changed.
  if (!hasFox() || (downTotalTime_ <= 0 && downItemTime_ <= 0)) return false;
  // Each clock is extended only if it is running; one at zero is not started by the item.
  if (downTotalTime_ > 0) downTotalTime_ += GameRules::kTimeExpandSeconds;
  if (downItemTime_ > 0) downItemTime_ += GameRules::kTimeExpandSeconds;
  return true;
}
