// The player's own model of the map: cells, the paths a tap makes the fox
// run, the danger on them, and routes cell by cell.
#include "autoplay/Routes.h"
#include "autoplay/AutoPlayerTuning.h"

#include <queue>

#include "game/GameBg.h"

namespace autoplay {

Cell Routes::cellOf(PointF p) const { return GameBg::getMatrix(&p); }

// Without a map no cell is open.
bool Routes::open(const Cell& c) const { return sight_.map && sight_.map->isOpen(GameSprite::kFox, c.column, c.row); }

bool Routes::isTrap(const Cell& c) const {
  for (const Cell& t : sight_.traps) {
    if (sameCell(t, c)) return true;
  }
  return false;
}

bool Routes::isHole(const Cell& c, Cell* link) const {
  for (const auto& h : sight_.holes) {
    if (sameCell(h.first, c)) {
      if (link) *link = h.second;
      return true;
    }
  }
  return false;
}

bool Routes::cover(const Cell& c) const {
  // Bit 2 of the fox's grid value marks cover: a value of 3 counts, a value of 1 does not.
  return sight_.map && (sight_.map->gridValue(GameSprite::kFox, c.column, c.row) & 2) != 0;
}

// The map gives only the corners of the run, and this fills in the cells between them, start and
// end included. Corners (2,3) and (5,3) give columns 2, 3, 4, 5. Empty when there is no map or no
// run.
std::vector<Cell> Routes::tapPath(const Cell& from, const Cell& to) const {
  std::vector<Cell> cells;
  if (!sight_.map) return cells;
  const std::vector<Cell> corners = sight_.map->getPathValid(GameSprite::kFox, &from, &to);
  if (corners.size() < 2) return cells;
  cells.push_back(corners[0]);
  for (size_t i = 1; i < corners.size(); ++i) {
    Cell c = corners[i - 1];
    const Cell& e = corners[i];
    while (!sameCell(c, e)) {
      // Each difference of comparisons is -1, 0 or 1, so a leg moves one cell at a time,
      // diagonally while both axes still differ.
      c.column += (e.column > c.column) - (e.column < c.column);
      c.row += (e.row > c.row) - (e.row < c.row);
      cells.push_back(c);
    }
  }
  return cells;
}

void Routes::fill() const {
  // The tables are kept while the look's time and the map stay the same, so a new look must carry
  // a new time to be noticed.
  if (filledAt_ == sight_.now && filledMap_ == sight_.map) return;
  filledAt_ = sight_.now;
  filledMap_ = sight_.map;
  const int cols = GameBg::Columns(), rows = GameBg::Rows();
  danger_.assign(static_cast<size_t>(cols * rows), 0);
  safety_.assign(static_cast<size_t>(cols * rows), 0);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      danger_[static_cast<size_t>(c + r * cols)] = dangerNow({c, r});
      safety_[static_cast<size_t>(c + r * cols)] = safetyNow({c, r});
    }
  }
}

float Routes::cellDanger(const Cell& c) const {
  // A cell outside the grid has no slot in the table and is worked out directly.
  if (!GameBg::isInside(c.column, c.row)) return dangerNow(c);
  fill();
  return danger_[static_cast<size_t>(c.column + c.row * GameBg::Columns())];
}

float Routes::safety(const Cell& c) const {
  if (!GameBg::isInside(c.column, c.row) || !sight_.map) return safetyNow(c);
  fill();
  return safety_[static_cast<size_t>(c.column + c.row * GameBg::Columns())];
}

// Adds up over the actors. A hunter that sees an uncovered cell adds 0.4, threat or not. A threat
// adds more the closer it will be in 0.3 s: a predator one cell away adds 2 + 0.5 - 1 = 1.5.
float Routes::dangerNow(const Cell& c) const {
  const PointF centre = GameBg::getCenterCell(&c);
  float danger = 0;
  const bool covered = cover(c);
  for (const Seen& s : sight_.actors) {
    if (GameRules::kinds().isHunter(s.type) && !covered && centre.distance(s.pos) < s.eye) danger += 0.4f;
    if (!sight_.isThreat(s)) continue;
    const float d = centre.distance(s.pos + s.velocity * 0.3f) / sight_.cell;
    const float reach = GameRules::kinds().isHunter(s.type) ? s.eye / sight_.cell : 2.0f;
    if (d < reach + 0.5f) danger += (reach + 0.5f - d);
  }
  return danger;
}

// Whether running along the cells keeps clear of every bullet in flight.
bool Routes::bulletSafe(const std::vector<Cell>& cells) const {
  if (sight_.bullets.empty()) return true;
  // The fox is taken to run three cells a second, so each straight cell adds a third of a second
  // to t. Bullets are checked against cell centres only.
  const float speed = 3.0f * sight_.cell;
  PointF at = sight_.fox.pos;
  float t = 0;
  for (const Cell& c : cells) {
    const PointF centre = GameBg::getCenterCell(&c);
    t += at.distance(centre) / speed;
    at = centre;
    for (const Seen& b : sight_.bullets) {
      // The bullet around the time the fox is there.
      for (float dt : {-0.15f, 0.0f, 0.15f}) {
        // Clamped at zero so that a bullet is never placed behind where it is now.
        const PointF where = b.pos + b.velocity * std::max(0.0f, t + dt);
        if (where.distance(centre) < kDodgeDistance * sight_.cell && t + dt < kBulletHorizon + 0.3f) return false;
      }
    }
  }
  return true;
}

float Routes::pathDanger(const std::vector<Cell>& cells) const {
  // The worst cell counts, not the sum, so a long run is not marked down for its length. An empty
  // one gives 0.
  float worst = 0;
  for (const Cell& c : cells) worst = std::max(worst, cellDanger(c));
  return worst;
}

// Dijkstra's search over the four neighbours and the holes, with danger added to the length. The
// result runs from start to target inclusive, and is empty when the target cannot be reached. The
// target must lie inside the grid, as its index is used in the tables.
std::vector<Cell> Routes::route(const Cell& from, const Cell& to) const {
  std::vector<Cell> none;
  if (!sight_.map) return none;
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
    // A cell is queued again whenever it gets cheaper, so older, dearer entries are dropped here.
    if (c0 > cost[static_cast<size_t>(i)]) continue;
    // Every step costs more than zero, so the target's cost is final once it comes off the queue.
    if (i == target) break;
    const Cell here = GameBg::index2Matrix(i);
    std::vector<std::pair<Cell, float>> next;
    const Cell steps[4] = {{here.column - 1, here.row}, {here.column + 1, here.row},
                           {here.column, here.row - 1}, {here.column, here.row + 1}};
    for (const Cell& s : steps) next.push_back({s, 1.0f});
    Cell link;
    // A hole under the starting cell is not taken; one entered on the way leads to its link for
    // 0.3, less than a plain step.
    if (i != index(from) && isHole(here, &link)) next.push_back({link, 0.3f});
    for (const auto& [c, step] : next) {
      if (!GameBg::isInside(c.column, c.row) || !open(c)) continue;
      // A trap may be the goal but not a cell on the way.
      if (isTrap(c) && index(c) != target) continue;
      // Where what beats the fox would notice it costs a detour.
      const float w = c0 + step + cellDanger(c) * 3.0f + (safety(c) < kCatchSafety ? 2.0f : 0.0f);
      const size_t j = static_cast<size_t>(index(c));
      // A plain step into a cell with danger 0.5 and too little safety adds 1 + 1.5 + 2 = 4.5.
      if (w < cost[j]) {
        cost[j] = w;
        prev[j] = i;
        queue.push({w, index(c)});
      }
    }
  }
  if (prev[static_cast<size_t>(target)] < 0 && target != index(from)) return none;
  std::vector<Cell> cells;
  // Only the start keeps -1 as its predecessor, which ends the walk back.
  for (int i = target; i >= 0; i = prev[static_cast<size_t>(i)]) cells.push_back(GameBg::index2Matrix(i));
  std::reverse(cells.begin(), cells.end());
  return cells;
}

bool Routes::exitSafe(const Cell& c) const {
  Cell out;
  if (!isHole(c, &out)) return true;
  if (safety(out) < kCatchSafety) return false;
  const PointF at = GameBg::getCenterCell(&out);
  // Counts every hunter near the way out, even one the fox could catch.
  for (const Seen& s : sight_.actors) {
    if (GameRules::kinds().isHunter(s.type) && at.distance(s.pos) < kHoleHunterRoom * sight_.cell) return false;
  }
  return true;
}

// Room the fox has at a cell before anything that beats it notices it, in
// cells; a predator that cannot reach the cell with one turn drops its chase.
float Routes::safetyNow(const Cell& c) const {
  const PointF centre = GameBg::getCenterCell(&c);
  // Ten cells is the most reported, also when nothing threatens. Inside a threat's senses the room
  // goes negative: 2 cells off with an eye of 3 gives -1.
  float room = 10;
  const bool covered = cover(c);
  for (const Seen& s : sight_.actors) {
    if (!sight_.isThreat(s)) continue;
    const PointF ahead = s.pos + s.velocity * 0.4f;
    const float d = centre.distance(ahead) / sight_.cell;
    const float sense = (covered ? s.nose : s.eye) / sight_.cell;
    // One only remembered may have moved on a little in its cover.
    float r = d - sense - (s.recalled ? kRecallSlack : 0.0f);
    if (!GameRules::kinds().isHunter(s.type)) {
      const Cell from = cellOf(s.pos);
      // The path search runs only when this actor could lower the result. At 5 cells with an eye
      // of 3 the room is 2, or 3.5 when the cell is out of reach.
      if (r < room && d > 1.2f && sight_.map->getPathValid(s.type, &from, &c).size() < 2) r += 1.5f;
      r = std::min(r, d - 1.0f);  // never close
    }
    room = std::min(room, r);
  }
  return room;
}

}  // namespace autoplay
