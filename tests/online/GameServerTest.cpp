// The game-server client against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>

#include "core/AppCore.h"
#include "device/UtilityOs.h"
#include "engine/base/Boxed.h"
#include "engine/services/HttpClient.h"
#include "online/GameServer.h"
#include "online/LocalServer.h"
#include "online/OnlineFixture.h"

using onlinetest::LocalServer;
using onlinetest::Receiver;

class GameServerTest : public onlinetest::OnlineTest {
 protected:
  // One request through a server answering `answer`; the receiver after it.
  engine::RefPtr<Receiver> ask(LocalServer& local,
                               const std::function<void(GameServer&, Receiver*)>& send) {
    // The client is kept in the fixture so that it outlives this call and the caller can go on
    // using it. The receiver comes back with its call count and its last reply, even when the wait
    // has failed.
    server_ = serverAt(local.url());
    engine::RefPtr<Receiver> receiver(Receiver::create());
    send(*server_, receiver.get());
    EXPECT_TRUE(pumpUntil([&] { return receiver->calls > 0; }));
    return receiver;
  }
  static LocalServer::Handler answering(int status, std::string body) {
    // The body is captured by value because the handler is used long after this function has
    // returned.
    return [status, body](const LocalServer::Seen&) { return LocalServer::Answer{status, body}; };
  }

  engine::RefPtr<GameServer> server_;
};

TEST_F(GameServerTest, HighScoreRepliesGiveRowsOrAnEmptyTable) {
  struct Case {
    const char* name;
    const char* body;
    std::vector<std::tuple<std::string, int, int>> rows;
  };
  // Only a body that is a JSON array from start to end gives rows; anything else gives an empty
  // pack, not a null one. Wrong kinds read as defaults: level 1.5, score "9" and name 3 become 0,
  // 0 and an empty name. The bare 7 still makes a row, so that case has two. Trailing text
  // discards even the good row before it.
  const Case cases[] = {
      {"empty array", "[]", {}},
      {"not JSON", "<html>busy</html>", {}},
      {"an object", R"({"Name":"a","Level":1,"HighScore":2})", {}},
      {"two rows in order",
       R"([{"Level":3,"HighScore":900,"Name":"Ann"},{"Level":1,"HighScore":120,"Name":"Bo"}])",
       {{"Ann", 3, 900}, {"Bo", 1, 120}}},
      {"wrong kinds read as zero", R"([{"Level":1.5,"HighScore":"9","Name":3}, 7])", {{"", 0, 0}, {"", 0, 0}}},
      {"trailing garbage", R"([{"Level":1,"HighScore":2,"Name":"x"}] tail)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalServer local(answering(200, c.body));
    auto receiver =
        ask(local, [](GameServer& s, Receiver* r) { s.getHighScore(r, r->callback()); });
    auto* pack = receiver->lastAs<HighScoresPack>();
    ASSERT_NE(pack, nullptr);
    // The count is asserted, not just expected, so the loop cannot ask for a row that is not
    // there.
    ASSERT_EQ(pack->count(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(pack->row(i)->name(), std::get<0>(c.rows[i]));
      EXPECT_EQ(pack->row(i)->level(), std::get<1>(c.rows[i]));
      EXPECT_EQ(pack->row(i)->highScore(), std::get<2>(c.rows[i]));
    }
    ASSERT_EQ(local.seen().size(), 1u);
    EXPECT_EQ(local.seen()[0].target, "/mobile/GameHighScoresByCode?gameCode=KESTRUNE");
  }
}

TEST_F(GameServerTest, HighScoreParsingSurvivesHostileBodies) {
  // Deep nesting cannot exhaust the stack; a huge table is capped.
  auto deep = engine::RefPtr<HighScoresPack>(HighScoresPack::create());
  deep->parseString(std::string(100000, '[') + std::string(100000, ']'));
  // The outermost array has one element, which is itself an array. Like the bare 7 above, an
  // element that is no object still counts as a row, hence 1.
  EXPECT_EQ(deep->count(), 1u);
  std::string many = "[";
  // The comma goes before each row but the first. If kMaxRows is ever raised above 250, this table
  // has to grow with it.
  for (int i = 0; i < 250; ++i) many += std::string(i ? "," : "") + R"({"Level":1,"HighScore":1,"Name":"n"})";
  auto big = engine::RefPtr<HighScoresPack>(HighScoresPack::create());
  big->parseString(many + "]");
  EXPECT_EQ(big->count(), HighScoresPack::kMaxRows);
}

TEST_F(GameServerTest, GiftRepliesGrantCoinsOnlyForTheCoinsType) {
  struct Case {
    const char* body;
    bool valid;
    int coins;
    const char* key;
  };
  // valid and coins are separate results. The type is matched without regard to case, since
  // coins=250 grants 250 here and COINS=40 works in a later test. A lone COINS, another type or a
  // second equals sign is valid but grants 0. A missing code, or a body that is no JSON object, is
  // not valid.
  const Case cases[] = {
      {R"({"code":"coins=250","key":"k1"})", true, 250, "k1"},
      {R"({"code":"COINS"})", true, 0, ""},
      {R"({"code":"GEMS=5","key":"k2"})", true, 0, "k2"},
      {R"({"code":"COINS=1=2"})", true, 0, ""},
      {"{}", false, 0, ""},
      {"[1]", false, 0, ""},
      {"coins=250", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    LocalServer local(answering(200, c.body));
    auto receiver =
        ask(local, [](GameServer& s, Receiver* r) { s.getGiftCode("a b", r, r->callback()); });
    auto* pack = receiver->lastAs<GiftCodePack>();
    ASSERT_NE(pack, nullptr);
    // The pack keeps the code as it was typed, space included, while the URL below carries it as
    // a%20b.
    EXPECT_EQ(pack->code(), "a b");
    EXPECT_EQ(pack->valid(), c.valid);
    EXPECT_EQ(pack->coins(), c.coins);
    EXPECT_EQ(pack->key(), c.key);
    ASSERT_EQ(local.seen().size(), 1u);
    EXPECT_EQ(local.seen()[0].target, "/mobile/GetGift?gameCode=KESTRUNE&deviceId=" +
                                          os::UtilityOs::deviceUniqueId() + "&osId=4&giftCode=a%20b");
  }
}

TEST_F(GameServerTest, PostRepliesSucceedOnlyOnOne) {
  struct Case {
    int status;
    const char* body;
    bool pack;
    bool success;
  };
  // Success takes the exact body "1": a newline after it still gives a pack, but one that reports
  // no success. An error status or an empty body gives no pack at all.
  const Case cases[] = {
      {200, "1", true, true},  {200, "0", true, false}, {200, "1\n", true, false},
      {500, "1", false, false}, {404, "", false, false}, {200, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    LocalServer local(answering(c.status, c.body));
    auto receiver =
        ask(local, [](GameServer& s, Receiver* r) { s.postHighScore(2, 340, r, r->callback()); });
    EXPECT_EQ(receiver->calls, 1);
    auto* pack = receiver->lastAs<PostHighScorePack>();
    // lastAs also gives null for an object of another type, so the next check looks at the raw
    // reply as well.
    ASSERT_EQ(pack != nullptr, c.pack);
    ASSERT_EQ(receiver->last.get() != nullptr, c.pack);  // a failure is null, nothing else
    if (pack) {
      EXPECT_EQ(pack->success(), c.success);
    }
  }
}

TEST_F(GameServerTest, PostedNameArrivesUrlEncoded) {
  // Escapes use lowercase hex and work byte by byte, so the two UTF-8 bytes c3 a9 become %c3%a9.
  // Without escaping, the third name would add a level parameter of its own to the query.
  const std::pair<const char*, const char*> names[] = {
      {"a b", "a%20b"}, {"Tom & Jerry", "Tom%20%26%20Jerry"}, {"x=1&level=99", "x%3d1%26level%3d99"},
      {"", ""}, {"\xc3\xa9t\xc3\xa9", "%c3%a9t%c3%a9"}};
  for (const auto& [name, encoded] : names) {
    SCOPED_TRACE(name);
    // postHighScore takes no name; it sends the stored one, so the setting has to be written
    // before the call.
    quorvane::AppCore::Setting.setNameHighScore(name);
    LocalServer local(answering(200, "1"));
    ask(local, [](GameServer& s, Receiver* r) { s.postHighScore(7, 1234, r, r->callback()); });
    ASSERT_EQ(local.seen().size(), 1u);
    EXPECT_EQ(local.seen()[0].target, "/mobile/AddGameHighScores?gameCode=KESTRUNE&deviceId=" +
                                          os::UtilityOs::deviceUniqueId() + "&os=4&name=" + encoded +
                                          "&level=7&score=1234");
  }
}

TEST_F(GameServerTest, TwoRequestsInFlightEachGetTheirOwnReply) {
  // The handler needs the very server it is passed to, which does not exist yet when the lambda is
  // made. The pointer is filled in before the first request goes out.
  LocalServer* self = nullptr;
  // The table is answered only once the gift request has arrived too, so
  // both are pending at once.
  LocalServer local([&self](const LocalServer::Seen& seen) {
    if (seen.path == "/mobile/GameHighScoresByCode") {
      // The count includes the table request itself, so 2 means that the gift request has arrived.
      self->waitForRequests(2);
      return LocalServer::Answer{200, R"([{"Level":1,"HighScore":5,"Name":"t"}])"};
    }
    return LocalServer::Answer{200, R"({"code":"COINS=40","key":"g"})"};
  });
  self = &local;
  server_ = serverAt(local.url());
  engine::RefPtr<Receiver> table(Receiver::create());
  engine::RefPtr<Receiver> gift(Receiver::create());
  server_->getHighScore(table.get(), table->callback());
  server_->getGiftCode("G1", gift.get(), gift->callback());
  EXPECT_EQ(server_->pendingCount(), 2u);
  ASSERT_TRUE(pumpUntil([&] { return table->calls > 0 && gift->calls > 0; }));
  EXPECT_EQ(table->calls, 1);
  EXPECT_EQ(gift->calls, 1);
  ASSERT_NE(table->lastAs<HighScoresPack>(), nullptr);
  // The name t and the 40 coins occur in one reply each, so they show that the replies were not
  // swapped.
  EXPECT_EQ(table->lastAs<HighScoresPack>()->row(0)->name(), "t");
  ASSERT_NE(gift->lastAs<GiftCodePack>(), nullptr);
  EXPECT_EQ(gift->lastAs<GiftCodePack>()->coins(), 40);
  EXPECT_EQ(server_->pendingCount(), 0u);
}

TEST_F(GameServerTest, SilentServerTimesOutWhileFramesRunOn) {
  // The third field, true, makes the server hold its reply back, so only the client's own time
  // limit can end the request.
  LocalServer local([](const LocalServer::Seen&) { return LocalServer::Answer{200, "[]", true}; });
  server_ = serverAt(local.url());
  // The limit is set before the request is made. It is 300 ms against the 4 seconds allowed at the
  // end, which leaves room for a slow machine.
  server_->timeoutMs(300);
  engine::RefPtr<Receiver> receiver(Receiver::create());
  const auto started = std::chrono::steady_clock::now();
  server_->getHighScore(receiver.get(), receiver->callback());
  int frames = 0;
  // The condition doubles as a counter, as pumpUntil evaluates it again and again while it waits.
  ASSERT_TRUE(pumpUntil([&] {
    ++frames;
    return receiver->calls > 0;
  }));
  // A timeout is reported as null and not as an empty table, so a caller can tell the two apart.
  EXPECT_EQ(receiver->last.get(), nullptr);
  EXPECT_GT(frames, 2);  // the game kept drawing while it waited
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

TEST_F(GameServerTest, OversizedReplyCountsAsFailed) {
  // The body is two bytes over the limit, for the brackets. It would otherwise parse as an empty
  // table, so size is the one thing that can make it fail.
  LocalServer local(answering(200, "[" + std::string(GameServer::kMaxReplyBytes, ' ') + "]"));
  auto receiver = ask(local, [](GameServer& s, Receiver* r) { s.getHighScore(r, r->callback()); });
  EXPECT_EQ(receiver->calls, 1);
  EXPECT_EQ(receiver->last.get(), nullptr);
}

TEST_F(GameServerTest, UnreachableServerGivesNull) {
  server_ = serverAt(LocalServer::unreachableUrl());
  engine::RefPtr<Receiver> receiver(Receiver::create());
  server_->getGiftCode("X", receiver.get(), receiver->callback());
  // The failure still reaches the callback; a caller waiting for its reply is not left hanging.
  ASSERT_TRUE(pumpUntil([&] { return receiver->calls > 0; }));
  EXPECT_EQ(receiver->last.get(), nullptr);
}

TEST_F(GameServerTest, OverlongUrlIsRefusedNotCut) {
  LocalServer local(answering(200, R"({"code":"COINS=5"})"));
  server_ = serverAt(local.url());
  engine::RefPtr<Receiver> receiver(Receiver::create());
  // Letters need no escaping, so this adds 300 bytes to the URL. The server would answer with a
  // good gift, so a null reply together with an empty request list shows that nothing was sent.
  server_->getGiftCode(std::string(300, 'q'), receiver.get(), receiver->callback());
  ASSERT_TRUE(pumpUntil([&] { return receiver->calls > 0; }));
  EXPECT_EQ(receiver->last.get(), nullptr);
  EXPECT_TRUE(local.seen().empty());

  EXPECT_TRUE(server_->nameFits("Ann"));
  EXPECT_FALSE(server_->nameFits(std::string(200, 'a')));
  // A name that fits gives a URL that is sent whole, whatever the score.
  std::string name;
  while (server_->nameFits(name + "&")) name += "&";
  // The loop above stops at the longest run of & that nameFits accepts.
  quorvane::AppCore::Setting.setNameHighScore(name);
  // INT_MIN prints as 11 characters, the longest an int can be, so nameFits has to reserve that
  // much for both numbers.
  server_->postHighScore(INT_MIN, INT_MIN, receiver.get(), receiver->callback());
  // The refused request already raised receiver->calls, so waiting on it would return at once; the
  // arrival at the server is awaited instead.
  ASSERT_TRUE(local.waitForRequests(1));
  const std::string target = local.seen()[0].target;
  EXPECT_LE(local.url().size() + target.size(), GameServer::kMaxUrlBytes);
  // Each & takes three bytes as %26, so the longest name that fits leaves at most two bytes of the
  // limit unused.
  EXPECT_GT(local.url().size() + target.size(), GameServer::kMaxUrlBytes - 3);
  EXPECT_NE(target.find("&level=-2147483648&score=-2147483648"), std::string::npos);
}

TEST_F(GameServerTest, PendingRequestKeepsItsTargetUntilTheReply) {
  LocalServer local(answering(200, "[]"));
  server_ = serverAt(local.url());
  engine::RefPtr<Receiver> receiver(Receiver::create());
  step();  // the release pool lets go of it
  const int before = receiver->refCount();
  EXPECT_NE(server_->doGetData(local.url() + "/mobile/x", receiver.get(), receiver->callback()), nullptr);
  // The extra reference belongs to the pending request and keeps the target alive until its
  // callback has run.
  EXPECT_EQ(receiver->refCount(), before + 1);
  ASSERT_TRUE(pumpUntil([&] { return receiver->calls > 0; }));
  EXPECT_EQ(receiver->refCount(), before);
  // Without a pack the body comes as text.
  ASSERT_NE(receiver->lastAs<engine::StringBox>(), nullptr);
  EXPECT_EQ(receiver->lastAs<engine::StringBox>()->value(), "[]");
  // Without a target or callback nothing is registered.
  EXPECT_EQ(server_->doGetData(local.url(), nullptr, receiver->callback()), nullptr);
  EXPECT_EQ(server_->doGetData(local.url(), receiver.get(), nullptr), nullptr);
}

TEST_F(GameServerTest, DestroyedServerAbortsItsRequestsAndReleasesTargets) {
  LocalServer local([](const LocalServer::Seen&) { return LocalServer::Answer{200, "[]", true}; });
  // The client is declared outside the block so that its requests can still be counted after the
  // game server is gone.
  engine::HttpClient client;
  engine::RefPtr<Receiver> receiver(Receiver::create());
  step();
  const int before = receiver->refCount();
  {
    auto server = serverAt(local.url());
    // The client has to be set before the request is made, or the request would not show up in its
    // count.
    server->httpClient(&client);
    server->getHighScore(receiver.get(), receiver->callback());
    EXPECT_EQ(receiver->refCount(), before + 1);
    // Waiting for the arrival makes sure that a request already under way is cut off, not one
    // still to be sent.
    ASSERT_TRUE(local.waitForRequests(1));
  }
  // No frame has run since the block ended, so the target was released by the destruction itself.
  EXPECT_EQ(receiver->refCount(), before);
  // The request is aborted at once, long before its timeout.
  EXPECT_TRUE(pumpUntil([&] { return client.inFlight() == 0; }, std::chrono::seconds(3)));
  // A few frames give a late callback the chance to show itself; the count must stay at 0.
  stepFrames(5);
  EXPECT_EQ(receiver->calls, 0);
}
