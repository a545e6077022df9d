#pragma once
// Where a screen goes next. A screen asks for a place by name; the routes
// (GameRoutes, the default) make the scene, so no screen names a screen of
// another folder and a new screen is added in one place.

namespace navigation {

class Navigator {
 public:
  virtual ~Navigator() = default;
  virtual void home() = 0;
  virtual void levelList() = 0;       // the level list on its own scene
  virtual void homeLevels() = 0;      // the level list over the home landscape
  virtual void playLevel(int level) = 0;
};

// The navigator set last, or the game's own routes.
Navigator& get();
// Null puts the game's routes back (a test may set its own).
void set(Navigator* navigator);

inline void home() { get().home(); }
inline void levelList() { get().levelList(); }
inline void homeLevels() { get().homeLevels(); }
inline void playLevel(int level) { get().playLevel(level); }

}  // namespace navigation
