// scripts/server.sh --instances: several server processes on one
// PostgreSQL database behind nginx. One instance is killed in the middle
// of a burst of posts: every acknowledged post is in the table, and the
// balancer hands the rest of the burst to the other instances.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <set>
#include <sstream>
#include <thread>

#include "ServerTestSupport.h"

namespace kserver::testing {
namespace {

constexpr int kInstances = 3;
constexpr int kClients = 8;
constexpr int kPostsEach = 40;
constexpr int kKillAfter = kClients * kPostsEach / 3;

struct Cluster {
  int port = -1;
  std::vector<pid_t> instances;
};

// The balancer's line, then one line per instance.
bool readCluster(Program& script, Cluster& cluster) {
  std::string line = script.firstLine();
  auto at = line.find("http://127.0.0.1:");
  if (at == std::string::npos) return false;
  cluster.port = std::atoi(line.c_str() + at + 17);
  for (int k = 0; k < kInstances; ++k) {
    std::istringstream in(script.firstLine());
    std::string word;
    int number = 0;
    pid_t pid = -1;
    if (!(in >> word >> number >> word >> pid) || pid <= 0) return false;
    cluster.instances.push_back(pid);
  }
  return true;
}

// (device, score) of every row, read straight from the database.
std::set<std::pair<std::string, int>> storedPosts(const std::string& conninfo) {
  std::set<std::pair<std::string, int>> rows;
  PGconn* conn = PQconnectdb(conninfo.c_str());
  PGresult* result = PQexec(conn, "SELECT device_id, score FROM high_scores");
  if (PQresultStatus(result) == PGRES_TUPLES_OK) {
    for (int i = 0; i < PQntuples(result); ++i) {
      rows.emplace(PQgetvalue(result, i, 0), std::atoi(PQgetvalue(result, i, 1)));
    }
  }
  PQclear(result);
  PQfinish(conn);
  return rows;
}

class Balancer : public BackendTest {};

TEST_P(Balancer, KillingAnInstanceMidBurstLosesNoAcknowledgedPost) {
  setenv("KESTRUNE_SERVER_BIN", KESTRUNE_SERVER_BINARY, 1);
  Program script;
  ASSERT_TRUE(script.run({"/bin/bash", KESTRUNE_SERVER_SCRIPT, "--instances",
                          std::to_string(kInstances), "--port", "0", "--pg", location_.conninfo,
                          "--posts-per-address", "0", "--pg-connections", "4"}));
  Cluster cluster;
  ASSERT_TRUE(readCluster(script, cluster)) << script.errors();

  std::atomic<int> sent{0};
  std::atomic<bool> killed{false};
  std::vector<std::vector<std::pair<std::string, int>>> acknowledged(kClients);
  std::atomic<int> refused{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      for (int i = 0; i < kPostsEach; ++i) {
        std::string device = "burst-" + std::to_string(c) + "-" + std::to_string(i);
        int score = c * 1000 + i;
        if (sent.fetch_add(1) == kKillAfter && !killed.exchange(true)) {
          kill(cluster.instances[0], SIGKILL);
        }
        HttpReply reply = httpGet(cluster.port, "/mobile/AddGameHighScores?gameCode=KESTRUNE&deviceId=" +
                                                    device + "&os=4&name=n&level=1&score=" +
                                                    std::to_string(score));
        if (reply.body == "1") {
          acknowledged[static_cast<size_t>(c)].emplace_back(device, score);
        } else {
          ++refused;
        }
      }
    });
  }
  for (std::thread& t : clients) t.join();
  ASSERT_TRUE(killed.load());

  std::set<std::pair<std::string, int>> stored = storedPosts(location_.conninfo);
  size_t total = 0;
  for (const auto& mine : acknowledged) {
    for (const auto& post : mine) EXPECT_TRUE(stored.count(post)) << post.first;
    total += mine.size();
  }
  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(total, static_cast<size_t>(kClients * kPostsEach));
  EXPECT_EQ(stored.size(), total);  // nothing stored twice or unasked

  // The survivors still serve the table through the balancer.
  std::vector<ScoreRow> rows;
  ASSERT_TRUE(parseTable(httpGet(cluster.port, "/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body, rows));
  EXPECT_EQ(rows.size(), static_cast<size_t>(GameRequests::kTableRows));

  kill(script.pid(), SIGTERM);
  EXPECT_EQ(script.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, Balancer, ::testing::Values(Backend::kPostgres), backendName);

}  // namespace
}  // namespace kserver::testing
