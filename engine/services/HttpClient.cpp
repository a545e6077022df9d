/*
 * Runs HTTP requests on one background thread through a libcurl multi handle and hands the results
 * to the main thread. send() queues a transfer under the mutex and wakes the worker, whose loop
 * starts it, drives it and posts its completion to MainThreadQueue. A request with an owner also
 * carries a ticket, which cancel() marks and both threads read. shutdown() joins the worker before
 * touching its transfers, and send() refuses from then on.
 */
#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "engine/base/PendingWork.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace {

// What an owned request shares between the main thread and the worker.
struct Ticket {
  // Reads the identity from the member, not from the parameter, which has been moved from by then;
  // this relies on owner being declared before ownerId.
  explicit Ticket(WeakRef<Ref> o) : owner(std::move(o)), ownerId(owner.identity()) {}
  WeakRef<Ref> owner;  // turned back into the object on the main thread only
  // Only compared as an address in cancel(), never followed.
  const void* ownerId;
  // Atomic because cancel() sets it under the mutex while the worker and the posted completion
  // read it without.
  std::atomic<bool> cancelled{false};
};

// libcurl keeps raw pointers into this object (write target, error buffer, post body), so it must
// stay at one address while its handle is in use. Moving the unique_ptr around is fine.
struct Transfer {
  HttpRequest request;
  HttpClient::Completion done;
  std::shared_ptr<Ticket> ticket;  // null for requests without an owner
  HttpResponse response;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  bool tooLarge = false;

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t length = size * count;
  // The body never exceeds the cap, so the subtraction cannot wrap, whereas adding the lengths
  // could overflow. With 10 bytes of room left, a chunk of 10 is kept and one of 11 aborts.
  if (length > HttpClient::kMaxBodyBytes - t->response.body.size()) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->response.body.append(data, length);
  return length;
}

// A CR, LF or NUL would let a value start a header line of its own.
bool safeHeaderPart(const std::string& s) {
  // The explicit length 3 keeps the NUL in the set; without it the string would end before that
  // character.
  return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool buildHeaders(Transfer& t) {
  for (const auto& [name, value] : t.request.headers) {
    if (name.empty() || name.find(':') != std::string::npos || !safeHeaderPart(name) ||
        !safeHeaderPart(value))
      return false;
    // A failed append returns null and leaves the old list intact, so t.headers is replaced only
    // on success and the destructor can still free what was built.
    curl_slist* more = curl_slist_append(t.headers, (name + ": " + value).c_str());
    if (!more) return false;
    t.headers = more;
  }
  // No "Expect: 100-continue" round trip before large bodies.
  curl_slist* more = curl_slist_append(t.headers, "Expect:");
  if (!more) return false;
  t.headers = more;
  return true;
}

}  // namespace

struct HttpClient::Worker {
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
  std::vector<std::shared_ptr<Ticket>> owned;       // guarded by mutex; not yet completed
  bool stopping = false;                            // guarded by mutex
  std::thread thread;                               // started by the first send
  std::vector<std::unique_ptr<Transfer>> active;    // the worker's own while it runs
  std::atomic<size_t> inFlight{0};
  std::atomic<long> connectTimeoutMs{kDefaultConnectTimeoutMs};
  std::atomic<long> totalTimeoutMs{kDefaultTotalTimeoutMs};
  // Read on the main thread by posted completions; false after shutdown.
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
  // May be null; send() then refuses, so the worker never runs without it.
  CURLM* multi = curl_multi_init();

  ~Worker() {
    active.clear();
    if (multi) curl_multi_cleanup(multi);
  }

  // The lock is held only for the swap, so senders never wait on network work. A wakeup sent
  // before the poll begins still ends that poll at once, so a request queued in between does not
  // wait out the 1000 ms.
  void run() {
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> fresh;
      {
        std::lock_guard<std::mutex> lock(mutex);
        // Leaves the incoming and active transfers in place for shutdown() to clear after the
        // join.
        if (stopping) return;
        fresh.swap(incoming);
      }
      for (auto& t : fresh) start(std::move(t));
      dropCancelled();
      int running = 0;
      curl_multi_perform(multi, &running);
      collectFinished();
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }

  static bool cancelled(const Transfer& t) { return t.ticket && t.ticket->cancelled; }

  void dropCancelled() {
    // The index advances only when nothing is erased: dropping entry 0 moves entry 1 into its
    // place, which must be looked at next.
    for (size_t i = 0; i < active.size();) {
      if (!cancelled(*active[i])) {
        ++i;
        continue;
      }
      std::unique_ptr<Transfer> t = std::move(active[i]);
      active.erase(active.begin() + static_cast<long>(i));
      curl_multi_remove_handle(multi, t->easy);
      complete(std::move(t), "cancelled");
    }
  }

  // Failures on the way also go through complete(), so the in-flight count and the ticket are
  // settled on each path.
  void start(std::unique_ptr<Transfer> t) {
    t->response.tag = t->request.tag;
    if (cancelled(*t)) return complete(std::move(t), "cancelled");
    t->easy = curl_easy_init();
    if (!t->easy) return complete(std::move(t), "out of memory");
    if (!buildHeaders(*t)) return complete(std::move(t), "invalid header");
    CURL* e = t->easy;
    const HttpRequest& r = t->request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     r.connectTimeoutMs > 0 ? r.connectTimeoutMs : connectTimeoutMs.load());
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                     r.totalTimeoutMs > 0 ? r.totalTimeoutMs : totalTimeoutMs.load());
    if (r.method == HttpRequest::Method::Post) {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      // The size is given explicitly so a body may contain NUL bytes. libcurl does not copy the
      // body; it reads it from the request held by the transfer.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    }
    if (curl_multi_add_handle(multi, e) != CURLM_OK) return complete(std::move(t), "cannot start");
    active.push_back(std::move(t));
  }

  void collectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      // Copied out first, because the message does not survive removing the handle.
      CURLcode code = msg->data.result;
      curl_multi_remove_handle(multi, easy);
      auto it = std::find_if(active.begin(), active.end(),
                             [easy](const auto& t) { return t->easy == easy; });
      if (it == active.end()) continue;
      std::unique_ptr<Transfer> t = std::move(*it);
      active.erase(it);
      finish(std::move(t), code);
    }
  }

  // Success means the transfer itself worked: a 404 reply also arrives with success true, so
  // callers must look at the status as well.
  void finish(std::unique_ptr<Transfer> t, CURLcode code) {
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &t->response.status);
    if (code == CURLE_OK) {
      t->response.success = true;
      return complete(std::move(t), "");
    }
    // The size limit is tested first, since libcurl itself would report only a failed write.
    std::string why = t->tooLarge            ? "response too large"
                      : t->errorText[0] != 0 ? t->errorText
                                             : curl_easy_strerror(code);
    complete(std::move(t), why);
  }

  // Hands the response to the main thread; the completion function travels
  // with it so that it is destroyed there too, even when it is dropped.
  void complete(std::unique_ptr<Transfer> t, const std::string& error) {
    t->response.error = error;
    if (!error.empty()) t->response.success = false;
    if (t->ticket) {
      std::lock_guard<std::mutex> lock(mutex);
      owned.erase(std::remove(owned.begin(), owned.end(), t->ticket), owned.end());
    }
    --inFlight;  // first, so a completion never sees its own request counted
    // The shared alive flag can be read even after the client is gone. The ticket is checked again
    // because cancel() may have marked it after the worker's last look, so a cancelled request's
    // callback does not run.
    MainThreadQueue::get().post([alive = alive, done = std::move(t->done),
                                 response = std::move(t->response), ticket = t->ticket] {
      if (!*alive || !done) return;
      if (ticket && (ticket->cancelled || !ticket->owner.get())) return;
      done(response);
    });
    // Comes after the post, so the work is not reported as ended before its completion is queued.
    if (t->ticket) PendingWork::ended();
  }
};

HttpClient& HttpClient::get() {
  static HttpClient client;
  return client;
}

HttpClient::HttpClient() {
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  // The worker posts into the queue until shutdown: make sure it outlives a
  // static client at exit.
  MainThreadQueue::get();
  // Must follow curl_global_init, as constructing the worker already creates a multi handle.
  worker_ = std::make_unique<Worker>();
  canceller_ = PendingWork::addCanceller(
      [this](const void* owner) { cancel(static_cast<const Ref*>(owner)); });
}

HttpClient::~HttpClient() {
  // Removed first, since the canceller captures this client.
  PendingWork::removeCanceller(canceller_);
  shutdown();
}

// Zero or negative leaves a value as it is: (5000, 0) changes only the connect timeout. Transfers
// already started keep theirs.
void HttpClient::setDefaultTimeouts(long connectMs, long totalMs) {
  if (connectMs > 0) worker_->connectTimeoutMs = connectMs;
  if (totalMs > 0) worker_->totalTimeoutMs = totalMs;
}

bool HttpClient::send(HttpRequest request, Completion done) {
  return send(std::move(request), WeakRef<Ref>(), std::move(done));
}

// False means nothing was queued and the callback will not run.
bool HttpClient::send(HttpRequest request, WeakRef<Ref> owner, Completion done) {
  Worker& w = *worker_;
  if (!w.multi) return false;
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->done = std::move(done);
  if (owner.identity()) t->ticket = std::make_shared<Ticket>(std::move(owner));
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.stopping) return false;
    // Counted under the lock, before the worker can see the transfer, so its decrement cannot come
    // first.
    ++w.inFlight;
    if (t->ticket) {
      w.owned.push_back(t->ticket);
      PendingWork::began();
    }
    w.incoming.push_back(std::move(t));
    if (!w.thread.joinable()) w.thread = std::thread([&w] { w.run(); });
  }
  curl_multi_wakeup(w.multi);
  return true;
}

// Counts queued and running requests, not completions still waiting for the main thread.
size_t HttpClient::inFlight() const { return worker_->inFlight; }

// Only marks the tickets and wakes the worker, which alone may touch the handles while it runs.
void HttpClient::cancel(const Ref* owner) {
  Worker& w = *worker_;
  if (!owner) return;
  bool any = false;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    for (auto& ticket : w.owned) {
      if (ticket->ownerId != owner) continue;
      ticket->cancelled = true;
      any = true;
    }
  }
  if (any && w.multi) curl_multi_wakeup(w.multi);
}

// Callbacks that have not run yet are dropped, not called with an error. A second call finds no
// thread to join and empty lists.
void HttpClient::shutdown() {
  Worker& w = *worker_;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    w.stopping = true;
  }
  *w.alive = false;
  if (w.multi) curl_multi_wakeup(w.multi);
  if (w.thread.joinable()) w.thread.join();
  // The worker is gone: abort what it left behind, here.
  for (auto& t : w.active) {
    curl_multi_remove_handle(w.multi, t->easy);
    if (t->ticket) PendingWork::ended();
  }
  // These never reached the multi handle, but send() had announced them as pending, so that count
  // is balanced here.
  for (auto& t : w.incoming)
    if (t->ticket) PendingWork::ended();
  w.active.clear();
  w.incoming.clear();
  w.owned.clear();
  w.inFlight = 0;
}

}  // namespace engine
