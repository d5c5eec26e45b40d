#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/platform/web_requests.h"
#include "tests/engine/platform/temp_dir.h"

namespace {

using engine::platform::WebRequests;
using engine::platform::WebResult;
using engine::platform::WebStatus;

// An https server on 127.0.0.1 with a certificate nobody vouches for: the request must fail,
// and must not quietly retry without verification.
TEST(WebRequestsTls, SelfSignedCertificateIsRefused) {
  test::TempDir dir;
  const std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout '" + key +
                           "' -out '" + cert + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";
  httplib::SSLServer server(cert.c_str(), key.c_str());
  ASSERT_TRUE(server.is_valid());
  int hits = 0;
  server.Get("/text", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_content("secret", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  for (int i = 0; i < 200 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  {
    WebRequests web;
    bool done = false;
    WebResult result;
    web.GetText("https://127.0.0.1:" + std::to_string(port) + "/text", [&](const WebResult& r) {
      done = true;
      result = r;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < end) {
      web.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(result.status, WebStatus::ConnectionError) << result.message;
    EXPECT_TRUE(result.body.empty());
  }
  EXPECT_EQ(hits, 0);
  server.stop();
  thread.join();
}

}  // namespace
