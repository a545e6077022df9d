// The HTTP client in the browser: each request goes through the page's own
// fetch machinery (emscripten's fetch over XMLHttpRequest). There is no
// worker thread: the browser calls back on the main thread between frames,
// and each completion is still posted to the main-thread queue so it runs at
// the start of a frame, as on the desktop.
#include <emscripten/fetch.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/base/PendingWork.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace {

struct Transfer {
  HttpRequest request;
  HttpClient::Completion done;
  WeakRef<Ref> owner;
  const void* ownerId = nullptr;
  std::vector<const char*> headerList;  // name, value, ..., null
  emscripten_fetch_t* fetch = nullptr;
  bool cancelled = false;
};

// A CR, LF or NUL would let a value start a header line of its own.
bool safeHeaderPart(const std::string& s) {
  return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool buildHeaders(Transfer& t) {
  for (const auto& [name, value] : t.request.headers) {
    if (name.empty() || name.find(':') != std::string::npos || !safeHeaderPart(name) ||
        !safeHeaderPart(value))
      return false;
    t.headerList.push_back(name.c_str());
    t.headerList.push_back(value.c_str());
  }
  t.headerList.push_back(nullptr);
  return true;
}

}  // namespace

struct HttpClient::Worker {
  std::vector<std::unique_ptr<Transfer>> active;
  bool stopping = false;
  size_t inFlight = 0;
  long totalTimeoutMs = kDefaultTotalTimeoutMs;
  // Read by posted completions; false after shutdown.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  static void finished(emscripten_fetch_t* fetch) {
    auto* self = static_cast<Worker*>(fetch->userData);
    auto it = std::find_if(self->active.begin(), self->active.end(),
                           [fetch](const auto& t) { return t->fetch == fetch; });
    if (it == self->active.end()) {
      emscripten_fetch_close(fetch);
      return;
    }
    std::unique_ptr<Transfer> t = std::move(*it);
    self->active.erase(it);
    HttpResponse response;
    response.tag = t->request.tag;
    response.status = fetch->status;
    // A status line arrived whatever its code; 0 means there was no reply.
    response.success = fetch->status != 0;
    if (fetch->numBytes > kMaxBodyBytes) {
      response.success = false;
      response.error = "response too large";
    } else if (fetch->data && fetch->numBytes > 0) {
      response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    if (!response.success && response.error.empty()) response.error = "cannot reach the server";
    t->fetch = nullptr;
    emscripten_fetch_close(fetch);
    self->complete(std::move(t), std::move(response));
  }

  void complete(std::unique_ptr<Transfer> t, HttpResponse response) {
    --inFlight;  // first, so a completion never sees its own request counted
    const bool owned = t->ownerId != nullptr;
    MainThreadQueue::get().post([alive = alive, done = std::move(t->done), response = std::move(response),
                                 owner = t->owner, owned, cancelled = t->cancelled] {
      if (!*alive || !done || cancelled) return;
      if (owned && !owner.get()) return;
      done(response);
    });
    if (owned) PendingWork::ended();
  }

  void fail(std::unique_ptr<Transfer> t, const std::string& why) {
    HttpResponse response;
    response.tag = t->request.tag;
    response.error = why;
    complete(std::move(t), std::move(response));
  }

  void start(std::unique_ptr<Transfer> t) {
    if (!buildHeaders(*t)) return fail(std::move(t), "invalid header");
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    const bool post = t->request.method == HttpRequest::Method::Post;
    std::strcpy(attr.requestMethod, post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = t->headerList.data();
    if (post) {
      attr.requestData = t->request.body.data();
      attr.requestDataSize = t->request.body.size();
    }
    const long timeout = t->request.totalTimeoutMs > 0 ? t->request.totalTimeoutMs : totalTimeoutMs;
    attr.timeoutMSecs = static_cast<unsigned long>(timeout);
    attr.userData = this;
    attr.onsuccess = &Worker::finished;
    attr.onerror = &Worker::finished;
    Transfer* raw = t.get();
    active.push_back(std::move(t));
    raw->fetch = emscripten_fetch(&attr, raw->request.url.c_str());
    if (!raw->fetch) {
      auto it = std::find_if(active.begin(), active.end(), [raw](const auto& a) { return a.get() == raw; });
      std::unique_ptr<Transfer> lost = std::move(*it);
      active.erase(it);
      fail(std::move(lost), "cannot start");
    }
  }

  // Aborts one transfer; its completion never runs.
  void abort(std::unique_ptr<Transfer> t) {
    if (t->fetch) emscripten_fetch_close(t->fetch);
    t->fetch = nullptr;
    t->cancelled = true;
    fail(std::move(t), "cancelled");
  }
};

HttpClient& HttpClient::get() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() {
  MainThreadQueue::get();
  worker_ = std::make_unique<Worker>();
  canceller_ = PendingWork::addCanceller(
      [this](const void* owner) { cancel(static_cast<const Ref*>(owner)); });
}

HttpClient::~HttpClient() {
  PendingWork::removeCanceller(canceller_);
  shutdown();
}

void HttpClient::setDefaultTimeouts(long connectMs, long totalMs) {
  // The browser has no separate connect timeout: the total one covers it.
  if (totalMs > 0) worker_->totalTimeoutMs = totalMs;
}

bool HttpClient::send(HttpRequest request, Completion done) {
  return send(std::move(request), WeakRef<Ref>(), std::move(done));
}

bool HttpClient::send(HttpRequest request, WeakRef<Ref> owner, Completion done) {
  Worker& w = *worker_;
  if (w.stopping) return false;
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->done = std::move(done);
  t->ownerId = owner.identity();
  t->owner = std::move(owner);
  ++w.inFlight;
  if (t->ownerId) PendingWork::began();
  w.start(std::move(t));
  return true;
}

size_t HttpClient::inFlight() const { return worker_->inFlight; }

void HttpClient::cancel(const Ref* owner) {
  Worker& w = *worker_;
  if (!owner) return;
  for (size_t i = 0; i < w.active.size();) {
    if (w.active[i]->ownerId != owner) {
      ++i;
      continue;
    }
    std::unique_ptr<Transfer> t = std::move(w.active[i]);
    w.active.erase(w.active.begin() + static_cast<long>(i));
    w.abort(std::move(t));
  }
}

void HttpClient::shutdown() {
  Worker& w = *worker_;
  w.stopping = true;
  *w.alive = false;
  std::vector<std::unique_ptr<Transfer>> left;
  left.swap(w.active);
  for (auto& t : left) w.abort(std::move(t));
  w.inFlight = 0;
}

}  // namespace engine
