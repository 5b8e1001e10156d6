#include "serve/preview_server.h"

#include <httplib.h>
#include <strings.h>

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "serve/body_gate.h"
#include "serve/connection_pool.h"
#include "serve/json_body.h"
#include "serve/request_guard.h"
#include "serve/request_head.h"
#include "serve/request_stream.h"

namespace ferrule_host {

namespace {

using namespace std::chrono_literals;

constexpr const char* kLoopback = "127.0.0.1";
// The page sends a few small requests at a time: a slow client is cut off early, and a
// hundred of them leave room for the page.
constexpr ConnectionLimits kConnectionLimits = {5s, 2s, 5s};
constexpr size_t kMostConnections = 128;
// Requests with a body read and handled at once (body_gate.h), and the longest wait for a
// place: the page sends one at a time, and the wait leaves most of the request's deadline
// to read the body in.
constexpr size_t kMostBodiesAtOnce = 2;
constexpr std::chrono::milliseconds kLongestBodyWait = 2s;

PreviewRequest ReadRequest(const httplib::Request& request, std::string body) {
  return {request.method,
          request.path,
          request.get_header_value("Host"),
          request.get_header_value("Origin"),
          request.get_header_value(kTokenHeader),
          std::move(body)};
}

void WriteReply(const PreviewReply& reply, httplib::Response& response) {
  response.status = reply.status;
  response.set_content(reply.body, reply.contentType.c_str());
}

// Headers of every answer: nothing is cached, framed or sniffed, and the page loads its
// own files only.
httplib::Headers SafetyHeaders() {
  return {{"Cache-Control", "no-store"},
          {"X-Content-Type-Options", "nosniff"},
          {"X-Frame-Options", "DENY"},
          {"Referrer-Policy", "no-referrer"},
          {"Content-Security-Policy",
           "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'; "
           "form-action 'none'; base-uri 'none'"}};
}

// The reason phrase of the statuses the server answers before the library reads a request.
const char* ReasonOf(int status) {
  return status == 431 ? "Request Header Fields Too Large" : "Bad Request";
}

// `reply` as a whole HTTP response that closes the connection, with the safety headers.
std::string ReplyText(const PreviewReply& reply) {
  std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonOf(reply.status) +
                     "\r\nContent-Type: " + reply.contentType +
                     "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                     "\r\nConnection: close\r\n";
  for (const auto& [name, value] : SafetyHeaders()) text += name + ": " + value + "\r\n";
  return text + "\r\n" + reply.body;
}

bool WriteWhole(httplib::Stream& stream, const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    const ssize_t sent = stream.write(text.data() + at, text.size() - at);
    if (sent <= 0) return false;
    at += static_cast<size_t>(sent);
  }
  return true;
}

// True for the methods whose bodies the server reads.
bool CarriesBody(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// The refusal of a request that its headers alone condemn, before any body is read: a second
// Host or Origin header (which one would count is unclear), a body of no stated length (it
// would be read until the client closes), a declared body over the cap, or a multipart body,
// which the API never takes.
std::optional<PreviewReply> RefusalByHeaders(const httplib::Request& request) {
  for (const char* name : {"Host", "Origin"}) {
    if (request.get_header_value_count(name) > 1) {
      return ErrorReply(400, std::string("refused: more than one ") + name + " header");
    }
  }
  if (CarriesBody(request.method) && !request.has_header("Content-Length") &&
      strcasecmp(request.get_header_value("Transfer-Encoding").c_str(), "chunked") != 0) {
    return ErrorReply(
        411, "refused: a " + request.method + " needs a Content-Length header or a chunked body");
  }
  if (request.get_header_value<uint64_t>("Content-Length") > kLargestRequestBody) {
    const JsonBodyError error = BodyTooLargeError();
    return ErrorReply(error.status, error.message);
  }
  if (request.is_multipart_form_data()) {
    return ErrorReply(415, "refused: the API takes JSON bodies, not multipart forms");
  }
  return std::nullopt;
}

// Reads the body through `reader`, stopping as soon as it passes the cap, whatever its
// transfer or content encoding. Otherwise the reply to why it cannot be had.
std::optional<PreviewReply> ReadCappedBody(const httplib::ContentReader& reader,
                                           std::string* body) {
  bool tooLarge = false;
  const bool read = reader([&](const char* data, size_t size) {
    tooLarge = size > kLargestRequestBody - body->size();
    if (!tooLarge) body->append(data, size);
    return !tooLarge;
  });
  if (read) return std::nullopt;
  if (!tooLarge) return ErrorReply(400, "the body could not be read");
  const JsonBodyError error = BodyTooLargeError();
  return ErrorReply(error.status, error.message);
}

}  // namespace

// An httplib::Server whose connections each carry one request (its answer says "Connection:
// close"), read through a RequestStream within kConnectionLimits, at most kMostConnections
// at once.
class BoundedServer final : public httplib::Server {
 public:
  // `stopping` must outlive the server.
  explicit BoundedServer(const std::atomic<bool>& stopping) : stopping_(stopping) {
    new_task_queue = [&stopping] { return new ConnectionPool(kMostConnections, stopping); };
  }

  // Once bound: room in the listening socket's backlog for a burst of connections, and for
  // those that wait while the pool is full. The library listens with a backlog of 5, past
  // which a client's connection is dropped and tried again only a second or more later.
  void WidenBacklog() { ::listen(svr_sock_, static_cast<int>(kMostConnections)); }

 private:
  bool process_and_close_socket(socket_t socket) override {
    RequestStream stream(socket, kConnectionLimits, stopping_);
    RequestHeadCheck head;
    RequestHeadCheck::State state;
    while ((state = head.Take(stream.Received())) == RequestHeadCheck::State::kReading &&
           stream.Receive() > 0) {
    }
    bool answered = false;
    if (state == RequestHeadCheck::State::kRefused) {
      answered = WriteWhole(stream, ReplyText(ErrorReply(head.RefusalStatus(), head.Refusal())));
    } else if (state == RequestHeadCheck::State::kComplete) {
      bool closed = false;
      answered = process_request(stream, true, closed, nullptr);
    }
    stream.Linger();
    return answered;
  }

  const std::atomic<bool>& stopping_;
};

PreviewServer::PreviewServer() : server_(std::make_unique<BoundedServer>(stopping_)) {
  // SO_REUSEADDR only: a restarted preview gets its port back at once. The library's default
  // adds SO_REUSEPORT, with which a second preview would share the port and take half of
  // the first one's connections.
  server_->set_socket_options([](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
}

PreviewServer::~PreviewServer() = default;

bool PreviewServer::Bind(int port) {
  if (port == 0) {
    port_ = server_->bind_to_any_port(kLoopback);
  } else if (server_->bind_to_port(kLoopback, port)) {
    port_ = port;
  }
  if (port_ > 0) server_->WidenBacklog();
  return port_ > 0;
}

bool PreviewServer::Serve(PreviewApi& api) {
  if (port_ <= 0) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::kIdle) return state_ == State::kDone;
    state_ = State::kServing;
  }
  // GET and OPTIONS bodies are never read; those of the other methods through the cap.
  const httplib::Server::Handler handle = [&api](const httplib::Request& request,
                                                 httplib::Response& response) {
    WriteReply(api.Handle(ReadRequest(request, "")), response);
  };
  BodyGate gate(kMostBodiesAtOnce, kLongestBodyWait, stopping_);
  const httplib::Server::HandlerWithContentReader handleWithBody =
      [&api, &gate](const httplib::Request& request, httplib::Response& response,
                    const httplib::ContentReader& reader) {
        const BodyGate::Place place(gate);
        if (place.Result() != BodyGate::Outcome::kTaken) {
          WriteReply(ErrorReply(503, place.Result() == BodyGate::Outcome::kBusy
                                         ? "the server is busy with other requests: try again"
                                         : "the server is stopping"),
                     response);
          return;
        }
        std::string body;
        const std::optional<PreviewReply> unread = ReadCappedBody(reader, &body);
        WriteReply(unread ? *unread : api.Handle(ReadRequest(request, std::move(body))), response);
      };
  const char* anyPath = ".*";
  server_->Get(anyPath, handle);
  server_->Options(anyPath, handle);
  server_->Post(anyPath, handleWithBody);
  server_->Put(anyPath, handleWithBody);
  server_->Patch(anyPath, handleWithBody);
  server_->Delete(anyPath, handleWithBody);
  // Whoever may not use the API is refused before a body of theirs is read.
  server_->set_pre_routing_handler(
      [&api](const httplib::Request& request, httplib::Response& response) {
        std::optional<PreviewReply> refusal = RefusalByHeaders(request);
        if (!refusal) refusal = api.RefusalByGuard(ReadRequest(request, ""));
        if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
        WriteReply(*refusal, response);
        return httplib::Server::HandlerResponse::Handled;
      });
  server_->set_default_headers(SafetyHeaders());
  server_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        std::string message = "internal error";
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          message += std::string(": ") + e.what();
        } catch (...) {
        }
        WriteReply({500, "text/plain; charset=utf-8", message + "\n"}, response);
      });
  const bool served = server_->listen_after_bind();
  std::lock_guard<std::mutex> lock(mutex_);
  state_ = State::kDone;
  done_.notify_all();
  return served;
}

void PreviewServer::Stop() {
  // Every connection's waits end at once; so does the wait for room for one more.
  stopping_ = true;
  std::unique_lock<std::mutex> lock(mutex_);
  if (state_ == State::kIdle) state_ = State::kDone;
  // A stop that comes before the server listens is lost: wait for it to listen first.
  bool stopped = false;
  while (state_ != State::kDone) {
    if (!stopped && server_->is_running()) {
      server_->stop();
      stopped = true;
    }
    done_.wait_for(lock, std::chrono::milliseconds(10));
  }
}

}  // namespace ferrule_host
