// Each network fault on its own, with the engine's frames running while the request is in flight:
// every fault ends in its own clear result and no frame waits on the network.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/platform/web_requests.h"
#include "tests/engine/platform/loopback_server.h"
#include "tests/engine/platform/temp_dir.h"
#include "tests/support/step_cost.h"

namespace {

using engine::platform::WebLimits;
using engine::platform::WebRequests;
using engine::platform::WebResult;
using engine::platform::WebStatus;
using Clock = std::chrono::steady_clock;

// Far above what a frame's network work costs, far below any network wait.
constexpr double kFrameBoundMs = 20.0;

using test::MsSince;

// An https server on 127.0.0.1 whose certificate, made now, nobody vouches for.
class SelfSignedServer {
 public:
  SelfSignedServer() {
    const std::string cert = dir_.File("cert.pem"), key = dir_.File("key.pem");
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout '" +
                             key + "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return;
    server_ = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    if (!server_->is_valid()) return;
    server_->Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 200 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~SelfSignedServer() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
  }
  bool running() const { return server_ && server_->is_running(); }
  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  test::TempDir dir_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = -1;
};

struct Fault {
  const char* name;
  std::string url;
  bool picture;
  WebStatus status;
  // Measure a second request through the same service too: the first TLS connection of a run is
  // the one that could wait for the trust store.
  bool second = false;
};

// One request alone in an engine stepped every 3 ms of wall time, as a game's frames would be; the
// worst frame while it was in flight: its wall time, its CPU time, and the time it spent waiting.
struct InFlight {
  WebResult result;
  bool done = false;
  int frames = 0;
  test::WorstStep worst;
  double seconds = 0;
};

void Request(WebRequests& web, engine::HeadlessRunner& runner, const Fault& f, InFlight& out);

InFlight RunAlone(const Fault& f) {
  WebLimits limits;
  limits.connectTimeoutMs = 2000;
  limits.totalTimeoutMs = 4000;
  limits.lowSpeedBytesPerSecond = 100;
  limits.lowSpeedSeconds = 1;
  limits.maxBodyBytes = 1024 * 1024;
  engine::Engine engine;
  engine::HeadlessRunner runner(engine);
  auto& web = engine.AddSystem<WebRequests>(limits);
  InFlight out;
  for (int round = 0; round < (f.second ? 2 : 1); ++round) {
    if (round == 1) {
      std::printf("[ web fault ] %-24s first connection: longest frame %.2f ms, waited %.2f ms\n", f.name,
                  out.worst.wallMs, out.worst.blockedMs);
      EXPECT_LT(out.worst.blockedMs, kFrameBoundMs) << "the first connection";
      out = InFlight();
    }
    Request(web, runner, f, out);
  }
  return out;
}

void Request(WebRequests& web, engine::HeadlessRunner& runner, const Fault& f, InFlight& out) {
  const auto start = Clock::now();
  auto done = [&](const WebResult& r) {
    out.done = true;
    out.result = r;
  };
  if (f.picture)
    web.GetPicture(f.url, done);
  else
    web.GetText(f.url, done);
  while (!out.done && MsSince(start) < 8000) {
    out.worst.Add(test::MeasureStep([&] { runner.Step(); }));
    ++out.frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  out.seconds = MsSince(start) / 1000.0;
}

TEST(WebFaults, EachFaultEndsClearlyWhileEveryFrameStaysShort) {
  test::LoopbackServer server;
  SelfSignedServer tls;
  ASSERT_TRUE(server.running());
  ASSERT_TRUE(tls.running()) << "no https server (is the openssl command installed?)";
  const Fault faults[] = {
      {"refused", "http://127.0.0.1:" + std::to_string(test::RefusingPort()) + "/", false, WebStatus::ConnectionError},
      {"silent server", server.Url("/silent"), false, WebStatus::Timeout},
      {"trickle of 4 bytes/s", server.Url("/trickle-slow"), false, WebStatus::Timeout},
      {"over-size body", server.Url("/big-chunked"), false, WebStatus::TooLarge},
      {"self-signed certificate", tls.Url("/text"), false, WebStatus::ConnectionError, true},
      {"garbage for a picture", server.Url("/not-a-picture"), true, WebStatus::BadContent},
      {"half a body", server.Url("/truncated"), false, WebStatus::ConnectionError},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    const InFlight run = RunAlone(f);
    std::printf("[ web fault ] %-24s %-15s after %.2f s, %4d frames, longest %.2f ms, busiest %.2f ms of CPU, "
                "waited %.2f ms\n",
                f.name, WebStatusName(run.result.status), run.seconds, run.frames, run.worst.wallMs, run.worst.cpuMs,
                run.worst.blockedMs);
    ASSERT_TRUE(run.done);
    EXPECT_EQ(run.result.status, f.status) << run.result.message;
    EXPECT_FALSE(run.result.message.empty());
    EXPECT_TRUE(run.result.body.empty());
    EXPECT_TRUE(run.result.picture.rgba.empty());
    // Wall time is not bounded: a loaded machine stretches it without the frame waiting on anything.
    EXPECT_LT(run.worst.blockedMs, kFrameBoundMs);
    EXPECT_LT(run.worst.cpuMs, kFrameBoundMs);
  }
}

}  // namespace
