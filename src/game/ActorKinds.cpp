/*
 * Holds the table of actor kinds, checks such tables, and turns them into bit masks and JSON.
 * standardRows() writes the rows, the KindTable constructor resolves prey and flee names into bits
 * numbered by row, and toJson() writes the same rows out for tools. A row's position is its kind
 * id throughout, so reordering rows renumbers the kinds. The table in use is a plain global
 * pointer: Use swaps it and puts the former one back, raising a counter both times.
 */
#include "game/ActorKinds.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <utility>

#include "game/GameRules.h"

namespace {

using R = GameRules;

// The rows are sized up front and filled by index, so each reference below stays valid and each
// row lands on the id its GameRules constant gives. A seventh kind needs the count raised as well
// as its constant.
std::vector<ActorKind> standardRows() {
  std::vector<ActorKind> rows(6);
  ActorKind& fox = rows[R::kFox];
  fox.name = "fox";
  fox.actorClass = ActorClass::kFox;
  fox.animations = {{R::kStateIdle, "f_dung.aep.sprite"},
                    {R::kStateRun, "f_chay.aep.sprite"},
                    {R::kStateScratch, "f_gai.aep.sprite"},
                    {R::kStateLie, "f_nam.aep.sprite"},
                    {R::kStateSit, "f_ngoi.aep.sprite"}};
  fox.halfWidth = 30;
  fox.halfHeight = 20;
  fox.runSound = "sound/run0.mp3";
  fox.runSoundCovered = "sound/run1.mp3";
  fox.attacks = true;  // hunts only as the player steers it
  fox.takesHoles = true;
  fox.idle = {R::kStateScratch, R::kStateLie, R::kStateSit};  // never wanders by itself
  fox.deathMark = "f_die.psd";

  ActorKind& duck = rows[R::kDuck];
  duck.name = "duck";
  duck.quota = "ducks";
  duck.animations = {{R::kStateIdle, "d_dung.aep.sprite"},
                     {R::kStateRun, "d_chay.aep.sprite"},
                     {R::kStateWalk, "d_di.aep.sprite"},
                     {R::kStateEat, "d_an.aep.sprite"},
                     {R::kStateRest, "d_nam.aep.sprite"}};
  duck.halfWidth = 20;
  duck.halfHeight = 20;
  duck.runSound = "sound/duck.mp3";
  duck.flees = {"fox", "wolf", "bear", "hunter"};
  duck.reward = 60;
  duck.rewardLatest = 200;
  duck.idle = {R::kStateIdle, R::kStateEat, R::kStateRest, R::kStateWalk};
  duck.deathMark = "d_die.psd";
  duck.hudIcon = "iconDuck.psd";

  ActorKind& rabbit = rows[R::kRabbit];
  rabbit.name = "rabbit";
  rabbit.quota = "rabbits";
  rabbit.animations = {{R::kStateIdle, "r_dung.aep.sprite"},
                       {R::kStateRun, "r_chay.aep.sprite"},
                       {R::kStateWalk, "r_di.aep.sprite"},
                       {R::kStateRest, "r_nam.aep.sprite"}};
  rabbit.halfWidth = 20;
  rabbit.halfHeight = 20;
  rabbit.flees = {"fox", "wolf", "bear", "hunter"};
  rabbit.takesHoles = true;
  rabbit.reward = 60;
  rabbit.rewardLatest = 200;
  rabbit.idle = {R::kStateIdle, R::kStateRest, R::kStateWalk};
  rabbit.deathMark = "r_die.psd";
  rabbit.hudIcon = "iconRabbit.psd";

  ActorKind& wolf = rows[R::kWolf];
  wolf.name = "wolf";
  wolf.quota = "wolfs";
  wolf.animations = {{R::kStateIdle, "w_dung.aep.sprite"},
                     {R::kStateRun, "w_chay.aep.sprite"},
                     {R::kStateWalk, "w_di.aep.sprite"},
                     {R::kStateHowl, "w_hu.aep.sprite"},
                     {R::kStateMark, "w_wc.aep.sprite"}};
  wolf.halfWidth = 30;
  wolf.halfHeight = 20;
  wolf.stateSounds = {{R::kStateHowl, "sound/wolf_howling.mp3"}};
  wolf.prey = {"fox", "duck", "rabbit"};
  wolf.flees = {"bear"};
  wolf.attacks = true;
  wolf.reward = 140;
  wolf.rewardLatest = 400;
  wolf.idle = {R::kStateIdle, R::kStateHowl, R::kStateMark, R::kStateWalk};
  wolf.deathMark = "w_die.psd";
  wolf.hudIcon = "iconWolf.psd";

  ActorKind& bear = rows[R::kBear];
  bear.name = "bear";
  bear.quota = "bears";
  bear.animations = {{R::kStateIdle, "b_dung.aep.sprite"},
                     {R::kStateRun, "b_di.aep.sprite"},
                     {R::kStateWalk, "b_bo.aep.sprite"},
                     {R::kStateRest, "b_ngu.aep.sprite"},
                     {R::kStateSit, "b_ngoi.aep.sprite"}};
  bear.halfWidth = 40;
  bear.halfHeight = 20;
  bear.runSound = "sound/bear.mp3";
  bear.prey = {"fox", "duck", "rabbit", "wolf", "hunter"};
  bear.attacks = true;
  bear.reward = 200;
  bear.rewardLatest = 600;
  bear.idle = {R::kStateIdle, R::kStateRest, R::kStateSit, R::kStateWalk};
  bear.deathMark = "b_die.psd";
  bear.hudIcon = "iconBear.psd";

  ActorKind& hunter = rows[R::kHunter];
  hunter.name = "hunter";
  hunter.quota = "hunters";
  hunter.actorClass = ActorClass::kHunter;
  hunter.animations = {{R::kStateIdle, "h_dung.aep.sprite"},
                       {R::kStateRun, "h_chay.aep.sprite"},
                       {R::kStateWalk, "h_di.aep.sprite"},
                       {R::kStateShot, "h_ban.aep.sprite"},
                       {R::kStateFidget, "h_gai.aep.sprite"}};
  hunter.halfWidth = 30;
  hunter.halfHeight = 20;
  hunter.runSound = "sound/hunter_run.mp3";
  hunter.stateSounds = {{R::kStateShot, "sound/hunter_fire.mp3"}};
  // Wolf and bear stand in both lists, so preys() and flees() are both true for the hunter against
  // either.
  hunter.prey = {"fox", "duck", "rabbit", "wolf", "bear"};
  hunter.flees = {"wolf", "bear"};
  hunter.reward = 300;
  hunter.rewardLatest = 1000;
  // Walk stands twice here; the row check asks only that the last entry be walk when walk occurs
  // at all.
  hunter.idle = {R::kStateIdle, R::kStateWalk, R::kStateFidget, R::kStateWalk};
  hunter.deathMark = "h_die.psd";
  hunter.hudIcon = "iconHunter.psd";
  return rows;
}

bool isState(int state) { return state >= 0 && state < R::kStateCount; }

// Gives the first match, which check() relies on to notice a repeated name.
int indexOf(const std::vector<ActorKind>& rows, std::string_view name) {
  for (size_t k = 0; k < rows.size(); ++k) {
    if (rows[k].name == name) return static_cast<int>(k);
  }
  return -1;
}

// Returns the first bad link as text, or an empty string. A misspelt name is caught here because
// the constructor would drop it silently, leaving a kind that does not hunt or flee as written.
std::string checkLinks(const std::vector<ActorKind>& rows, const ActorKind& kind, const std::vector<std::string>& names,
                       const char* what) {
  for (const std::string& other : names) {
    if (indexOf(rows, other) < 0) return kind.name + ": " + what + " names no kind \"" + other + "\"";
    if (other == kind.name) return kind.name + ": " + what + " its own kind";
  }
  return "";
}

// Stops at the first problem, so one message comes back even when a row has several. The name is
// tested first because the later messages begin with it.
std::string checkRow(const std::vector<ActorKind>& rows, const ActorKind& kind) {
  if (kind.name.empty()) return "a kind without a name";
  if (kind.halfWidth <= 0 || kind.halfHeight <= 0) return kind.name + ": half sizes must be positive";
  if (kind.animations.empty()) return kind.name + ": no animations";
  for (const KindAnimation& a : kind.animations) {
    if (!isState(a.state) || a.file.empty()) return kind.name + ": an animation without a state or a file";
  }
  for (const KindSound& s : kind.stateSounds) {
    if (!isState(s.state) || s.file.empty()) return kind.name + ": a state sound without a state or a file";
  }
  if (kind.idle.empty()) return kind.name + ": no idle actions";
  for (int state : kind.idle) {
    if (!isState(state)) return kind.name + ": an idle action that is no state";
  }
  // Passes {idle, walk, fidget, walk} and a list with no walk at all, but rejects {idle, walk,
  // rest}: walk occurs there and the last entry is rest. The fox is exempt.
  if (kind.actorClass != ActorClass::kFox && kind.idle.back() != R::kStateWalk &&
      std::find(kind.idle.begin(), kind.idle.end(), R::kStateWalk) != kind.idle.end()) {
    return kind.name + ": idle actions that wander must end with walk";
  }
  if (kind.reward < 0 || kind.rewardLatest < 0) return kind.name + ": a negative reward";
  if (kind.deathMark.empty()) return kind.name + ": no death mark";
  if (!kind.hudIcon.empty() && kind.quota.empty()) return kind.name + ": a HUD icon without a quota";
  std::string error = checkLinks(rows, kind, kind.prey, "prey");
  if (error.empty()) error = checkLinks(rows, kind, kind.flees, "flees");
  return error;
}

const char* className(ActorClass c) {
  switch (c) {
    case ActorClass::kFox:
      return "fox";
    case ActorClass::kHunter:
      return "hunter";
    default:
      return "animal";
  }
}

// Indexed by state value, so the order must follow the GameRules constants. A state added there
// without a name here would leave a null pointer at its index.
constexpr const char* kStateNames[R::kStateCount] = {"idle", "walk", "run",  "sit",  "rest", "eat",
                                                     "scratch", "lie", "howl", "mark", "shot", "fidget"};

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void writeNames(Writer& w, const std::vector<std::string>& names) {
  w.StartArray();
  for (const std::string& n : names) w.String(n.c_str());
  w.EndArray();
}

// Uses each state as an index without testing it; the rows must have passed checkRow() for the
// name lookup to stay in bounds.
void writeStateFiles(Writer& w, const char* key, const std::vector<std::pair<int, std::string>>& entries) {
  w.Key(key);
  w.StartArray();
  for (const auto& [state, file] : entries) {
    w.StartObject();
    w.Key("state");
    w.String(kStateNames[state]);
    w.Key("file");
    w.String(file.c_str());
    w.EndObject();
  }
  w.EndArray();
}

void writeRow(Writer& w, const ActorKind& k, int id) {
  w.StartObject();
  w.Key("name");
  w.String(k.name.c_str());
  w.Key("id");
  w.Int(id);
  w.Key("class");
  w.String(className(k.actorClass));
  w.Key("quota");
  w.String(k.quota.c_str());
  std::vector<std::pair<int, std::string>> entries;
  for (const KindAnimation& a : k.animations) entries.emplace_back(a.state, a.file);
  writeStateFiles(w, "animations", entries);
  w.Key("halfWidth");
  w.Double(k.halfWidth);
  w.Key("halfHeight");
  w.Double(k.halfHeight);
  w.Key("runSound");
  w.String(k.runSound.c_str());
  w.Key("runSoundCovered");
  w.String(k.runSoundCovered.c_str());
  // The same scratch list serves both sections, so the animations must go before the sounds are
  // collected.
  entries.clear();
  for (const KindSound& s : k.stateSounds) entries.emplace_back(s.state, s.file);
  writeStateFiles(w, "stateSounds", entries);
  w.Key("prey");
  writeNames(w, k.prey);
  w.Key("flees");
  writeNames(w, k.flees);
  w.Key("attacks");
  w.Bool(k.attacks);
  w.Key("takesHoles");
  w.Bool(k.takesHoles);
  w.Key("reward");
  // A pair in fixed order, earlier level then latest; the duck's is [60, 200].
  w.StartArray();
  w.Int64(k.reward);
  w.Int64(k.rewardLatest);
  w.EndArray();
  w.Key("idle");
  w.StartArray();
  for (int state : k.idle) w.String(kStateNames[state]);
  w.EndArray();
  w.Key("deathMark");
  w.String(k.deathMark.c_str());
  w.Key("hudIcon");
  w.String(k.hudIcon.c_str());
  w.EndObject();
}

}  // namespace

std::string KindTable::check(const std::vector<ActorKind>& rows) {
  if (rows.empty() || rows.size() > static_cast<size_t>(kMaxKinds)) {
    return "a table needs 1 to " + std::to_string(kMaxKinds) + " kinds";
  }
  // The map counts a grid of an unknown name as the fox's, so the fox is row 0.
  if (rows.front().actorClass != ActorClass::kFox) return "the first kind must be the fox";
  for (size_t k = 0; k < rows.size(); ++k) {
    if (k > 0 && rows[k].actorClass == ActorClass::kFox) return rows[k].name + ": only the first kind is the fox";
    // With "duck" in rows 1 and 4, the search for row 4's name gives 1, which is not 4, so the
    // second one is reported.
    if (indexOf(rows, rows[k].name) != static_cast<int>(k)) return rows[k].name + ": two kinds of one name";
    std::string error = checkRow(rows, rows[k]);
    if (!error.empty()) return error;
  }
  return "";
}

// Turns each row's rules into masks where bit n stands for row n: prey in rows 0 and 3 gives 1 + 8
// = 9. preys() and flees() then need one shift instead of a string search. rows_ must be complete
// before the loop, as kindOf() searches it.
KindTable::KindTable(std::vector<ActorKind> rows) : rows_(std::move(rows)) {
  // The per-kind arrays have kMaxKinds slots, so further rows are cut off before the loop writes
  // to them.
  if (rows_.size() > static_cast<size_t>(kMaxKinds)) rows_.resize(kMaxKinds);
  count_ = static_cast<int>(rows_.size());
  for (size_t k = 0; k < rows_.size(); ++k) {
    classes_[k] = rows_[k].actorClass;
    if (rows_[k].attacks) attackBits_ |= 1u << k;
    if (rows_[k].takesHoles) holeBits_ |= 1u << k;
    for (const std::string& other : rows_[k].prey) {
      // A name without a row gives -1, which must not reach the shift.
      if (const int o = kindOf(other); o >= 0) preyBits_[k] |= 1u << o;
    }
    for (const std::string& other : rows_[k].flees) {
      if (const int o = kindOf(other); o >= 0) fleeBits_[k] |= 1u << o;
    }
  }
}

int KindTable::kindOf(std::string_view name) const { return indexOf(rows_, name); }

long KindTable::reward(int kind, bool latestLevel) const {
  // An id outside the table earns 0 and never reaches row(), which does not test its index.
  if (!isKind(kind)) return 0;
  return latestLevel ? row(kind).rewardLatest : row(kind).reward;
}

std::string KindTable::toJson() const {
  rapidjson::StringBuffer out;
  Writer w(out);
  w.SetIndent(' ', 2);
  w.StartObject();
  w.Key("states");
  w.StartObject();
  w.Key("none");
  w.Int(R::kStateNone);
  // Written from the same array as the rows' state names, so a reader can turn each name back into
  // its number.
  for (int s = 0; s < R::kStateCount; ++s) {
    w.Key(kStateNames[s]);
    w.Int(s);
  }
  w.EndObject();
  w.Key("kinds");
  w.StartArray();
  for (int k = 0; k < count(); ++k) writeRow(w, row(k), k);
  w.EndArray();
  w.EndObject();
  return std::string(out.GetString()) + "\n";
}

namespace actorkinds {

namespace detail {

// Set while the program starts, so that asking needs no first-use check;
// anyone asking even earlier gets the same table through standard().
const KindTable* active = &standard();

}  // namespace detail

namespace {

// Raised by each swap in either direction. Caches should compare it for being different, not
// greater, since an unsigned counter wraps to 0 in the end.
unsigned changes = 0;

}  // namespace

// Built on the first call, so it works from another file's start-up code, whatever order that runs
// in.
const KindTable& standard() {
  static const KindTable table(standardRows());
  return table;
}

unsigned revision() { return changes; }

// Keeps only the address, so the table must outlive this object. Nested uses must end in reverse
// order: each puts back the table it found on entry.
Use::Use(const KindTable& table) : before_(detail::active) {
  detail::active = &table;
  ++changes;
}

Use::~Use() {
  detail::active = before_ ? before_ : &standard();
  // Counted again, since a cache filled during the use no longer fits the table put back.
  ++changes;
}

}  // namespace actorkinds
