#include "app/serve/preview_server.h"

#include <httplib.h>

#include <chrono>
#include <exception>
#include <string>

#include "app/serve/json_body.h"
#include "app/serve/request_guard.h"

namespace ferrule_host {

namespace {

constexpr const char* kLoopback = "127.0.0.1";

PreviewRequest ReadRequest(const httplib::Request& request) {
  return {request.method,
          request.path,
          request.get_header_value("Host"),
          request.get_header_value("Origin"),
          request.get_header_value(kTokenHeader),
          request.body};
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

}  // namespace

PreviewServer::PreviewServer() : server_(std::make_unique<httplib::Server>()) {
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
    return port_ > 0;
  }
  if (!server_->bind_to_port(kLoopback, port)) return false;
  port_ = port;
  return true;
}

bool PreviewServer::Serve(PreviewApi& api) {
  if (port_ <= 0) return false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::kIdle) return state_ == State::kDone;
    state_ = State::kServing;
  }
  const auto handle = [&api](const httplib::Request& request, httplib::Response& response) {
    WriteReply(api.Handle(ReadRequest(request)), response);
  };
  const char* anyPath = ".*";
  server_->Get(anyPath, handle);
  server_->Post(anyPath, handle);
  server_->Put(anyPath, handle);
  server_->Patch(anyPath, handle);
  server_->Delete(anyPath, handle);
  server_->Options(anyPath, handle);
  server_->set_default_headers(SafetyHeaders());
  server_->set_payload_max_length(kLargestRequestBody);
  // A body over the cap is refused by the library before any handler runs: it gets the
  // API's error reply instead of an empty one.
  const httplib::Server::HandlerWithResponse tooLarge = [](const httplib::Request&,
                                                           httplib::Response& response) {
    if (response.status != 413 || !response.body.empty()) {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    const JsonBodyError error = BodyTooLargeError();
    WriteReply(ErrorReply(error.status, error.message), response);
    return httplib::Server::HandlerResponse::Handled;
  };
  server_->set_error_handler(tooLarge);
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
