#pragma once
// Owns the frame loop. Each frame, in order: switch to a pending scene, drain
// the main-thread queue, deliver input, run timers and actions, draw, drain
// the release pool.
#include <deque>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

class Backend;
class Canvas;
class Scene;
class Node;
class Application;

class Director : public InputSink {
 public:
  static Director& get();

  // The backend decides the window size. Replacing it clears the texture and
  // frame caches first.
  void setBackend(std::unique_ptr<Backend> backend);
  Backend* backend() const { return backend_.get(); }
  Size windowSize() const;

  float frameInterval() const { return frameInterval_; }
  void setFrameInterval(float seconds) { frameInterval_ = seconds; }

  // The first scene starts at once; later calls behave as replaceScene.
  void runScene(Scene* scene);
  // Takes effect at the start of the next frame.
  void replaceScene(Scene* scene);
  Scene* runningScene() const { return running_.get(); }

  // Stops / restarts timers, actions and the clock; input and drawing go on.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  bool paused() const { return paused_; }
  // Asks the run loop to stop after this frame.
  void end() { ending_ = true; }
  bool ending() const { return ending_; }

  // One frame with an explicit dt (the virtual clock). While paused the
  // frame neither advances the clock nor steps timers and actions.
  void stepFrame(float dt);
  double time() const { return time_; }        // sum of dt stepped
  unsigned long frames() const { return frames_; }

  // Whether a frame now would change what the player sees: a scene to
  // switch to, input or posted work waiting, a redraw asked for, or (not
  // paused) a running node with an action or a timer that is due. Nothing
  // else changes the picture, so a window that wants no frame may sleep.
  bool frameWanted() const { return secondsUntilFrameWanted() <= 0; }
  // 0 when a frame is wanted now, else the time until the soonest timer is
  // due (infinity when none is scheduled): how long the loop may wait for
  // events.
  double secondsUntilFrameWanted() const;
  // The picture must be drawn again though nothing changed (the window was
  // uncovered, resized, a new backend).
  void requestRedraw() { redraw_ = true; }
  // The loop slept this long without frames: running timers gather it, so
  // one that fell due meanwhile fires on the next frame. Nothing else moves
  // while the loop sleeps. No effect while paused.
  void passIdleTime(double seconds);
  // Draws the running scene again as it stands, without stepping (for a
  // screenshot of what the last frame showed).
  void redrawFrame() { drawFrame(); }

  // Input: queued here (from the backend or a test), delivered next frame.
  void push(InputEvent e) override;
  void touchBegan(Vec2 p) { push({InputEvent::Kind::TouchBegan, p, 0, {}}); }
  void touchMoved(Vec2 p) { push({InputEvent::Kind::TouchMoved, p, 0, {}}); }
  void touchEnded(Vec2 p) { push({InputEvent::Kind::TouchEnded, p, 0, {}}); }
  void keyReleased(int code);
  // The text field that receives typed text, if any.
  void setTextTarget(class TextField* field) { textTarget_ = field; }
  class TextField* textTarget() const { return textTarget_; }

  // Application hooks for background / foreground events.
  void setApplication(Application* app) { app_ = app; }

  Color4 clearColor() const { return clear_; }
  void setClearColor(Color4 c) { clear_ = c; }
  Canvas* canvas() const { return canvas_.get(); }

  // Drops the scene, caches and backend (end of the program or of a test).
  void shutdown();
  // Drops the scene, its input and the caches but keeps the backend: the
  // application lays itself out anew after the window took another size.
  void dropScene();

 private:
  Director() = default;
  void switchScene();
  void deliverInput();
  void stepNodes(float dt);
  void drawFrame();
  void deliverKey(Node* node, int code);

  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Canvas> canvas_;
  float frameInterval_ = 1.0f / 60.0f;
  RefPtr<Scene> running_;
  RefPtr<Scene> pending_;
  bool paused_ = false;
  bool ending_ = false;
  double time_ = 0;
  unsigned long frames_ = 0;
  std::deque<InputEvent> input_;
  TouchDispatcher touches_;
  class TextField* textTarget_ = nullptr;
  Application* app_ = nullptr;
  Color4 clear_{0, 0, 0, 255};
  bool redraw_ = true;
  std::vector<Node*> stepping_;  // room for the nodes a frame steps
};

}  // namespace engine
