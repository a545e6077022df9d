// Posting and listing high scores, on both stores.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"

namespace kserver::testing {
namespace {

class HighScores : public BackendTest {};

TEST_P(HighScores, EmptyTableIsAnEmptyArray) {
  HttpReply reply = get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE");
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "[]");
}

// Ann and Cy both have 120, and Ann comes first because she posted first. Di's score of 0 is valid
// and is listed last.
TEST_P(HighScores, ListsBestFirstEarlierPostWinningTies) {
  EXPECT_EQ(post("dev-a", "Ann", 3, 120), "1");
  EXPECT_EQ(post("dev-b", "Bob", 7, 900), "1");
  EXPECT_EQ(post("dev-c", "Cy", 2, 120), "1");
  EXPECT_EQ(post("dev-d", "Di", 5, 0), "1");
  std::vector<ScoreRow> rows;
  ASSERT_TRUE(parseTable(get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body, rows));
  std::vector<ScoreRow> expected = {{"Bob", 7, 900}, {"Ann", 3, 120}, {"Cy", 2, 120}, {"Di", 5, 0}};
  EXPECT_EQ(rows, expected);
}

TEST_P(HighScores, TableIsBoundedToTheBestRows) {
  // Scores run from 0 to kTableRows + 4 in rising order, so the five lowest, 0 to 4, must drop off
  // the list. The last row shown then has posts - kTableRows = 5.
  int posts = GameRequests::kTableRows + 5;
  // Each post has its own device id, so the counts do not depend on how repeated posts from one
  // device are treated.
  for (int i = 0; i < posts; ++i) ASSERT_EQ(post("dev-" + std::to_string(i), "p", 1, i), "1");
  std::vector<ScoreRow> rows;
  ASSERT_TRUE(parseTable(get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body, rows));
  ASSERT_EQ(rows.size(), static_cast<size_t>(GameRequests::kTableRows));
  EXPECT_EQ(rows.front().score, posts - 1);
  EXPECT_EQ(rows.back().score, posts - GameRequests::kTableRows);
  // The bound applies to the listing only; the store still holds every post.
  EXPECT_EQ(server_.store().scoreCount(), posts);
}

// Names come back byte for byte, whatever they hold.
TEST_P(HighScores, NamesAreReturnedExactlyAsPosted) {
  // The list mixes characters with a meaning in URLs, quotes and placeholders with a meaning in
  // SQL, multi-byte text, the empty name and a name of exactly the longest length allowed.
  std::vector<std::string> names = {
      "a b",
      "a&b=c?d#e+f%g",
      "Robert'); DROP TABLE high_scores;--",
      "\" OR 1=1 -- \\ ",
      "$1 ?1 :name",
      "Füchsin Ærø",
      "狐狸 キツネ лиса",
      "\xF0\x9F\xA6\x8A fox",  // four-byte character
      "",
      std::string(GameRequests::kMaxNameBytes, 'x'),
  };
  // Scores fall by one per name, so the best-first table returns the names in list order and
  // rows[i] can be compared with names[i]. The score also makes each device id different.
  int score = 1000;
  for (const std::string& name : names) {
    // Without urlEncode the "&", "=", "#" and "%" in these names would be read as part of the
    // query instead of the name.
    ASSERT_EQ(post("dev-" + std::to_string(score), urlEncode(name), 1, score), "1") << name;
    --score;
  }
  std::vector<ScoreRow> rows;
  ASSERT_TRUE(parseTable(get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body, rows));
  // This needs kTableRows to be at least the ten names above; a smaller table would cut the list.
  ASSERT_EQ(rows.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(rows[i].name, names[i]) << i;
}

// Every refusal answers "0" (anything but "1" is a refusal to the game) and
// leaves the table as it was.
TEST_P(HighScores, BadPostsAreRefusedAndStoreNothing) {
  // This query is accepted, and nearly every case below is the same query with one thing missing
  // or changed, so a refusal points to that one thing.
  const std::string ok = "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&level=3&score=120";
  ASSERT_EQ(get("/mobile/AddGameHighScores?" + ok).body, "1");
  // The device bridge answers "" when it cannot tell; the score still counts.
  ASSERT_EQ(post("", "Bo", 2, 50), "1");
  struct Case {
    const char* what;
    std::string query;
  };
  // One byte over the limit; a name of exactly kMaxNameBytes is accepted in the test above.
  std::string longName = std::string(GameRequests::kMaxNameBytes + 1, 'x');
  // Numbers must be plain digits from end to end, so "3a", a leading blank (%20), "1.5" and "1e3"
  // fail, and 99999999999 does not fit a 32-bit int. Names must be valid UTF-8 without control
  // characters: %C3 alone lacks its second byte, %C0%AF is "/" written in two bytes where one is
  // enough, and %ED%A0%80 is the surrogate U+D800. A repeated parameter is refused rather than one
  // of its values being picked.
  std::vector<Case> cases = {
      {"no parameters", ""},
      {"no game code", "deviceId=d1&os=4&name=Ann&level=3&score=120"},
      {"another game", "gameCode=OTHER&deviceId=d1&os=4&name=Ann&level=3&score=120"},
      {"no device", "gameCode=KESTRUNE&os=4&name=Ann&level=3&score=120"},
      {"no os", "gameCode=KESTRUNE&deviceId=d1&name=Ann&level=3&score=120"},
      {"no name", "gameCode=KESTRUNE&deviceId=d1&os=4&level=3&score=120"},
      {"no level", "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&score=120"},
      {"no score", "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&level=3"},
      {"text level", "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&level=three&score=120"},
      {"level with tail", "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&level=3a&score=120"},
      {"level with blank", "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&level=%203&score=120"},
      {"empty level", "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&level=&score=120"},
      {"level zero", "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&level=0&score=120"},
      {"float score", "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&level=3&score=1.5"},
      {"exponent score", "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&level=3&score=1e3"},
      {"negative score", "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&level=3&score=-5"},
      {"huge score", "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&level=3&score=99999999999"},
      {"sql in score", "gameCode=KESTRUNE&deviceId=d1&os=4&name=Ann&level=3&score=1%3BDELETE"},
      {"text os", "gameCode=KESTRUNE&deviceId=d1&os=android&name=Ann&level=3&score=120"},
      {"long name", "gameCode=KESTRUNE&deviceId=d1&os=4&name=" + longName + "&level=3&score=1"},
      {"stray byte", "gameCode=KESTRUNE&deviceId=d1&os=4&name=a%FFb&level=3&score=120"},
      {"cut sequence", "gameCode=KESTRUNE&deviceId=d1&os=4&name=a%C3&level=3&score=120"},
      {"overlong slash", "gameCode=KESTRUNE&deviceId=d1&os=4&name=%C0%AF&level=3&score=120"},
      {"surrogate", "gameCode=KESTRUNE&deviceId=d1&os=4&name=%ED%A0%80&level=3&score=120"},
      {"nul byte", "gameCode=KESTRUNE&deviceId=d1&os=4&name=a%00b&level=3&score=120"},
      {"line break", "gameCode=KESTRUNE&deviceId=d1&os=4&name=a%0Ab&level=3&score=120"},
      {"bad device", "gameCode=KESTRUNE&deviceId=%FF&os=4&name=Ann&level=3&score=120"},
      {"name twice", "gameCode=KESTRUNE&deviceId=d1&os=4&name=A&name=B&level=3&score=120"},
  };
  for (const Case& c : cases) {
    HttpReply reply = get("/mobile/AddGameHighScores?" + c.query);
    EXPECT_EQ(reply.body, "0") << c.what;
    // The game looks only at the body, but the HTTP status has to report an error as well.
    EXPECT_GE(reply.status, 400) << c.what;
  }
  // The two are Ann and Bo, accepted before the loop; any more means a refused post was stored.
  EXPECT_EQ(server_.store().scoreCount(), 2);
  std::vector<ScoreRow> rows;
  ASSERT_TRUE(parseTable(get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body, rows));
  EXPECT_EQ(rows, (std::vector<ScoreRow>{{"Ann", 3, 120}, {"Bo", 2, 50}}));
}

// A missing game code is answered like a wrong one.
TEST_P(HighScores, ListingAnotherGameIsNotFound) {
  EXPECT_EQ(get("/mobile/GameHighScoresByCode?gameCode=OTHER").status, 404);
  EXPECT_EQ(get("/mobile/GameHighScoresByCode").status, 404);
}

// startServer opens the store again at the same location, so the row can only come from what the
// first server wrote to disk or to the database, not from its memory.
TEST_P(HighScores, PostedScoreSurvivesARestart) {
  ASSERT_EQ(post("dev-a", urlEncode("Ann Ø"), 4, 321), "1");
  server_.stop();
  startServer();
  std::vector<ScoreRow> rows;
  ASSERT_TRUE(parseTable(get("/mobile/GameHighScoresByCode?gameCode=KESTRUNE").body, rows));
  EXPECT_EQ(rows, (std::vector<ScoreRow>{{"Ann Ø", 4, 321}}));
}

// Each TEST_P above runs once per store, with backendName supplying the ending of the test's name.
INSTANTIATE_TEST_SUITE_P(Stores, HighScores,
                         ::testing::Values(Backend::kSqlite, Backend::kPostgres), backendName);

}  // namespace
}  // namespace kserver::testing
