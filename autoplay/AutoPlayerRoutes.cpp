// The player's own model of the map: cells, the paths a tap makes the fox
// run, the danger on them, and routes cell by cell.
#include "autoplay/AutoPlayer.h"
#include "autoplay/AutoPlayerTuning.h"

#include <queue>

#include "game/GameBg.h"

using namespace autoplay;

AutoPlayer::Cell AutoPlayer::cellOf(PointF p) const { return GameBg::getMatrix(&p); }

// Until map_ is set no cell counts as open.
bool AutoPlayer::open(const Cell& c) const { return map_ && map_->isOpen(GameSprite::kFox, c.column, c.row); }

bool AutoPlayer::isTrap(const Cell& c) const {
  for (const Cell& t : traps_) {
    if (sameCell(t, c)) return true;
  }
  return false;
}

// Each entry in holes_ pairs a hole's cell with the cell it leads to. `link` may be null, and
// keeps its old value when c is no hole.
bool AutoPlayer::isHole(const Cell& c, Cell* link) const {
  for (const auto& h : holes_) {
    if (sameCell(h.first, c)) {
      if (link) *link = h.second;
      return true;
    }
  }
  return false;
}

bool AutoPlayer::cover(const Cell& c) const {
  return map_ && (map_->gridValue(GameSprite::kFox, c.column, c.row) & 2) != 0;
}

// The map gives only the corners of the path, so the cells between them are filled in here:
// corners (2,3), (5,3), (5,1) become (2,3), (3,3), (4,3), (5,3), (5,2), (5,1). The start cell is
// included. Empty means no path, so callers handle "already there" themselves.
std::vector<AutoPlayer::Cell> AutoPlayer::tapPath(const Cell& from, const Cell& to) const {
  std::vector<Cell> cells;
  if (!map_) return cells;
  const std::vector<Cell> corners = map_->getPathValid(GameSprite::kFox, &from, &to);
  if (corners.size() < 2) return cells;
  cells.push_back(corners[0]);
  for (size_t i = 1; i < corners.size(); ++i) {
    Cell c = corners[i - 1];
    const Cell& e = corners[i];
    while (!sameCell(c, e)) {
      c.column += (e.column > c.column) - (e.column < c.column);
      c.row += (e.row > c.row) - (e.row < c.row);
      cells.push_back(c);
    }
  }
  return cells;
}

// Dangers add up over all actors. A hunter that would see an uncovered cell adds a flat 0.4,
// threat or not; a threat adds more the deeper the cell lies in its reach plus half a cell. A
// threat with reach 2.0 at 1.5 cells adds 1.0.
float AutoPlayer::cellDanger(const Cell& c) const {
  const PointF centre = GameBg::getCenterCell(&c);
  float danger = 0;
  const bool covered = cover(c);
  for (const Seen& s : actors_) {
    if (s.type == GameSprite::kHunter && !covered && centre.distance(s.pos) < s.eye) danger += 0.4f;
    if (!isThreat(s)) continue;
    // Measured from where the threat will be in 0.3 s, so cells ahead of it cost more than those
    // it leaves behind.
    const float d = centre.distance(s.pos + s.velocity * 0.3f) / cell_;
    const float reach = s.type == GameSprite::kHunter ? s.eye / cell_ : 2.0f;
    if (d < reach + 0.5f) danger += (reach + 0.5f - d);
  }
  return danger;
}

// Whether running along the cells keeps clear of every bullet in flight.
bool AutoPlayer::bulletSafe(const std::vector<Cell>& cells) const {
  if (bullets_.empty()) return true;
  // Arrival times assume a fixed three cells a second, not the measured fox speed.
  const float speed = 3.0f * cell_;
  PointF at = fox_.pos;
  float t = 0;
  for (const Cell& c : cells) {
    const PointF centre = GameBg::getCenterCell(&c);
    t += at.distance(centre) / speed;
    at = centre;
    for (const Seen& b : bullets_) {
      // The bullet around the time the fox is there.
      for (float dt : {-0.15f, 0.0f, 0.15f}) {
        // The clamp keeps a sample from lying in the past: at t = 0.05 the bullet is tried at 0,
        // 0.05 and 0.2 s.
        const PointF where = b.pos + b.velocity * std::max(0.0f, t + dt);
        if (where.distance(centre) < kDodgeDistance * cell_ && t + dt < kBulletHorizon + 0.3f) return false;
      }
    }
  }
  return true;
}

// The worst single cell, not a sum, so a long path is no worse than a short one. No cells give 0.
float AutoPlayer::pathDanger(const std::vector<Cell>& cells) const {
  float worst = 0;
  for (const Cell& c : cells) worst = std::max(worst, cellDanger(c));
  return worst;
}

// Dijkstra over the grid, where entering a cell costs its step plus three times its danger. A cell
// of danger 0.4 costs 2.2, so a clear detour can win over a shorter way. The result runs from
// `from` to `to` with both included; it is one cell when they are the same and empty when there is
// no way.
std::vector<AutoPlayer::Cell> AutoPlayer::route(const Cell& from, const Cell& to) const {
  std::vector<Cell> none;
  if (!map_) return none;
  const int cols = GameBg::Columns(), rows = GameBg::Rows();
  const int n = cols * rows;
  auto index = [cols](const Cell& c) { return c.column + c.row * cols; };
  std::vector<float> cost(static_cast<size_t>(n), 1e9f);
  std::vector<int> prev(static_cast<size_t>(n), -1);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
  if (!GameBg::isInside(from.column, from.row)) return none;
  cost[static_cast<size_t>(index(from))] = 0;
  queue.push({0, index(from)});
  const int target = index(to);
  while (!queue.empty()) {
    auto [c0, i] = queue.top();
    queue.pop();
    // A cell is queued again whenever a cheaper way to it turns up; the dearer entries left behind
    // are dropped here.
    if (c0 > cost[static_cast<size_t>(i)]) continue;
    if (i == target) break;
    const Cell here = GameBg::index2Matrix(i);
    std::vector<std::pair<Cell, float>> next;
    const Cell steps[4] = {{here.column - 1, here.row}, {here.column + 1, here.row},
                           {here.column, here.row - 1}, {here.column, here.row + 1}};
    for (const Cell& s : steps) next.push_back({s, 1.0f});
    Cell link;
    // A hole offers its linked cell as a fifth neighbour, cheaper than a step. A route that starts
    // on a hole has to leave it on foot.
    if (i != index(from) && isHole(here, &link)) next.push_back({link, 0.3f});
    for (const auto& [c, step] : next) {
      if (!GameBg::isInside(c.column, c.row) || !open(c)) continue;
      // A route may end on a trap but not cross one.
      if (isTrap(c) && index(c) != target) continue;
      const float w = c0 + step + cellDanger(c) * 3.0f;
      const size_t j = static_cast<size_t>(index(c));
      if (w < cost[j]) {
        cost[j] = w;
        prev[j] = i;
        queue.push({w, index(c)});
      }
    }
  }
  // The start never gets a predecessor, so it must be told apart from a target that was not
  // reached.
  if (prev[static_cast<size_t>(target)] < 0 && target != index(from)) return none;
  std::vector<Cell> cells;
  for (int i = target; i >= 0; i = prev[static_cast<size_t>(i)]) cells.push_back(GameBg::index2Matrix(i));
  std::reverse(cells.begin(), cells.end());
  return cells;
}
