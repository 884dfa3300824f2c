// The device server's routes.
#include "tools/device/device_server.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <string>

#include "platform/device.h"
#include "platform/operator.h"
#include "platform/window_dump.h"
#include "support/utf_codec.h"
#include "tools/device/bounded_http_server.h"
#include "tools/device/device_page.h"
#include "tools/device/dictionary_catalogue.h"
#include "tools/device/form_body.h"
#include "tools/device/frame_watch.h"
#include "tools/device/key_names.h"
#include "tools/device/notes_app.h"

namespace verbalyn::tools {
namespace {

// How long a request for the next frame waits for the screen to change.
constexpr auto kFramePatience = std::chrono::seconds(10);
// What one /type request may type.
constexpr std::size_t kLongestTyping = 1024;
// The largest body a request may have.
constexpr std::size_t kLargestBody = 64 * 1024;
// The threads that serve connections, and how many of them may wait for a frame: the rest are
// left for the keys, and for clients that send their requests slowly, each until its deadline.
constexpr int kWorkers = 96;
constexpr int kMostWaitingPolls = 32;

void Refuse(httplib::Response& response, const std::string& why) {
  response.status = 400;
  response.set_content(why + "\n", "text/plain; charset=utf-8");
}

// Why the request's framing is in doubt, or empty when it is not: a request with two Host headers
// could be judged by one and served by another, and a body whose length is not plainly given
// would be read until the client gives up.
std::string FramingDoubt(const httplib::Request& request) {
  if (request.get_header_value_count("Host") != 1)
    return "a request names one host";
  if (request.has_header("Transfer-Encoding"))
    return "a body must come with its Content-Length";
  if (!request.has_header("Content-Length"))
    return request.method == "POST" ? "a post must give its Content-Length" : "";
  const std::string length = request.get_header_value("Content-Length");
  if (request.get_header_value_count("Content-Length") != 1 || length.empty() || length.size() > 6 ||
      length.find_first_not_of("0123456789") != std::string::npos)
    return "the Content-Length must be one number";
  if (std::stoul(length) > kLargestBody)
    return "a body is at most " + std::to_string(kLargestBody) + " bytes";
  return "";
}

// Whether `host` (a Host header, or an Origin's host part) is this server's own address.
bool IsOwnHost(const std::string& host, int port) {
  const std::string suffix = ":" + std::to_string(port);
  return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
}

// Only the server's own page may ask: the Host header names 127.0.0.1 or localhost at the
// server's port, and a post that tells its origin comes from there too.
bool IsFromOwnPage(const httplib::Request& request, int port) {
  if (!IsOwnHost(request.get_header_value("Host"), port))
    return false;
  if (request.method != "POST" || !request.has_header("Origin"))
    return true;
  const std::string origin = request.get_header_value("Origin");
  const std::string scheme = "http://";
  return origin.rfind(scheme, 0) == 0 && IsOwnHost(origin.substr(scheme.size()), port);
}

// The fields of a posted form; false (with the answer given) when the body is not one.
[[nodiscard]] bool FormOf(const httplib::Request& request, httplib::Response& response, FormFields& fields) {
  const std::string type = request.get_header_value("Content-Type");
  if (type.rfind("application/x-www-form-urlencoded", 0) != 0) {
    Refuse(response, "the body must be a form (application/x-www-form-urlencoded)");
    return false;
  }
  if (!ParseFormBody(request.body, fields)) {
    Refuse(response, "the form cannot be read");
    return false;
  }
  return true;
}

void PostKey(const httplib::Request& request, httplib::Response& response) {
  FormFields fields;
  if (!FormOf(request, response, fields))
    return;
  const auto key = fields.find("key");
  const auto action = fields.find("action");
  if (key == fields.end() || fields.size() != (action == fields.end() ? 1u : 2u)) {
    Refuse(response, "a key takes the fields key and action");
    return;
  }
  const std::string name = *support::Utf16ToUtf8(key->second, support::Malformed::KeepSurrogates);
  const auto code = KeyCodeOf(name);
  if (!code) {
    Refuse(response, "no key is named '" + name + "'");
    return;
  }
  const std::u16string what = action == fields.end() ? u"press" : action->second;
  if (what == u"down") {
    device::HoldKey(*code);
  } else if (what == u"up") {
    device::ReleaseKey(*code);
  } else if (what == u"press") {
    device::PressKey(*code);
  } else {
    Refuse(response, "the action is down, up or press");
    return;
  }
  response.status = 204;
}

void PostType(const httplib::Request& request, httplib::Response& response) {
  FormFields fields;
  if (!FormOf(request, response, fields))
    return;
  const auto text = fields.find("text");
  if (text == fields.end() || fields.size() != 1 || text->second.empty() ||
      text->second.size() > kLongestTyping) {
    Refuse(response,
           "typing takes one field, text, of 1 to " + std::to_string(kLongestTyping) + " characters");
    return;
  }
  device::TypeText(text->second);
  response.status = 204;
}

} // namespace

DeviceServer::DeviceServer(NotesApplication& notes, FrameWatch& frames, const DictionaryCatalogue& catalogue)
    : notes_(notes), frames_(frames), catalogue_(catalogue),
      server_(std::make_unique<BoundedHttpServer>(kWorkers, ConnectionLimits{})) {
  server_->set_payload_max_length(kLargestBody);
  Route();
}

DeviceServer::~DeviceServer() { Stop(); }

int DeviceServer::Bind(int port) {
  port_ = server_->BindLoopback(port);
  return port_;
}

void DeviceServer::Start() {
  thread_ = std::thread([this] { server_->listen_after_bind(); });
}

void DeviceServer::Stop() {
  if (!thread_.joinable())
    return;
  // The requests that wait for the next frame are let go first: the server ends once its
  // requests have been answered.
  frames_.Stop();
  server_->stop();
  thread_.join();
}

void DeviceServer::Route() {
  httplib::Server& server = *server_;
  server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    // Checked before any body is read; the body of a refused request is left unread, so its
    // connection ends with the answer.
    const std::string doubt = FramingDoubt(request);
    if (!doubt.empty()) {
      Refuse(response, doubt);
      response.set_header("Connection", "close");
      BoundedHttpServer::CloseAfterAnswer();
      return httplib::Server::HandlerResponse::Handled;
    }
    if (IsFromOwnPage(request, port_))
      return httplib::Server::HandlerResponse::Unhandled;
    response.status = 403;
    response.set_header("Connection", "close");
    BoundedHttpServer::CloseAfterAnswer();
    response.set_content("only the phone's own page, at 127.0.0.1, may ask\n", "text/plain; charset=utf-8");
    return httplib::Server::HandlerResponse::Handled;
  });
  server.Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(DevicePage()), "text/html; charset=utf-8");
  });

  server.Get("/frame", [this](const httplib::Request& request, httplib::Response& response) {
    Frame frame;
    if (request.has_param("after")) {
      const std::string after = request.get_param_value("after");
      std::uint64_t seen = 0;
      const auto [end, error] = std::from_chars(after.data(), after.data() + after.size(), seen);
      if (after.empty() || error != std::errc() || end != after.data() + after.size()) {
        Refuse(response, "after takes a frame number");
        return;
      }
      // A worker per waiting request, up to the bound; the page asks again after a 503.
      if (++waitingPolls_ > kMostWaitingPolls) {
        --waitingPolls_;
        response.status = 503;
        response.set_header("Retry-After", "1");
        return;
      }
      frame = frames_.After(seen, kFramePatience);
      --waitingPolls_;
      if (frame.number == seen) {
        response.status = 204;
        response.set_header("X-Frame", std::to_string(frame.number));
        return;
      }
    } else {
      frames_.Look();
      frame = frames_.Latest();
    }
    const std::vector<std::uint8_t> rgba = RgbaOf(frame.pixels);
    response.set_header("X-Frame", std::to_string(frame.number));
    response.set_header("Cache-Control", "no-store");
    response.set_content(std::string(rgba.begin(), rgba.end()), "application/octet-stream");
  });

  server.Post("/key", [](const httplib::Request& request, httplib::Response& response) {
    PostKey(request, response);
  });
  server.Post("/type", [](const httplib::Request& request, httplib::Response& response) {
    PostType(request, response);
  });

  server.Get("/text", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(*support::Utf16ToUtf8(notes_.Text(), support::Malformed::KeepSurrogates),
                         "text/plain; charset=utf-8");
  });
  server.Get("/windows", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(device::DumpWindowTree(), "text/plain; charset=utf-8");
  });

  server.Get("/install/verbalyn/dictionaries.txt",
             [this](const httplib::Request&, httplib::Response& response) {
               response.set_content(catalogue_.Text(), "text/plain");
             });
  server.Get(R"(/install/verbalyn/([^/]+))",
             [this](const httplib::Request& request, httplib::Response& response) {
               const OfferedDictionary* dictionary = catalogue_.Find(request.matches[1].str());
               const auto bytes = dictionary != nullptr ? ReadWholeFile(dictionary->path) : std::nullopt;
               if (!bytes) {
                 response.status = 404;
                 return;
               }
               response.set_content(*bytes, "application/octet-stream");
             });
}

} // namespace verbalyn::tools
