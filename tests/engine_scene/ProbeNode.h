/*
 * Turns engine callbacks into text entries of the form "what:name", so that a test can compare the
 * order of events across several nodes with one list. It also keeps the last drawing arguments and
 * reports its own end through a flag.
 */
#pragma once
// A node that writes what happens to it into a shared log.
#include <string>
#include <vector>

#include "engine/scene/Node.h"

class ProbeNode : public engine::Node {
 public:
  // Either pointer may be null, which switches that report off. The node owns neither, and its
  // destructor writes to alive, so the flag must outlive the node.
  static ProbeNode* create(std::string name, std::vector<std::string>* log, bool* alive = nullptr) {
    auto* n = engine::makeNode<ProbeNode>();
    n->setName(std::move(name));
    n->log_ = log;
    n->alive_ = alive;
    if (alive) *alive = true;
    return n;
  }
  ~ProbeNode() override {
    if (alive_) *alive_ = false;
  }

  void onEnter() override {
    note("enter");
    Node::onEnter();
  }
  void onEnterDone() override {
    note("done");
    Node::onEnterDone();
  }
  void onExit() override {
    // The base call goes first here, unlike in onEnter, so entries it causes are logged before
    // this node's own.
    Node::onExit();
    note("exit");
  }
  void draw(engine::Canvas&, const engine::Affine& world, uint8_t opacity) override {
    note("draw");
    lastWorld = world;
    lastOpacity = opacity;
  }
  void onKeyReleased(int code) override { note("key" + std::to_string(code)); }

  engine::Affine lastWorld;
  // No opacity passed to draw can be -1, so this value means not drawn yet.
  int lastOpacity = -1;

 private:
  void note(const std::string& what) {
    if (log_) log_->push_back(what + ":" + name());
  }
  std::vector<std::string>* log_ = nullptr;
  bool* alive_ = nullptr;
};
