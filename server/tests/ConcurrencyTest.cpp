// Several clients at once, and several servers over one PostgreSQL table.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <atomic>
#include <latch>
#include <set>
#include <thread>

#include "ServerTestSupport.h"

namespace kserver::testing {
namespace {

constexpr int kClients = 8;
constexpr int kPostsEach = 25;

// Runs `work(client)` on kClients threads released together.
template <typename Work>
void together(int clients, Work work) {
  std::latch go(clients);
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      go.arrive_and_wait();
      work(c);
    });
  }
  for (std::thread& t : threads) t.join();
}

class Concurrency : public BackendTest {};

TEST_P(Concurrency, ConcurrentPostsLoseNone) {
  std::atomic<int> stored{0};
  together(kClients, [&](int c) {
    for (int i = 0; i < kPostsEach; ++i) {
      int score = c * kPostsEach + i;
      if (post("dev-" + std::to_string(c), "client" + std::to_string(c), 1 + c, score) == "1") {
        ++stored;
      }
    }
  });
  int total = kClients * kPostsEach;
  EXPECT_EQ(stored.load(), total);
  EXPECT_EQ(server_.store().scoreCount(), total);
  std::vector<ScoreRow> rows;
  ASSERT_TRUE(parseTable(get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body, rows));
  ASSERT_EQ(rows.size(), static_cast<size_t>(GameRequests::kTableRows));
  for (size_t i = 0; i < rows.size(); ++i) {
    int score = total - 1 - static_cast<int>(i);
    int client = score / kPostsEach;
    EXPECT_EQ(rows[i], (ScoreRow{"client" + std::to_string(client), 1 + client, score}));
  }
}

TEST_P(Concurrency, SimultaneousRedeemsOfOneCodeGrantOnce) {
  std::atomic<int> granted{0};
  together(kClients * 2, [&](int) {
    HttpReply reply = get("/mobile/GetGift?gameCode=KESTRUNE&deviceId=same&osId=4&giftCode=WELCOME");
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    if (reply.status == 200 && doc.IsObject() && doc.HasMember("code")) ++granted;
  });
  EXPECT_EQ(granted.load(), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, Concurrency,
                         ::testing::Values(Backend::kSqlite, Backend::kPostgres), backendName);

// Several server processes over one table (what PostgreSQL is for; one
// SQLite file copes too, taking turns).
class SharedTable : public BackendTest {};

TEST_P(SharedTable, TwoServersServeOneTable) {
  // Servers sharing a store read it for every table (no kept copy).
  TrustSettings shared = ServerHarness::testTrust();
  shared.tableRefreshMs = 0;
  server_.stop();
  std::string error;
  ASSERT_TRUE(server_.start(openStore(location_), error, {}, shared)) << error;
  ServerHarness second;
  ASSERT_TRUE(second.start(openStore(location_), error, {}, shared)) << error;
  int ports[] = {server_.port(), second.port()};
  together(kClients, [&](int c) {
    for (int i = 0; i < kPostsEach; ++i) {
      httpGet(ports[c % 2], "/mobile/AddGameHighScores?gameCode=KESTRUNE&deviceId=d" +
                                std::to_string(c) + "&os=4&name=n&level=1&score=" +
                                std::to_string(c * kPostsEach + i));
    }
  });
  EXPECT_EQ(server_.store().scoreCount(), kClients * kPostsEach);
  EXPECT_EQ(httpGet(ports[0], "/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body,
            httpGet(ports[1], "/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body);
  // A code redeemed through one server is spent on the other too.
  std::string redeem = "/mobile/GetGift?gameCode=KESTRUNE&deviceId=x&osId=4&giftCode=WELCOME";
  EXPECT_NE(httpGet(ports[0], redeem).body.find("\"code\""), std::string::npos);
  EXPECT_EQ(httpGet(ports[1], redeem).body.find("\"code\""), std::string::npos);
}

// A database restart cuts every pooled connection: reads recover at once,
// a post may fail once per connection (it is not repeated blindly, as it may
// have been stored), and then the server serves as before.
class DatabaseRestart : public BackendTest {};

TEST_P(DatabaseRestart, ServerReconnects) {
  ASSERT_EQ(post("d", "before", 1, 10), "1");
  std::string error;
  ASSERT_TRUE(postgres()->restart(error)) << error;
  std::vector<ScoreRow> rows;
  ASSERT_TRUE(parseTable(get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body, rows));
  EXPECT_EQ(rows, (std::vector<ScoreRow>{{"before", 1, 10}}));
  int failures = 0;
  while (post("d", "after", 1, 20) != "1" && failures < 8) ++failures;
  EXPECT_LE(failures, 4);  // the pool's size
  ASSERT_TRUE(parseTable(get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body, rows));
  EXPECT_EQ(rows, (std::vector<ScoreRow>{{"after", 1, 20}, {"before", 1, 10}}));
}

INSTANTIATE_TEST_SUITE_P(Stores, DatabaseRestart, ::testing::Values(Backend::kPostgres),
                         backendName);

INSTANTIATE_TEST_SUITE_P(Stores, SharedTable,
                         ::testing::Values(Backend::kSqlite, Backend::kPostgres), backendName);

}  // namespace
}  // namespace kserver::testing
