#include "engine/platform/web_requests.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/runner.h"
#include "tests/engine/platform/loopback_server.h"
#include "tests/engine/platform/thread_clock.h"

namespace {

using engine::platform::FormField;
using engine::platform::WebLimits;
using engine::platform::WebRequests;
using engine::platform::WebResult;
using engine::platform::WebStatus;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

using test::ThreadCpuMs;

// What one request ended with, and when.
struct Outcome {
  bool done = false;
  int calls = 0;
  WebResult result;
  double seconds = 0;
};

WebRequests::Callback Into(Outcome& o, Clock::time_point start) {
  return [&o, start](const WebResult& r) {
    o.done = true;
    ++o.calls;
    o.result = r;
    o.seconds = SecondsSince(start);
  };
}

// An engine whose frames pump the service, stepped about every 3 ms of wall time as a game would.
class WebFrames : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.running()); }

  WebLimits Limits() {
    WebLimits l;
    l.connectTimeoutMs = 1000;
    l.totalTimeoutMs = 3000;
    l.lowSpeedBytesPerSecond = 100;
    l.lowSpeedSeconds = 1;
    l.maxBodyBytes = 1024 * 1024;
    return l;
  }

  // Steps frames until `done` or `maxSeconds` of wall time. Records the most work one frame did
  // (its thread's CPU time) and its longest wall time, which a wait inside the frame would show;
  // the two differ when the shared test machine preempts the thread.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const auto start = Clock::now();
    while (!done()) {
      if (SecondsSince(start) > maxSeconds) return false;
      const auto before = Clock::now();
      const double cpuBefore = ThreadCpuMs();
      runner.Step();
      busiestFrameMs = std::max(busiestFrameMs, ThreadCpuMs() - cpuBefore);
      longestFrameMs = std::max(longestFrameMs, SecondsSince(before) * 1000.0);
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return true;
  }

  test::LoopbackServer server;
  engine::Engine engine;
  engine::HeadlessRunner runner{engine};
  void ExpectShortFrames() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers make the same work several times slower, more so with every core busy; a read of
    // the trust store or a blocking lookup inside a frame still shows far above this.
    constexpr double kBusiestMs = 20.0;
#else
    constexpr double kBusiestMs = 5.0;
#endif
    EXPECT_LT(busiestFrameMs, kBusiestMs);
    EXPECT_LT(longestFrameMs, 25.0);  // far under any network wait, yet above a scheduler's slice
  }

  double busiestFrameMs = 0;
  double longestFrameMs = 0;
  int frames = 0;
};

TEST_F(WebFrames, EachAnswerEndsInItsOwnClearResult) {
  WebLimits limits = Limits();
  // The test server's listen queue holds few connections; the rest connect on the SYN retry after 1 s.
  limits.connectTimeoutMs = 5000;
  auto& web = engine.AddSystem<WebRequests>(limits);
  enum Kind { Text, Picture };
  struct Case {
    const char* path;
    Kind kind;
    WebStatus status;
    long http;
  };
  const std::vector<Case> cases = {
      {"/text", Text, WebStatus::Success, 200},
      {"/missing", Text, WebStatus::HttpError, 404},
      {"/status/500", Text, WebStatus::HttpError, 500},
      {"/big", Text, WebStatus::TooLarge, 200},          // announced length over the cap
      {"/big-chunked", Text, WebStatus::TooLarge, 200},  // no length: counted as it arrives
      {"/truncated", Text, WebStatus::ConnectionError, 200},
      {"/redirect", Text, WebStatus::Success, 200},
      {"/redirect-loop", Text, WebStatus::ConnectionError, 302},
      {"/redirect-ftp", Text, WebStatus::ConnectionError, 302},
      {"/redirect-file", Text, WebStatus::ConnectionError, 302},
      {"/picture.png", Picture, WebStatus::Success, 200},
      {"/photo.jpg", Picture, WebStatus::Success, 200},
      {"/not-a-picture", Picture, WebStatus::BadContent, 200},
      {"/huge.png", Picture, WebStatus::TooLarge, 200},
      {"/missing", Picture, WebStatus::HttpError, 404},
  };
  std::vector<Outcome> out(cases.size());
  const auto start = Clock::now();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string url = server.Url(cases[i].path);
    if (cases[i].kind == Text)
      web.GetText(url, Into(out[i], start));
    else
      web.GetPicture(url, Into(out[i], start));
  }
  ASSERT_TRUE(RunUntil([&] { return std::all_of(out.begin(), out.end(), [](auto& o) { return o.done; }); }, 10));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const WebResult& r = out[i].result;
    SCOPED_TRACE(cases[i].path);
    EXPECT_EQ(r.status, cases[i].status) << WebStatusName(r.status) << ": " << r.message;
    if (cases[i].http) {
      EXPECT_EQ(r.httpCode, cases[i].http);
    }
    EXPECT_EQ(out[i].calls, 1);
    EXPECT_EQ(r.ok(), r.message.empty()) << r.message;
    if (!r.ok()) {
      EXPECT_TRUE(r.body.empty() && r.picture.rgba.empty());
    }
  }
  EXPECT_EQ(out[0].result.body, "hello, loopback");
  EXPECT_EQ(out[6].result.body, "hello, loopback");
  EXPECT_EQ(out[10].result.picture.width, 30);
  EXPECT_EQ(out[10].result.picture.height, 20);
  EXPECT_EQ(out[10].result.picture.rgba, server.png.rgba);
  EXPECT_EQ(out[11].result.picture.width, 40);
  EXPECT_EQ(out[11].result.picture.height, 10);
  EXPECT_EQ(server.Hits("/redirect-loop"), 6);  // the first request and five redirects
  EXPECT_EQ(web.pending(), 0u);
  ExpectShortFrames();
}

// Stalls end by the limit that applies to them, all at once, while every frame stays short.
TEST_F(WebFrames, StalledServersEndWithinTheirTimeOuts) {
  WebLimits limits = Limits();
  limits.lowSpeedSeconds = 2;  // longer than a dropped SYN's retry, so a slow accept is not a stall
  limits.totalTimeoutMs = 3500;
  auto& web = engine.AddSystem<WebRequests>(limits);
  Outcome silent, silentPicture, slow, steady, refused;
  const auto start = Clock::now();
  web.GetText(server.Url("/silent"), Into(silent, start));
  web.GetPicture(server.Url("/silent"), Into(silentPicture, start));
  web.GetText(server.Url("/trickle-slow"), Into(slow, start));
  web.GetText(server.Url("/trickle-steady"), Into(steady, start));
  web.GetText("http://127.0.0.1:" + std::to_string(test::RefusingPort()) + "/", Into(refused, start));
  ASSERT_TRUE(
      RunUntil([&] { return silent.done && silentPicture.done && slow.done && steady.done && refused.done; }, 8));

  EXPECT_EQ(refused.result.status, WebStatus::ConnectionError);
  EXPECT_LT(refused.seconds, 0.5);
  // Silence and a 4 bytes/s trickle stay under 100 bytes/s: the low-speed rule ends them after
  // its 2 s, well before the total limit.
  for (Outcome* o : {&silent, &silentPicture, &slow}) {
    EXPECT_EQ(o->result.status, WebStatus::Timeout) << o->result.message;
    EXPECT_GT(o->seconds, 1.9);
    EXPECT_LT(o->seconds, 3.0);
    EXPECT_NE(o->result.message.find("too slow"), std::string::npos) << o->result.message;
  }
  // 2000 bytes/s passes the low-speed rule; the total limit of 3.5 s ends it.
  EXPECT_EQ(steady.result.status, WebStatus::Timeout) << steady.result.message;
  EXPECT_GT(steady.seconds, 3.4);
  EXPECT_LT(steady.seconds, 4.5);
  EXPECT_NE(steady.result.message.find("timed out"), std::string::npos) << steady.result.message;
  EXPECT_GT(frames, 300);
  ExpectShortFrames();
}

// A fast download is taken a slice per frame, and the slices join up exactly.
TEST_F(WebFrames, LargeBodySpreadsOverFramesIntact) {
  WebLimits limits = Limits();
  limits.receiveBytesPerPump = 64 * 1024;
  auto& web = engine.AddSystem<WebRequests>(limits);
  Outcome o;
  web.GetText(server.Url("/large"), Into(o, Clock::now()));
  ASSERT_TRUE(RunUntil([&] { return o.done; }, 5));
  ASSERT_TRUE(o.result.ok()) << o.result.message;
  EXPECT_TRUE(o.result.body == test::LoopbackServer::LargeBody());
  EXPECT_GE(frames, 900 / 64);
  ExpectShortFrames();
}

TEST_F(WebFrames, FormPostArrivesFieldByFieldInOrder) {
  auto& web = engine.AddSystem<WebRequests>(Limits());
  const std::vector<FormField> fields = {
      {"entry.message", "  a  \nЛес, \"wood\" & more\r\n--"},
      {"entry.platform", "Android"},
      {"entry.id", "0f8fad5b-d9cb-469f-a165-70867728950e"},
  };
  Outcome o;
  web.PostForm(server.Url("/form"), fields, Into(o, Clock::now()));
  ASSERT_TRUE(RunUntil([&] { return o.done; }, 5));
  ASSERT_TRUE(o.result.ok()) << o.result.message;
  EXPECT_EQ(o.result.body, "thanks");
  const auto form = server.LastForm();
  EXPECT_EQ(form.contentType.rfind("multipart/form-data", 0), 0u) << form.contentType;
  ASSERT_EQ(form.parts.size(), fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(form.parts[i].name, fields[i].name);
    EXPECT_EQ(form.parts[i].content, fields[i].value);
    EXPECT_TRUE(form.parts[i].filename.empty());
  }
}

// A form post counts as sent only when the form itself answers it: a 307 or 308 carries the post on,
// any other redirect would turn it into a GET without the message.
TEST_F(WebFrames, AFormPostIsSentOnlyWhenTheFormItselfAnswersIt) {
  auto& web = engine.AddSystem<WebRequests>(Limits());
  const std::vector<FormField> fields = {{"entry.message", "moved?"}, {"entry.id", "42"}};
  const struct {
    int status;
    bool sent;
  } cases[] = {{301, false}, {302, false}, {303, false}, {307, true}, {308, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const int posts = server.Hits("POST /form-done"), gets = server.Hits("GET /form-done");
    Outcome o;
    web.PostForm(server.Url("/form-moved/" + std::to_string(c.status)), fields, Into(o, Clock::now()));
    ASSERT_TRUE(RunUntil([&] { return o.done; }, 5));
    EXPECT_EQ(o.result.ok(), c.sent) << o.result.message;
    EXPECT_EQ(server.Hits("POST /form-done") - posts, c.sent ? 1 : 0);
    EXPECT_EQ(server.Hits("GET /form-done") - gets, 0);
    if (c.sent) {
      EXPECT_EQ(o.result.httpCode, 200);
      EXPECT_EQ(o.result.body, "thanks");
      const auto form = server.LastForm();
      ASSERT_EQ(form.parts.size(), 2u);
      EXPECT_EQ(form.parts[0].content, "moved?");
      EXPECT_EQ(form.parts[1].content, "42");
    } else {
      EXPECT_EQ(o.result.status, WebStatus::HttpError);
      EXPECT_EQ(o.result.httpCode, c.status);
      EXPECT_NE(o.result.message.find("redirect"), std::string::npos) << o.result.message;
    }
  }
  Outcome loop;
  web.PostForm(server.Url("/form-loop"), fields, Into(loop, Clock::now()));
  ASSERT_TRUE(RunUntil([&] { return loop.done; }, 5));
  EXPECT_EQ(loop.result.status, WebStatus::HttpError);
  EXPECT_EQ(loop.result.httpCode, 307);
  EXPECT_EQ(server.Hits("POST /form-loop"), 1 + Limits().maxRedirects);
  EXPECT_EQ(web.pending(), 0u);
}

// A loader's retry rule runs inside the completion callback: new requests may start there.
TEST_F(WebFrames, CallbacksRunBetweenFramesAndMayStartRequests) {
  auto& web = engine.AddSystem<WebRequests>(Limits());
  int attempts = 0;
  bool givenUp = false;
  std::function<void()> attempt = [&] {
    ++attempts;
    web.GetPicture(server.Url("/missing"), [&](const WebResult& r) {
      if (r.ok()) return;
      if (attempts < 3)
        attempt();
      else
        givenUp = true;
    });
  };
  attempt();
  Outcome bad;
  web.GetText("ftp://127.0.0.1/", Into(bad, Clock::now()));
  EXPECT_FALSE(bad.done);  // never inside the call that started it, even when it fails at once
  ASSERT_TRUE(RunUntil([&] { return givenUp && bad.done; }, 5));
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(server.Hits("/missing"), 3);
  EXPECT_EQ(bad.result.status, WebStatus::ConnectionError);
}

TEST_F(WebFrames, CancelledAndDestroyedRequestsNeverCallBack) {
  auto& web = engine.AddSystem<WebRequests>(Limits());
  Outcome cancelled, kept;
  const auto id = web.GetText(server.Url("/silent"), Into(cancelled, Clock::now()));
  web.GetText(server.Url("/text"), Into(kept, Clock::now()));
  runner.Step();
  EXPECT_TRUE(web.Cancel(id));
  EXPECT_FALSE(web.Cancel(id));
  ASSERT_TRUE(RunUntil([&] { return kept.done; }, 5));
  RunUntil([] { return false; }, 0.3);
  EXPECT_FALSE(cancelled.done);
  EXPECT_EQ(web.pending(), 0u);

  // Torn down with transfers and a decode in flight, as a quitting game would.
  Outcome stalled, picture;
  auto owned = std::make_unique<WebRequests>(Limits());
  owned->GetText(server.Url("/trickle-steady"), Into(stalled, Clock::now()));
  owned->GetPicture(server.Url("/picture.png"), Into(picture, Clock::now()));
  for (int i = 0; i < 20; ++i) {
    owned->Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const auto before = Clock::now();
  owned.reset();
  EXPECT_LT(SecondsSince(before), 0.1);
  EXPECT_FALSE(stalled.done);
}

TEST(WebRequestsService, GameCodeReachesTheCurrentEnginesService) {
  engine::Engine e;
  EXPECT_EQ(WebRequests::Current(), nullptr);
  auto& web = e.AddSystem<WebRequests>();
  EXPECT_EQ(WebRequests::Current(), &web);
}

}  // namespace
