/*
 * Runs the HTTP client against loopback servers and checks what its completions report. A request
 * is sent from the test thread, and its result comes back as a function posted to the shared
 * MainThreadQueue, so a callback runs only while that queue is drained. Tests therefore wait by
 * draining until a condition holds, or leave the queue alone to catch a completion before it runs.
 * Shutdown has to silence both the requests still open and the completions already queued.
 */
#include "engine/services/HttpClient.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/services/MainThreadQueue.h"
#include "engine_services/ServiceTestSupport.h"
#include "engine_services/TestHttpServer.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::MainThreadQueue;
using svctest::TestHttpServer;
using Reply = TestHttpServer::Reply;

// Deterministic bytes of every value, so a mangled large body shows.
std::string patternBytes(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (auto& c : s) {
    // Unsigned arithmetic wraps modulo 2^32, so each call gives the same sequence and the expected
    // body can be made again for comparison. The top byte is taken because the low bits of such a
    // generator repeat after a few steps.
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

Reply route(const TestHttpServer::Request& r) {
  if (r.path == "/hello") return {200, "hello"};
  if (r.path == "/missing") return {404, "no such page"};
  if (r.path == "/broken") return {500, ""};
  // The third member makes the server hold back its answer; the timeout and shutdown tests depend
  // on that silence.
  if (r.path == "/hang") return {200, "", true};
  if (r.path == "/big") return {200, patternBytes(6 << 20)};
  if (r.path == "/echo") return {200, r.method + " " + r.header("X-Kind") + " " + r.body};
  return {404, ""};
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy from the environment must not take our loopback requests.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY"})
      ::unsetenv(name);
    // A completion left over from an earlier test would write into that test's dead locals at the
    // next drain, as the callbacks capture by reference.
    MainThreadQueue::get().clear();
    MainThreadQueue::get().setMainThread(std::this_thread::get_id());
  }
  void TearDown() override { MainThreadQueue::get().clear(); }

  static HttpRequest get(const std::string& url, const std::string& tag = "") {
    HttpRequest r;
    r.url = url;
    r.tag = tag;
    return r;
  }

  // Sends and waits for the one completion.
  HttpResponse fetch(HttpRequest request) {
    // Empty until the callback has run, which tells "no completion yet" from a response with
    // default values.
    std::optional<HttpResponse> got;
    EXPECT_TRUE(client_.send(std::move(request), [&](const HttpResponse& r) { got = r; }));
    EXPECT_TRUE(svctest::drainUntil([&] { return got.has_value(); })) << "no completion";
    // After a failed wait this gives a default response, so the caller's checks fail normally
    // where reading an empty optional would be undefined.
    return got.value_or(HttpResponse{});
  }

  TestHttpServer server_{route};
  HttpClient client_;  // declared after the server: shut down before it
};

TEST_F(HttpClientTest, DeliversStatusAndBodyForEachOutcome) {
  struct Case {
    std::string path;
    long status;
    std::string body;
    bool ok;
  };
  // success says that an HTTP reply arrived, while ok() also looks at the status: a 404 has
  // success true, an empty error and ok() false.
  const Case cases[] = {
      {"/hello", 200, "hello", true},
      {"/missing", 404, "no such page", false},
      {"/broken", 500, "", false},
  };
  for (const auto& c : cases) {
    HttpResponse r = fetch(get(server_.url(c.path), "tag" + c.path));
    EXPECT_TRUE(r.success) << c.path << ": " << r.error;
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
    EXPECT_EQ(r.ok(), c.ok) << c.path;
    EXPECT_EQ(r.error, "") << c.path;
    EXPECT_EQ(r.tag, "tag" + c.path);
  }
}

TEST_F(HttpClientTest, CompletionRunsOnTheMainThreadDuringADrain) {
  std::thread::id ranOn;
  bool done = false;
  ASSERT_TRUE(client_.send(get(server_.url("/hello")), [&](const HttpResponse&) {
    ranOn = std::this_thread::get_id();
    done = true;
  }));
  // Waits on the server and not on the queue, so a reply that is already posted still has not run
  // its callback.
  ASSERT_TRUE(server_.waitForRequests(1));
  EXPECT_FALSE(done) << "nothing runs before the queue is drained";
  ASSERT_TRUE(svctest::drainUntil([&] { return done; }));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(client_.inFlight(), 0u);
}

TEST_F(HttpClientTest, PostSendsHeadersAndBody) {
  HttpRequest post = get(server_.url("/echo"));
  post.method = HttpRequest::Method::Post;
  post.headers = {{"X-Kind", "event"}, {"Content-Type", "application/x-www-form-urlencoded"}};
  post.body = "[{\"a\":1}]";
  HttpResponse r = fetch(post);
  EXPECT_EQ(r.body, "POST event [{\"a\":1}]");

  HttpRequest plain = get(server_.url("/echo"));
  plain.body = "ignored";
  // A GET drops its body. With no X-Kind header either, the echo is "GET" and the two joining
  // spaces.
  EXPECT_EQ(fetch(plain).body, "GET  ");

  auto seen = server_.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header("Content-Type"), "application/x-www-form-urlencoded");
  // The body [{"a":1}] is 9 bytes long.
  EXPECT_EQ(seen[0].header("Content-Length"), "9");
}

TEST_F(HttpClientTest, FailuresCarryAnErrorAndNoStatus) {
  HttpRequest injected = get(server_.url("/hello"));
  // A line break inside the value would begin a second header on the wire, so the client has to
  // fail the request before sending it.
  injected.headers = {{"X-Kind", "a\r\nX-Evil: 1"}};
  const HttpRequest cases[] = {
      get("http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/", "refused"),
      get("ftp://127.0.0.1/file", "other scheme"),
      get("file:///etc/hostname", "local file"),
      get("not a url", "garbage"),
      injected,
  };
  for (const auto& request : cases) {
    // fetch expects send to return true even for a malformed URL: these failures arrive through
    // the completion, not through the return value.
    HttpResponse r = fetch(request);
    EXPECT_FALSE(r.success) << request.tag;
    EXPECT_EQ(r.status, 0) << request.tag;
    EXPECT_NE(r.error, "") << request.tag;
    EXPECT_EQ(r.body, "") << request.tag;
  }
  EXPECT_TRUE(server_.requests().empty()) << "the injected header was never sent";
}

TEST_F(HttpClientTest, HttpsSpeaksTlsAndFailsCleanlyAgainstAPlainPeer) {
  // Made from a string, the server replies with those raw bytes and stores what it received
  // unparsed in body, request line included.
  TestHttpServer plain(std::string("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n"));
  std::string address = plain.url("/");
  // The plain request goes first to prove that the peer answers, so the failure that follows comes
  // from the switch to https.
  HttpResponse overHttp = fetch(get(address));
  EXPECT_TRUE(overHttp.success) << overHttp.error;
  EXPECT_EQ(overHttp.status, 400);

  // substr(4) drops "http" and keeps "://" with the host and port, so the same port is asked over
  // https.
  HttpResponse overHttps = fetch(get("https" + address.substr(4)));
  EXPECT_FALSE(overHttps.success);
  EXPECT_EQ(overHttps.status, 0);
  EXPECT_NE(overHttps.error, "");
  auto seen = plain.requests();
  ASSERT_EQ(seen.size(), 2u);
  // rfind with position 0 can match only at the start, which makes this a "begins with" test.
  EXPECT_EQ(seen[0].body.rfind("GET / HTTP/1.1\r\n", 0), 0u);
  ASSERT_FALSE(seen[1].body.empty());
  EXPECT_EQ(seen[1].body[0], '\x16') << "a TLS handshake record opens the https exchange";
}

TEST_F(HttpClientTest, AServerThatNeverAnswersHitsTheTimeout) {
  client_.setDefaultTimeouts(2000, 300);
  HttpResponse byDefault = fetch(get(server_.url("/hang")));
  EXPECT_FALSE(byDefault.success);
  EXPECT_NE(byDefault.error.find("timed out"), std::string::npos) << byDefault.error;

  // With the default raised to 60000 ms, only the request's own 300 ms can end this hang soon.
  client_.setDefaultTimeouts(2000, 60000);
  HttpRequest own = get(server_.url("/hang"));
  own.totalTimeoutMs = 300;
  HttpResponse byRequest = fetch(own);
  EXPECT_FALSE(byRequest.success);
  EXPECT_NE(byRequest.error.find("timed out"), std::string::npos) << byRequest.error;
}

TEST_F(HttpClientTest, ReceivesALargeBodyIntact) {
  HttpResponse r = fetch(get(server_.url("/big")));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body.size(), size_t(6 << 20));
  // Compared inside EXPECT_TRUE so that a mismatch does not print two bodies of 6291456 bytes.
  EXPECT_TRUE(r.body == patternBytes(6 << 20));
}

TEST_F(HttpClientTest, TwoRequestsInFlightAreToldApartByTag) {
  // "/first" is answered only after the second request has completed, so
  // both are open at the same time and the second finishes first.
  std::mutex m;
  std::condition_variable cv;
  bool answerFirst = false;
  TestHttpServer ordered([&](const TestHttpServer::Request& r) -> Reply {
    if (r.path == "/second") return {200, "two"};
    std::unique_lock<std::mutex> lock(m);
    // The 20 second bound lets the server's thread go even when the test fails before it sets the
    // flag.
    cv.wait_for(lock, std::chrono::seconds(20), [&] { return answerFirst; });
    return {200, "one"};
  });
  HttpClient client;
  std::vector<std::pair<std::string, std::string>> done;  // tag, body
  auto record = [&](const HttpResponse& r) { done.emplace_back(r.tag, r.body); };
  ASSERT_TRUE(client.send(get(ordered.url("/first"), "A"), record));
  ASSERT_TRUE(client.send(get(ordered.url("/second"), "B"), record));
  ASSERT_TRUE(svctest::drainUntil([&] { return done.size() == 1; }));
  {
    // The flag changes under the mutex, so the handler cannot miss the notify between testing it
    // and going to sleep.
    std::lock_guard<std::mutex> lock(m);
    answerFirst = true;
  }
  cv.notify_all();
  ASSERT_TRUE(svctest::drainUntil([&] { return done.size() == 2; }));
  EXPECT_EQ(done, (std::vector<std::pair<std::string, std::string>>{{"B", "two"}, {"A", "one"}}));
}

TEST_F(HttpClientTest, ShutdownAbortsWhatIsInFlightAndRefusesMore) {
  int completions = 0;
  ASSERT_TRUE(client_.send(get(server_.url("/hang")), [&](const HttpResponse&) { ++completions; }));
  // Makes sure that the request has reached the server, so shutdown meets an open exchange and not
  // one still waiting to start.
  ASSERT_TRUE(server_.waitForRequests(1));
  EXPECT_EQ(client_.inFlight(), 1u);

  client_.shutdown();  // must not wait for the silent server
  EXPECT_EQ(client_.inFlight(), 0u);
  EXPECT_FALSE(client_.send(get(server_.url("/hello")), [&](const HttpResponse&) { ++completions; }));
  // Would run any completion that the abort had queued; none may be there.
  MainThreadQueue::get().drain();
  EXPECT_EQ(completions, 0);
  client_.shutdown();  // twice is harmless
}

TEST_F(HttpClientTest, CompletionsPostedBeforeShutdownNoLongerRun) {
  int completions = 0;
  ASSERT_TRUE(client_.send(get(server_.url("/hello")), [&](const HttpResponse&) { ++completions; }));
  // Wait until the completion sits in the queue, without running it.
  ASSERT_TRUE(MainThreadQueue::get().waitForPosts(std::chrono::seconds(20)));
  ASSERT_EQ(MainThreadQueue::get().pending(), 1u);
  // The completion is already queued here, so stopping the transfers is not enough: shutdown must
  // also keep this queued function from calling back.
  client_.shutdown();
  MainThreadQueue::get().drain();
  EXPECT_EQ(completions, 0);
}

}  // namespace
