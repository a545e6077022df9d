#pragma once
// One row per actor kind: everything the level loader, the actors, the
// rules, the HUD, the automatic player and the level tools need to know
// about a kind. A new kind is a new row in ActorKinds.cpp plus its art; the
// level tools read the same rows from ActorKinds.json, which the rules tests
// keep equal to this table (and say how to write it afresh when it drifts).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Which actor class plays a kind: the player's fox, an animal that runs at
// its prey, or a hunter that stands and shoots at it.
enum class ActorClass { kFox, kAnimal, kHunter };

struct KindAnimation {
  int state;         // a GameRules::kState* value
  std::string file;  // the .aep.sprite document, in the artwork set's folder
};

// A sound played once as the actor enters a state (a howl, a shot).
struct KindSound {
  int state;
  std::string file;
};

struct ActorKind {
  std::string name;   // its element in a level's <sprite> and <map>
  std::string quota;  // the level's attribute with how many to catch, "" for none
  ActorClass actorClass = ActorClass::kAnimal;
  std::vector<KindAnimation> animations;  // added in this order
  float halfWidth = 0;  // design units, before scaling
  float halfHeight = 0;
  std::string runSound;         // looping while it runs, "" for none
  std::string runSoundCovered;  // instead of runSound under cover, "" for the same
  std::vector<KindSound> stateSounds;
  std::vector<std::string> prey;   // kinds it may hunt
  std::vector<std::string> flees;  // kinds it runs from
  bool attacks = false;            // starts a fight on contact
  bool takesHoles = false;         // its runs come out at a hole's twin
  long reward = 0;                 // coins for a catch on an earlier level
  long rewardLatest = 0;           // ... on the latest completed level
  // Idle actions; walk, where present, comes last, so the entries before it
  // stay in place.
  std::vector<int> idle;
  std::string deathMark;  // frame left where it died
  std::string hudIcon;    // frame of its quota in the top bar, "" for none
};

// The rows checked and their rules resolved for quick questions: the rule
// tick asks who hunts and flees whom for every pair of actors.
class KindTable {
 public:
  static constexpr int kMaxKinds = 16;

  // "" when the rows make a table, else what is wrong with them.
  static std::string check(const std::vector<ActorKind>& rows);
  // The rows must have passed check().
  explicit KindTable(std::vector<ActorKind> rows);

  int count() const { return count_; }
  bool isKind(int kind) const { return kind >= 0 && kind < count_; }
  // Valid kinds only.
  const ActorKind& row(int kind) const { return rows_[static_cast<size_t>(kind)]; }
  const std::vector<ActorKind>& rows() const { return rows_; }
  // The kind named so in a level, or -1.
  int kindOf(std::string_view name) const;
  ActorClass classOf(int kind) const { return isKind(kind) ? classes_[kind] : ActorClass::kAnimal; }
  bool isFox(int kind) const { return isKind(kind) && classes_[kind] == ActorClass::kFox; }
  bool isHunter(int kind) const { return isKind(kind) && classes_[kind] == ActorClass::kHunter; }

  bool preys(int hunter, int other) const { return isKind(hunter) && bit(preyBits_[hunter], other); }
  bool flees(int animal, int other) const { return isKind(animal) && bit(fleeBits_[animal], other); }
  bool attacks(int kind) const { return isKind(kind) && bit(attackBits_, kind); }
  bool takesHoles(int kind) const { return isKind(kind) && bit(holeBits_, kind); }
  long reward(int kind, bool latestLevel) const;

  // The rows as the level tools read them (ActorKinds.json).
  std::string toJson() const;

 private:
  static bool bit(uint32_t bits, int kind) { return kind >= 0 && kind < kMaxKinds && ((bits >> kind) & 1u) != 0; }

  // The rows, and what the ticks ask of them kept flat beside.
  std::vector<ActorKind> rows_;
  int count_ = 0;
  ActorClass classes_[kMaxKinds] = {};
  uint32_t preyBits_[kMaxKinds] = {};
  uint32_t fleeBits_[kMaxKinds] = {};
  uint32_t attackBits_ = 0;
  uint32_t holeBits_ = 0;
};

namespace actorkinds {

// The game's own kinds.
const KindTable& standard();
namespace detail {
extern const KindTable* active;  // the table in use; null only before start-up
}
// The table play reads: the game's own, or one a test put in. Inline: the
// rule tick asks for every pair of actors.
inline const KindTable& current() { return detail::active ? *detail::active : standard(); }
// Changes each time another table is put in, for caches keyed by kind.
unsigned revision();

// Puts a table in for as long as it lives (tests and tools).
class Use {
 public:
  explicit Use(const KindTable& table);
  ~Use();
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  const KindTable* before_;
};

}  // namespace actorkinds
