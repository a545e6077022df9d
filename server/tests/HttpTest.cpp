// The HTTP side beyond the game's API: the browser build's files, the small
// web pages, and the limits on what a request may send.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ServerTestSupport.h"

namespace kserver::testing {
namespace {

namespace fs = std::filesystem;

// Makes the missing parent folders first, since ofstream creates only the file itself. Binary mode
// writes the bytes unchanged.
void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Every test gets a server of its own on a fresh folder, with an SQLite store beside the served
// site folder rather than in it, so requests for the site cannot reach the database by a plain
// name.
class Http : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kestrune-server-http-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::path site = folder_ / "site";
    writeFile(site / "index.html", "<p>home</p>");
    // The length is given because the text starts with a NUL byte; without it the string would be
    // empty.
    writeFile(site / "kestrune.wasm", std::string("\0asm", 4));
    writeFile(site / "kestrune.js", "start();");
    writeFile(site / "manifest.webmanifest", "{}");
    writeFile(site / "icon.png", "png");
    writeFile(site / "levels" / "index.html", "<p>levels</p>");
    writeFile(site / ".env", "secret");
    // This file has the same path as a game route, which lets GameRoutesComeBeforeFiles tell by
    // the body which of the two answered.
    writeFile(site / "mobile" / "GameHighScoresByCode", "a file, not the table");
    writeFile(folder_ / "outside.txt", "outside");
    // One link leads out of the site and must give 404; the other stays inside it and is served
    // like the file it points to.
    fs::create_symlink(folder_ / "outside.txt", site / "escape.txt");
    fs::create_symlink(site / "kestrune.js", site / "alias.js");
    std::string error;
    RouteSettings routes;
    ASSERT_TRUE(routes.staticFiles.open(site.string(), error)) << error;
    HttpLimits limits;
    // The limits are low so that small requests exceed them: RequestLimitsAnswerAndKeepServing
    // sends an 8000-byte header against 4096 and a 64-byte body against 16.
    limits.headerBytes = 4096;
    limits.bodyBytes = 16;
    ASSERT_TRUE(server_.start(openSqliteStore((folder_ / "s.db").string(), error), error, limits,
                              ServerHarness::testTrust(), routes))
        << error;
  }
  void TearDown() override {
    server_.stop();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // Sends the target exactly as written; with the client's own encoding on, "%2e%2e" or "%00"
  // might not arrive as the test means it. The result is empty when no reply came, so check it
  // before using "->".
  httplib::Result fetch(const std::string& target, const httplib::Headers& headers = {}) {
    httplib::Client client("127.0.0.1", server_.port());
    client.set_url_encode(false);
    client.set_read_timeout(10);
    return client.Get(target, headers);
  }

  fs::path folder_;
  ServerHarness server_;
};

TEST_F(Http, ServesTheFolderWithItsTypes) {
  struct Case {
    const char* target;
    const char* type;
    const char* body;
    const char* cache;
  };
  // A null body skips the comparison in the loop: the wasm bytes start with NUL, so they are
  // compared as a std::string of length 4 afterwards. Only the icon may be reused without asking,
  // for 86400 s, which is one day; the others must be checked with the server each time.
  const Case cases[] = {
      {"/", "text/html; charset=utf-8", "<p>home</p>", "no-cache"},
      {"/levels/", "text/html; charset=utf-8", "<p>levels</p>", "no-cache"},
      {"/kestrune.wasm", "application/wasm", nullptr, "no-cache"},
      {"/kestrune.js", "text/javascript; charset=utf-8", "start();", "no-cache"},
      {"/alias.js", "text/javascript; charset=utf-8", "start();", "no-cache"},
      {"/manifest.webmanifest", "application/manifest+json", "{}", "no-cache"},
      {"/icon.png", "image/png", "png", "public, max-age=86400"},
  };
  for (const Case& c : cases) {
    auto reply = fetch(c.target);
    ASSERT_TRUE(reply) << c.target;
    EXPECT_EQ(reply->status, 200) << c.target;
    EXPECT_EQ(reply->get_header_value("Content-Type"), c.type) << c.target;
    EXPECT_EQ(reply->get_header_value("Cache-Control"), c.cache) << c.target;
    if (c.body) {
      EXPECT_EQ(reply->body, c.body) << c.target;
    }
  }
  EXPECT_EQ(fetch("/kestrune.wasm")->body, std::string("\0asm", 4));
  // Without the final slash a browser would resolve the page's relative links against the parent
  // folder, so the server redirects instead of serving the index here.
  auto folder = fetch("/levels");
  EXPECT_EQ(folder->status, 301);
  EXPECT_EQ(folder->get_header_value("Location"), "/levels/");

  auto first = fetch("/kestrune.js");
  std::string etag = first->get_header_value("ETag");
  ASSERT_FALSE(etag.empty());
  // Sending the ETag back for an unchanged file gives 304, which makes "no-cache" cheap for large
  // files.
  EXPECT_EQ(fetch("/kestrune.js", {{"If-None-Match", etag}})->status, 304);
}

TEST_F(Http, NothingOutsideTheFolderOrHidden) {
  // The targets climb out with plain and encoded dots, follow the link that leaves the site, ask
  // for the hidden file by both spellings, and put a NUL after a real file name, which must not be
  // cut there and served as kestrune.js.
  const char* targets[] = {"/.env",          "/../outside.txt",      "/%2e%2e/outside.txt",
                           "/levels/../../outside.txt", "/escape.txt", "/missing.html",
                           "/levels/%2e%2e/%2e%2e/outside.txt", "/%2eenv", "/kestrune.js%00.png"};
  for (const char* target : targets) {
    auto reply = fetch(target);
    ASSERT_TRUE(reply) << target;
    EXPECT_EQ(reply->status, 404) << target;
    // The status alone could hide a leak, so the body is searched for the contents of both
    // forbidden files.
    EXPECT_EQ(reply->body.find("outside"), std::string::npos) << target;
    EXPECT_EQ(reply->body.find("secret"), std::string::npos) << target;
  }
}

TEST_F(Http, GameRoutesComeBeforeFiles) {
  auto table = fetch("/mobile/GameHighScoresByCode?gameCode=KESTRUNE");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->body, "[]");
  EXPECT_EQ(table->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(fetch("/metrics")->status, 200);
}

TEST_F(Http, PagesSpeakThePlayersLanguage) {
  struct Case {
    const char* target;
    httplib::Headers headers;
    const char* expect;
  };
  // The lang parameter decides when it is known. The unknown "xx" falls back to Accept-Language,
  // where "de-DE, it-IT;q=0.8" passes over German and gives Italian; with neither, the page is in
  // English.
  const Case cases[] = {
      {"/pages/rate", {}, "Rate Kestrune"},
      {"/pages/rate?lang=fi", {}, "Arvioi Kestrune"},
      {"/pages/follow?lang=cn", {}, "关注 Kestrune"},
      {"/pages/like", {{"Accept-Language", "de-DE, it-IT;q=0.8"}}, "Mi piace Kestrune"},
      {"/pages/more-games?lang=xx", {{"Accept-Language", "pt-BR"}}, "Mais jogos"},
      {"/pages/feedback?lang=vi", {}, "Góp ý"},
  };
  for (const Case& c : cases) {
    auto reply = fetch(c.target, c.headers);
    ASSERT_TRUE(reply) << c.target;
    EXPECT_EQ(reply->status, 200) << c.target;
    EXPECT_EQ(reply->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(reply->body.find(c.expect), std::string::npos) << c.target << "\n" << reply->body;
  }
  EXPECT_EQ(fetch("/pages/nothing")->status, 404);
}

TEST_F(Http, RequestLimitsAnswerAndKeepServing) {
  auto longHeader = fetch("/metrics", {{"X-Filler", std::string(8000, 'x')}});
  ASSERT_TRUE(longHeader);
  EXPECT_GE(longHeader->status, 400);
  // The request is built by hand because a GET with a body is wanted: the path is valid, so a 413
  // can come only from the 64 bytes exceeding the limit of 16.
  httplib::Client client("127.0.0.1", server_.port());
  httplib::Request withBody;
  withBody.method = "GET";
  withBody.path = "/metrics";
  withBody.body = std::string(64, 'x');
  withBody.set_header("Content-Type", "text/plain");
  auto body = client.send(withBody);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->status, 413);
  // One byte is within the body limit, so this request gets past that check and is refused for its
  // method, with 405 instead of 413.
  auto smallPost = client.Post("/mobile/AddGameHighScores", "x", "text/plain");
  ASSERT_TRUE(smallPost);
  EXPECT_EQ(smallPost->status, 405);
  EXPECT_EQ(fetch("/mobile/GameHighScoresByCode?gameCode=KESTRUNE")->status, 200);
}

}  // namespace
}  // namespace kserver::testing
