#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/loopback_http.h"

namespace test {

// A loopback server whose answers a test sets per path: a body, how many requests
// fail first and with which status, and how long an answer is held back. POSTed forms are kept
// with their parts in the order they arrived.
class RemoteServer : public LoopbackHttp {
 public:
  struct Answer {
    std::string body;
    std::string type = "text/plain";
    int failFirst = 0;  // requests answered with failStatus before the body is served
    int failStatus = 500;
    int status = 200;  // of the requests after the failures
    double holdSeconds = 0;
    std::string location;  // sent as the Location header when set
  };
  struct Part {
    std::string name, content;
  };

  RemoteServer() {
    server_.Get(".*", [this](const httplib::Request& q, httplib::Response& r) { Respond(q, r); });
    server_.Post(".*", [this](const httplib::Request& q, httplib::Response& r, const httplib::ContentReader& read) {
      std::vector<Part> parts;
      read(
          [&](const httplib::MultipartFormData& p) {
            parts.push_back({p.name, {}});
            return true;
          },
          [&](const char* data, std::size_t n) {
            parts.back().content.append(data, n);
            return true;
          });
      {
        std::lock_guard<std::mutex> lock(mutex_);
        forms_[q.path] = parts;
      }
      Respond(q, r);
    });
    Listen();
  }
  ~RemoteServer() { Stop(); }

  // An address where nothing listens: the connection is refused.
  static std::string RefusedUrl() { return "http://127.0.0.1:1/nothing"; }

  void Serve(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[path] = std::move(answer);
  }
  int Hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return hits_[path];
  }
  std::vector<Part> Form(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return forms_[path];
  }

 private:
  void Respond(const httplib::Request& q, httplib::Response& r) {
    Answer a;
    int hit = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      hit = ++hits_[q.path];
      const auto it = answers_.find(q.path);
      if (it == answers_.end()) {
        r.status = 404;
        return;
      }
      a = it->second;
    }
    Hold(a.holdSeconds);
    if (hit <= a.failFirst) {
      r.status = a.failStatus;
      return;
    }
    r.status = a.status;
    r.set_content(a.body, a.type);
    if (!a.location.empty()) r.set_header("Location", a.location);
  }

  std::mutex mutex_;
  std::map<std::string, Answer> answers_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::vector<Part>> forms_;
};

}  // namespace test
