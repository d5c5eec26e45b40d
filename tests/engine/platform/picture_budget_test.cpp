// Pictures that are large once decoded, arriving while the engine's frames run: the per-picture bound
// refuses what a phone cannot hold before any pixel is decoded, the in-flight budget and the one
// shared decoder keep memory and threads bounded, and no frame waits on a decode or a copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "engine/platform/decode_pool.h"
#include "engine/platform/web_requests.h"
#include "tests/engine/platform/picture_fixtures.h"
#include "tests/support/loopback_http.h"
#include "tests/support/step_cost.h"

namespace {

using engine::platform::WebLimits;
using engine::platform::WebRequests;
using engine::platform::WebResult;
using engine::platform::WebStatus;
using Clock = std::chrono::steady_clock;

using test::MsSince;

// A field of /proc/self/status in its own unit (kB for sizes).
long Status(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// Starts the peak resident size afresh, so what the fixtures cost before does not count.
bool ResetPeakMemory() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

class PictureServer : public test::LoopbackHttp {
 public:
  // The largest picture the phone budget allows, at 16 bits per sample: 32 MB of samples, 16 MB decoded.
  const std::string deep = test::StripedPng(2048, 2048, 16);
  // Four times the pixels the budget allows.
  const std::string huge = test::StripedPng(4096, 4096, 8);
  const std::string small = test::StripedPng(64, 48, 8);

  PictureServer() {
    Serve("/deep.png", deep);
    Serve("/huge.png", huge);
    Serve("/small.png", small);
    Listen();
  }
  ~PictureServer() { Stop(); }

 private:
  void Serve(const std::string& path, const std::string& body) {
    server_.Get(path, [&body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "image/png"); });
  }
};

// What a stream of frames saw while pictures were in flight.
struct Frames {
  int count = 0;
  test::WorstStep worst;
  long peakRssKb = 0, peakThreads = 0;
  std::size_t peakBudgetBytes = 0;
};

class PictureBudget : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.running()); }

  WebRequests& Start(int decodeThreads = 1) {
    WebLimits l;
    l.connectTimeoutMs = 10000;  // the test server's listen queue is short: some connect on a SYN retry
    l.totalTimeoutMs = 60000;
    l.decodeThreads = decodeThreads;
    auto& web = engine.AddSystem<WebRequests>(l);
    baseRssKb = Status("VmRSS");
    baseThreads = Status("Threads");
    peakReset = ResetPeakMemory();
    return web;
  }

  // Steps frames about every 3 ms until `done` or 60 s, sampling memory, threads and frame costs.
  bool RunUntil(WebRequests& web, const std::function<bool()>& done) {
    const auto start = Clock::now();
    while (!done()) {
      if (MsSince(start) > 60000) return false;
      seen.worst.Add(test::MeasureStep([&] { runner.Step(); }));
      seen.peakRssKb = std::max(seen.peakRssKb, Status("VmRSS"));
      seen.peakThreads = std::max(seen.peakThreads, Status("Threads"));
      seen.peakBudgetBytes = std::max(seen.peakBudgetBytes, web.pictureBytesInFlight());
      ++seen.count;
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    if (peakReset) seen.peakRssKb = std::max(seen.peakRssKb, Status("VmHWM"));
    return true;
  }

  double GrowthMb() const { return (seen.peakRssKb - baseRssKb) / 1024.0; }

  void ExpectShortFrames() const {
#if defined(__SANITIZE_ADDRESS__)
    constexpr double kBusiestMs = 20.0;  // the sanitizers' slowdown, with every core busy
#else
    constexpr double kBusiestMs = 5.0;
#endif
    EXPECT_LT(seen.worst.cpuMs, kBusiestMs);
    // Not wall time, which a busy machine stretches: the time a frame spent waiting, as it would on
    // a decode finishing elsewhere or a lock held across a copy of the pixels.
    EXPECT_LT(seen.worst.blockedMs, 50.0);
  }

  PictureServer server;
  engine::Engine engine;
  engine::HeadlessRunner runner{engine};
  Frames seen;
  long baseRssKb = 0, baseThreads = 0;
  bool peakReset = false;
};

TEST_F(PictureBudget, APictureOverThePixelBudgetIsRefusedBeforeAnyPixelIsDecoded) {
  auto& web = Start();
  WebResult result;
  bool done = false;
  web.GetPicture(server.Url("/huge.png"), [&](WebResult r) {
    result = std::move(r);
    done = true;
  });
  ASSERT_TRUE(RunUntil(web, [&] { return done; }));
  std::printf("[ picture ] 4096 x 4096 (%zu bytes): %s in %d frames, longest %.2f ms, busiest %.2f ms, +%.1f MB\n",
              server.huge.size(), WebStatusName(result.status), seen.count, seen.worst.wallMs, seen.worst.cpuMs,
              GrowthMb());
  EXPECT_EQ(result.status, WebStatus::TooLarge);
  EXPECT_NE(result.message.find("4096 x 4096"), std::string::npos) << result.message;
  EXPECT_TRUE(result.picture.rgba.empty());
  EXPECT_LT(GrowthMb(), 32.0);  // decoding it would take 64 MB for the result alone
  ExpectShortFrames();
}

TEST_F(PictureBudget, TwentyDeepPicturesInFlightStayWithinTheBudgetOnOneDecoder) {
  auto& web = Start();
  constexpr int kPictures = 20;
  int delivered = 0, good = 0;
  std::vector<engine::platform::Picture> kept;
  for (int i = 0; i < kPictures; ++i)
    web.GetPicture(server.Url("/deep.png"), [&](WebResult r) {
      ++delivered;
      const auto& p = r.picture;
      const bool whole = r.ok() && p.width == 2048 && p.height == 2048 && p.rgba.size() == 2048u * 2048u * 4u;
      // Row 1000, channel c holds (1000 + 40 c) mod 256 in its high byte.
      if (whole && p.At(777, 1000)[0] == 1000 % 256 && p.At(777, 1000)[3] == (1000 + 120) % 256) ++good;
      kept.push_back(std::move(r.picture));  // as a texture keeps its pixels
    });
  ASSERT_TRUE(RunUntil(web, [&] { return delivered == kPictures; }));
  const double budgetMb = web.limits().maxPictureBytesInFlight / 1048576.0;
  std::printf("[ picture ] 20 x 2048 x 2048 x 16 bit (%zu bytes each): %d frames, longest %.2f ms, busiest %.2f ms, "
              "+%.1f MB resident at peak (320 MB kept, budget %.0f MB, peak use %.0f MB), threads %ld -> %ld\n",
              server.deep.size(), seen.count, seen.worst.wallMs, seen.worst.cpuMs, GrowthMb(), budgetMb,
              seen.peakBudgetBytes / 1048576.0, baseThreads, seen.peakThreads);
  EXPECT_EQ(good, kPictures);
  EXPECT_LE(seen.peakBudgetBytes, web.limits().maxPictureBytesInFlight);
  EXPECT_EQ(web.pictureBytesInFlight(), 0u);
  // The pictures kept, the budget and the bodies: far from 20 decodes at once.
  const double keptMb = kPictures * 16.0;
#if defined(__SANITIZE_ADDRESS__)
  const double allocatorMb = 256.0 + 64.0;  // freed memory the sanitizer holds back, and its shadow
#else
  const double allocatorMb = 0.0;
#endif
  EXPECT_LT(GrowthMb(), keptMb + budgetMb + 64.0 + allocatorMb);
  // The one decoder; the count is the process's, where the loopback server and the sanitizer may
  // start a thread or two of their own (a thread per picture was 13 more).
  EXPECT_LE(seen.peakThreads, baseThreads + 3);
  ExpectShortFrames();
}

// A scene left while pictures decode: nothing calls back and the budget empties.
TEST_F(PictureBudget, PicturesCancelledWhileDecodingFreeTheirBudgetOffTheFrame) {
  auto& web = Start();
  bool called = false;
  std::vector<WebRequests::RequestId> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(web.GetPicture(server.Url("/deep.png"), [&](WebResult) { called = true; }));
  ASSERT_TRUE(RunUntil(web, [&] { return web.pictureBytesInFlight() > 0; }));
  for (auto id : ids) EXPECT_TRUE(web.Cancel(id));
  EXPECT_EQ(web.pending(), 0u);
  ASSERT_TRUE(RunUntil(web, [&] { return web.pictureBytesInFlight() == 0; }));
  EXPECT_FALSE(called);
  ExpectShortFrames();
}

// The web build has no threads: the pool decodes on the caller's thread, one picture per collect.
TEST(DecodePool, WithoutThreadsEachCollectDecodesOnePictureInOrder) {
  engine::platform::DecodePool pool(0);
  const std::string png = test::StripedPng(64, 48, 8);
  for (std::uint64_t id = 1; id <= 3; ++id) pool.Submit(id, png, {});
  pool.Submit(4, "not a picture", {});
  pool.Forget(2);  // its pixels are freed where it was decoded, not by whoever collects
  const long threads = Status("Threads");
  for (std::uint64_t id = 1; id <= 4; ++id) {
    std::vector<engine::platform::DecodePool::Done> done;
    pool.Collect(done);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].id, id);
    EXPECT_EQ(done[0].result.ok(), id == 1 || id == 3) << done[0].result.message;
    EXPECT_EQ(done[0].result.picture.rgba.empty(), id == 2 || id == 4);
  }
  std::vector<engine::platform::DecodePool::Done> none;
  pool.Collect(none);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(Status("Threads"), threads);
}

TEST_F(PictureBudget, WithoutDecoderThreadsPicturesStillArriveWhole) {
  auto& web = Start(0);
  int good = 0, delivered = 0;
  for (int i = 0; i < 4; ++i)
    web.GetPicture(server.Url("/small.png"), [&](WebResult r) {
      ++delivered;
      if (r.ok() && r.picture.width == 64 && r.picture.height == 48 && r.picture.At(5, 7)[1] == 47) ++good;
    });
  ASSERT_TRUE(RunUntil(web, [&] { return delivered == 4; }));
  EXPECT_EQ(good, 4);
  EXPECT_LE(seen.peakThreads, baseThreads + 2);  // none of ours; the server's may come and go
}

}  // namespace
