/*
 * Serves canned HTTP answers on the loopback interface and records what clients sent. The
 * constructor registers the routes and then listens; the destructor stops the server. Every
 * request is counted before routing, and the form routes also store the parts they read. Handlers
 * run on the server's threads while a test reads through Hits and LastForm, so counts and form
 * share one mutex.
 */
#pragma once
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/image_codec.h"
#include "tests/engine/platform/picture_fixtures.h"
#include "tests/support/loopback_http.h"

namespace test {

// A port on 127.0.0.1 with nobody listening: bound, never listened on, closed.
inline int RefusingPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind lets the system choose a free one; getsockname then writes
  // the chosen port back here.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}


// The answers the web-request tests need: good bodies, errors, over-size bodies, stalls and trickles.
class LoopbackServer : public LoopbackHttp {
 public:
  // Sent with its length by /big and without one by /big-chunked, so a client can learn the size
  // of the second only by counting.
  static constexpr std::size_t kBigBody = 2u * 1024 * 1024;
  // Public for tests to compare with what they decode, and const, so handlers read the pictures
  // without the lock.
  const engine::platform::Picture png = Gradient(30, 20);
  const engine::platform::Picture jpeg = Gradient(40, 10);

  LoopbackServer() {
    // Routes come first, so no request can arrive before its handler exists.
    Routes();
    Listen();
  }
  // Stops here and not in the base destructor, which runs only after the counts, form and pictures
  // that handlers reach through this are gone.
  ~LoopbackServer() { Stop(); }

  // 900 KB that no shuffle of its blocks reproduces: each 8-byte block holds its own offset.
  static std::string LargeBody() {
    std::string s;
    for (std::size_t i = 0; s.size() < 900 * 1024; ++i) {
      // Eight hex digits and the terminator, which append leaves out: block 1 is "00000008", and
      // the last of the 115200 is "000e0ff8".
      char block[9];
      std::snprintf(block, sizeof block, "%08zx", i * 8);
      s.append(block, 8);
    }
    return s;
  }

  // By path ("/text"), or by method and path ("POST /form").
  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A path never asked for gives 0, and the lookup adds an entry for it.
    return hits_[path];
  }
  struct Form {
    std::vector<httplib::MultipartFormData> parts;  // in the order they arrived
    std::string contentType;
  };
  Form LastForm() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock, so a later post cannot change what the caller holds; it
    // is empty before the first form.
    return form_;
  }

 private:
  void Count(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex_);
    // One POST to /form raises both "/form" and "POST /form".
    ++hits_[req.path];
    ++hits_[req.method + " " + req.path];
  }
  void Routes() {
    using httplib::DataSink;
    using httplib::Request;
    using httplib::Response;
    // Runs ahead of route matching, so unknown paths and each redirect hop count too; Unhandled
    // passes the request on to its route.
    server_.set_pre_routing_handler([this](const Request& req, Response&) {
      Count(req);
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.Get("/text", [](const Request&, Response& res) { res.set_content("hello, loopback", "text/plain"); });
    server_.Get("/status/500", [](const Request&, Response& res) { res.status = 500; });
    server_.Get("/picture.png", [this](const Request&, Response& res) {
      res.set_content(AsText(engine::platform::EncodePng(png)), "image/png");
    });
    server_.Get("/photo.jpg",
                [this](const Request&, Response& res) { res.set_content(AsText(EncodeJpeg(jpeg)), "image/jpeg"); });
    // Status 200 and a picture's content type over an HTML body: only the bytes give it away.
    server_.Get("/not-a-picture",
                [](const Request&, Response& res) { res.set_content("<html><body>Sorry</body></html>", "image/png"); });
    server_.Get("/huge.png", [](const Request&, Response& res) {
      res.set_content(AsText(engine::platform::EncodePng(Gradient(5000, 2))), "image/png");
    });
    server_.Get("/large", [](const Request&, Response& res) { res.set_content(LargeBody(), "text/plain"); });
    server_.Get("/big",
                [](const Request&, Response& res) { res.set_content(std::string(kBigBody, 'b'), "text/plain"); });
    server_.Get("/big-chunked", [](const Request&, Response& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t offset, DataSink& sink) {
        // httplib calls again with the bytes sent so far until done: 32 chunks of 64 KB make up
        // kBigBody.
        if (offset >= kBigBody) {
          sink.done();
          return true;
        }
        const std::string chunk(64 * 1024, 'c');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Get("/truncated", [](const Request&, Response& res) {
      // Promises 1000 bytes and delivers 500, so the client sees a body shorter than its
      // Content-Length.
      res.set_content_provider(1000, "text/plain", [](std::size_t offset, std::size_t, DataSink& sink) {
        if (offset > 0) return false;  // drops the connection half way
        const std::string half(500, 't');
        return sink.write(half.data(), half.size());
      });
    });
    server_.Get("/silent", [this](const Request&, Response& res) {
      // The response is written only after the handler returns, so not even headers arrive during
      // the hold.
      Hold(10);
      res.set_content("late", "text/plain");
    });
    // One byte every 250 ms: far under any sensible low-speed limit.
    server_.Get("/trickle-slow", [this](const Request&, Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t offset, DataSink& sink) {
        // 40 bytes take about 10 s; a false Hold ends the body early.
        if (offset >= 40 || !Hold(0.25)) {
          sink.done();
          return true;
        }
        return sink.write("x", 1);
      });
    });
    // 2000 bytes per second for 10 s: fast enough for the low-speed limit, too long for the total one.
    server_.Get("/trickle-steady", [this](const Request&, Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t offset, DataSink& sink) {
        // 100 bytes every 0.05 s is 2000 a second, and 20000 bytes last 10 s.
        if (offset >= 20000 || !Hold(0.05)) {
          sink.done();
          return true;
        }
        const std::string chunk(100, 's');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Get("/redirect", [](const Request&, Response& res) { res.set_redirect("/text"); });
    server_.Get("/redirect-loop", [](const Request&, Response& res) { res.set_redirect("/redirect-loop"); });
    server_.Get("/redirect-file", [](const Request&, Response& res) { res.set_redirect("file:///etc/passwd"); });
    server_.Get("/redirect-ftp", [this](const Request&, Response& res) {
      // The port is read per request, since Routes runs before Listen.
      res.set_redirect("ftp://127.0.0.1:" + std::to_string(port()) + "/text");
    });
    server_.Post("/form", [this](const Request& req, Response& res, const httplib::ContentReader& read) {
      // Stored before the answer goes out, so a client that has its "thanks" finds its form in
      // LastForm.
      ReadForm(req, read);
      res.set_content("thanks", "text/plain");
    });
    // A form that moved: the status given sends the post on to /form-done, which answers a GET too,
    // as a confirmation page would.
    server_.Post(R"(/form-moved/(\d+))", [](const Request& req, Response& res) {
      // /form-moved/307 answers 307, which keeps the method and body, while 303 makes the next
      // request a GET. The "POST /form-done" and "GET /form-done" counts show which one came.
      res.status = std::stoi(req.matches[1]);
      res.set_header("Location", "/form-done");
    });
    server_.Post("/form-loop", [](const Request&, Response& res) {
      res.status = 307;
      res.set_header("Location", "/form-loop");
    });
    server_.Post("/form-done", [this](const Request& req, Response& res, const httplib::ContentReader& read) {
      ReadForm(req, read);
      res.set_content("thanks", "text/plain");
    });
    server_.Get("/form-done", [](const Request&, Response& res) { res.set_content("a page", "text/plain"); });
  }

  void ReadForm(const httplib::Request& req, const httplib::ContentReader& read) {
    Form form;
    form.contentType = req.get_header_value("Content-Type");
    read(
        [&](const httplib::MultipartFormData& part) {
          form.parts.push_back(part);
          return true;
        },
        [&](const char* data, std::size_t length) {
          // httplib announces a part before its content, which may come in several pieces, so
          // back() is the part being filled.
          form.parts.back().content.append(data, length);
          return true;
        });
    // Locked only once the body is read, so a slow upload does not hold up Hits or other requests.
    std::lock_guard<std::mutex> lock(mutex_);
    form_ = form;
  }

  // Guards hits_ and form_.
  std::mutex mutex_;
  std::map<std::string, int> hits_;
  Form form_;
};

}  // namespace test
