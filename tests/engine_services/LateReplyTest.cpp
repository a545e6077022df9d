// A reply that arrives after its screen was replaced reaches nobody.
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/services/HttpClient.h"
#include "engine_services/GatedServer.h"
#include "engine_services/ServiceTestSupport.h"
#include "support/EngineTest.h"

namespace {

// A screen's layer that asks the server something and keeps the answer.
class AskingLayer : public engine::Layer {
 public:
  static AskingLayer* create() { return engine::makeNode<AskingLayer>(); }
  void ask(engine::HttpClient& client, const std::string& url) {
    engine::HttpRequest r;
    r.url = url;
    client.send(std::move(r), engine::WeakRef<engine::Ref>(this),
                [this](const engine::HttpResponse& reply) { answer = reply.body; });
  }
  std::string answer;
};

class LateReplyTest : public EngineTest {
 protected:
  bool settle() {
    return svctest::drainUntil([this] {
      return client_.inFlight() == 0 && engine::MainThreadQueue::get().pending() == 0;
    });
  }
  svctest::GatedServer server_;
  engine::HttpClient client_;
};

TEST_F(LateReplyTest, AReplyAfterItsScreenWasReplacedIsDropped) {
  engine::Scene* first = startScene();
  AskingLayer* layer = AskingLayer::create();
  first->add(layer);
  const engine::WeakRef<AskingLayer> handle(layer);
  layer->ask(client_, server_.url("/scores"));
  ASSERT_TRUE(server_.waitForRequests(1));

  engine::Scene* second = engine::Scene::create();
  AskingLayer* next = AskingLayer::create();
  second->add(next);
  director().replaceScene(second);
  stepFrames(2);
  EXPECT_EQ(handle.get(), nullptr) << "the old screen is gone";

  // The new screen's own request still gets its answer.
  next->ask(client_, server_.url("/news"));
  server_.open();
  ASSERT_TRUE(settle());
  step();
  EXPECT_EQ(next->answer, "late /news");
}

}  // namespace
