/*
 * Runs libmicrohttpd in front of a single handler function. bind opens the listening socket and
 * starts the daemon; for a request, onUri makes the state, onRequest is called first with the
 * headers, again for pieces of body and last to answer, and onCompleted frees the state. That last
 * step fills an HttpRequest, calls the handler and turns its Reply into a response. The handler
 * runs on the daemon's threads, several at once by default, so it must stand concurrent calls. run
 * merely blocks its caller until stop.
 */
#include "HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace kserver {
namespace {

// One request's own state, from its first line on.
struct RequestState {
  // Set by the first onRequest call, which brings the headers and no body yet.
  bool started = false;
  // The path held an escaped NUL, which the decoded path cannot show.
  bool nulInPath = false;
  // Body bytes received so far; a chunked body comes without a Content-Length, so the header check
  // alone is not enough.
  size_t bodyBytes = 0;
};

// Sees the request target as sent, before decoding, and makes the state.
void* onUri(void*, const char* uri, MHD_Connection*) {
  // The library passes this pointer on as *state to onRequest and onCompleted; the latter deletes
  // it.
  auto* state = new RequestState;
  std::string path(uri ? uri : "");
  path = path.substr(0, path.find('?'));
  // Moving on by one character keeps "%%00" from slipping by: the test fails at the first '%' and
  // matches at the second.
  for (size_t at = path.find('%'); at != std::string::npos; at = path.find('%', at + 1)) {
    if (path.compare(at, 3, "%00") == 0) state->nulInPath = true;
  }
  return state;
}

MHD_Result addParam(void* cls, MHD_ValueKind, const char* key, size_t keySize, const char* value,
                    size_t valueSize) {
  auto* params = static_cast<Params*>(cls);
  // The value is null for a key sent without '='; it is stored as an empty string. Taking the
  // sizes as given keeps any NUL bytes inside.
  params->emplace(std::string(key, keySize),
                  value ? std::string(value, valueSize) : std::string());
  return MHD_YES;
}

std::string header(MHD_Connection* connection, const char* name) {
  const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
  return value ? value : "";
}

std::string peerAddress(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "";
  // Zeroed, so an address of another family, or one that cannot be formatted, comes back as an
  // empty string.
  char text[INET6_ADDRSTRLEN] = {};
  const sockaddr* address = info->client_addr;
  if (address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
              sizeof text);
  } else if (address->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
              sizeof text);
  }
  return text;
}

void releaseShared(void* cls) { delete static_cast<std::shared_ptr<const std::string>*>(cls); }

// Uses the first source that is set: open file, shared text, then the body. The file descriptor
// passes to the response, which closes it when destroyed.
MHD_Response* makeResponse(Reply& reply) {
  if (reply.fileFd >= 0) {
    MHD_Response* response = MHD_create_response_from_fd64(reply.fileSize, reply.fileFd);
    // Without a response nobody else owns the descriptor, so it is closed here.
    if (!response) close(reply.fileFd);
    reply.fileFd = -1;
    return response;
  }
  if (reply.shared) {
    // The response can outlive the Reply, so a shared_ptr of its own on the heap keeps the text
    // alive without copying the bytes. releaseShared drops it when the library is done.
    auto* keep = new std::shared_ptr<const std::string>(reply.shared);
    MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
        (*keep)->size(), const_cast<char*>((*keep)->data()), releaseShared, keep);
    if (!response) delete keep;
    return response;
  }
  // The body dies with the Reply when answer returns, which may be before it has been sent, so the
  // library must copy it.
  return MHD_create_response_from_buffer(reply.body.size(), reply.body.data(),
                                         MHD_RESPMEM_MUST_COPY);
}

MHD_Result answer(MHD_Connection* connection, Reply reply) {
  MHD_Response* response = makeResponse(reply);
  // MHD_NO makes the library close the connection.
  if (!response) return MHD_NO;
  if (!reply.contentType.empty()) {
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
  }
  if (!reply.cacheControl.empty()) {
    MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, reply.cacheControl.c_str());
  }
  for (const auto& [name, value] : reply.headers) {
    MHD_add_response_header(response, name.c_str(), value.c_str());
  }
  MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
  // Queueing took its own reference; this gives up ours, and the response is freed once it has
  // been sent.
  MHD_destroy_response(response);
  return queued;
}

Reply plain(int status, const char* body) {
  Reply reply;
  reply.status = status;
  reply.contentType = "text/plain; charset=utf-8";
  reply.body = body;
  return reply;
}

MHD_Result onRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                     const char*, const char*, size_t* uploadSize, void** state) {
  auto* server = static_cast<HttpServer*>(cls);
  auto* request = static_cast<RequestState*>(*state);
  if (!request) return MHD_NO;
  // HEAD goes through the handler just as GET does; the library leaves the body out when sending.
  bool head = std::strcmp(method, MHD_HTTP_METHOD_HEAD) == 0;
  if (!request->started) {
    request->started = true;
    // Refused before any body is read.
    if (!head && std::strcmp(method, MHD_HTTP_METHOD_GET) != 0) {
      Reply refused = plain(Reply::kMethodNotAllowed, "only GET and HEAD\n");
      refused.headers.emplace_back("Allow", "GET, HEAD");
      return answer(connection, std::move(refused));
    }
    std::string length = header(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
    // The length test comes first so that atol sees nine characters at most, which fit a long on
    // any platform.
    if (!length.empty() && (length.size() > 9 || std::atol(length.c_str()) > server->limits().bodyBytes)) {
      return answer(connection, plain(Reply::kTooLarge, "request body too large\n"));
    }
    return MHD_YES;
  }
  if (*uploadSize != 0) {
    // The bytes are counted and dropped; setting the size to 0 tells the library that they were
    // consumed. With a limit of 4096, exactly 4096 bytes still pass.
    request->bodyBytes += *uploadSize;
    *uploadSize = 0;
    if (request->bodyBytes > static_cast<size_t>(server->limits().bodyBytes)) {
      return answer(connection, plain(Reply::kTooLarge, "request body too large\n"));
    }
    return MHD_YES;
  }
  HttpRequest in;
  in.method = head ? "HEAD" : "GET";
  in.path = url;
  in.nulInPath = request->nulInPath;
  MHD_get_connection_values_n(connection, MHD_GET_ARGUMENT_KIND, addParam, &in.params);
  in.peer = peerAddress(connection);
  in.acceptLanguage = header(connection, MHD_HTTP_HEADER_ACCEPT_LANGUAGE);
  in.forwardedFor = header(connection, "X-Forwarded-For");
  in.ifNoneMatch = header(connection, MHD_HTTP_HEADER_IF_NONE_MATCH);
  return answer(connection, server->handler()(in));
}

// Called however the request ended, so the state is freed even when no answer went out.
void onCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
  delete static_cast<RequestState*>(*state);
  *state = nullptr;
}

// Our own socket: no SO_REUSEPORT (a second server on a port in use would
// quietly take half its requests), a full backlog, and port 0 allowed.
int listenOn(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // With a null host, AI_PASSIVE yields the wildcard address, so an empty host listens on all
  // interfaces.
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  if (getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0) {
    return -1;
  }
  int fd = -1;
  // Takes the first address that can be both bound and listened on; a failure sets fd back to -1,
  // which keeps the loop going.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (fd < 0) continue;
    int yes = 1;
    // Lets a restarted server bind its port while old connections linger in TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || listen(fd, SOMAXCONN) != 0) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  return fd;
}

// Asks the socket itself, since with port 0 the system picks the number.
int boundPort(int fd) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
  if (address.ss_family == AF_INET) {
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
  }
  return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
}

}  // namespace

HttpServer::HttpServer(HttpHandler handler, HttpLimits limits)
    : handler_(std::move(handler)), limits_(limits) {}

HttpServer::~HttpServer() {
  stop();
  // stop acts just once, so a daemon started by a bind after it is closed here.
  if (MHD_Daemon* daemon = daemon_.exchange(nullptr)) MHD_stop_daemon(daemon);
}

int HttpServer::bind(const std::string& host, int port) {
  if (daemon_) return -1;
  int fd = listenOn(host, port);
  if (fd < 0) return -1;
  int bound = boundPort(fd);
  unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_TURBO | MHD_USE_ITC;
  // The port argument is 0 because the daemon uses the socket passed as MHD_OPTION_LISTEN_SOCKET.
  MHD_Daemon* daemon = MHD_start_daemon(
      flags, 0, nullptr, nullptr, onRequest, this, MHD_OPTION_LISTEN_SOCKET, fd,
      MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(limits_.threads < 1 ? 1 : limits_.threads),
      MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(limits_.maxConnections),
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(limits_.perAddressConnections),
      MHD_OPTION_CONNECTION_TIMEOUT, static_cast<unsigned>(limits_.idleSeconds),
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(limits_.headerBytes),
      MHD_OPTION_URI_LOG_CALLBACK, onUri, nullptr, MHD_OPTION_NOTIFY_COMPLETED, onCompleted,
      nullptr, MHD_OPTION_END);
  if (!daemon) {
    close(fd);
    return -1;
  }
  daemon_ = daemon;
  return bound;
}

bool HttpServer::run() {
  if (!daemon_) return false;
  std::unique_lock<std::mutex> lock(mutex_);
  // The condition is tested before waiting, so a stop that came before run returns at once, and
  // stray wake-ups are ignored.
  stopped_.wait(lock, [this] { return stopping_; });
  return true;
}

void HttpServer::stop() {
  {
    // The flag changes under the mutex so that run cannot miss it between its test and its wait.
    // The lock is dropped before the daemon's threads are joined.
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  stopped_.notify_all();
  // Closing joins the event threads, so the daemon stays readable by a
  // request that asks for the connection count meanwhile.
  if (MHD_Daemon* daemon = daemon_.load()) {
    MHD_stop_daemon(daemon);
    daemon_ = nullptr;
  }
}

unsigned HttpServer::openConnections() const {
  MHD_Daemon* daemon = daemon_.load();
  // No daemon before bind or after stop: the count is 0.
  if (!daemon) return 0;
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_CURRENT_CONNECTIONS);
  return info ? info->num_connections : 0;
}

}  // namespace kserver
