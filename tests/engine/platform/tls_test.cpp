/*
 * Tests certificate checks by running a real https server on a local port with certificates made
 * on the spot by the openssl command. Each test starts the server on its own thread, fetches a
 * page through WebRequests on the test's thread, then stops the server and joins the thread. One
 * certificate is self-signed and must be refused; the other is signed by an authority placed in
 * the trust bundle and must be accepted without a slow pump.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/platform/trust_store.h"
#include "engine/platform/web_requests.h"
#include "tests/engine/platform/temp_dir.h"
#include "tests/support/step_cost.h"

namespace {

using engine::platform::WebRequests;
using engine::platform::WebResult;
using engine::platform::WebStatus;

// Fetches `url`, pumping as frames would; the worst pump is kept.
struct Fetched {
  bool done = false;
  WebResult result;
  test::WorstStep worst;
};
// Returns when the callback has run or after 10 seconds, so callers check done before they look at
// the result.
Fetched Fetch(WebRequests& web, const std::string& url) {
  Fetched out;
  web.GetText(url, [&](const WebResult& r) {
    out.done = true;
    out.result = r;
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!out.done && std::chrono::steady_clock::now() < end) {
    // Only the pump is measured. The sleep stays outside, or it would count as time a frame spent
    // waiting.
    out.worst.Add(test::MeasureStep([&] { web.Pump(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return out;
}

// An https server on 127.0.0.1 with a certificate nobody vouches for: the request must fail,
// and must not quietly retry without verification.
TEST(WebRequestsTls, SelfSignedCertificateIsRefused) {
  test::TempDir dir;
  const std::string cert = dir.File("cert.pem"), key = dir.File("key.pem");
  // The key is left without a passphrase (-nodes), so the server can load it unattended.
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
  // The system picks a free port, so parallel runs do not collide. The port is bound before the
  // thread starts and is known at once.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  // Waits up to 200 * 5 ms, one second, for the server to accept requests.
  for (int i = 0; i < 200 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  {
    WebRequests web;
    const Fetched f = Fetch(web, "https://127.0.0.1:" + std::to_string(port) + "/text");
    ASSERT_TRUE(f.done);
    EXPECT_EQ(f.result.status, WebStatus::ConnectionError) << f.result.message;
    EXPECT_TRUE(f.result.body.empty());
  }
  // The handler never ran: a retry without verification would have reached it and raised the
  // count.
  EXPECT_EQ(hits, 0);
  // Stopping makes listen_after_bind return, which is what the join waits for.
  server.stop();
  thread.join();
}

// A certificate from an authority the bundle holds is accepted, and the first secure request of the
// process waits for the bundle to be read without any frame waiting for it.
TEST(WebRequestsTls, ACertificateFromATrustedAuthorityIsAcceptedAndTheFirstConnectionStallsNoFrame) {
  // The bundle is read once per process, so after an earlier read the new authority would go
  // unseen and there would be no first load to time.
  if (engine::platform::TrustStore::Started()) GTEST_SKIP() << "the certificates were read earlier in this process";
  test::TempDir dir;
  const std::string ca = dir.File("ca.pem"), caKey = dir.File("ca.key"), csr = dir.File("req.csr"),
                    ext = dir.File("ext.cnf"), cert = dir.File("cert.pem"), key = dir.File("key.pem");
  const std::string quiet = " >/dev/null 2>&1";
  // Makes an authority, then a server key with a signing request, then a certificate signed by
  // that authority. The subjectAltName entry carries the IP address because the client connects by
  // address and checks it against the certificate.
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=TestAuthority -days 1 -keyout '" + caKey + "' -out '" + ca +
      "'" + quiet + " && openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout '" + key + "' -out '" + csr +
      "'" + quiet + " && printf 'subjectAltName=IP:127.0.0.1\\n' > '" + ext + "' && openssl x509 -req -in '" + csr +
      "' -CA '" + ca + "' -CAkey '" + caKey + "' -CAcreateserial -days 1 -extfile '" + ext + "' -out '" + cert + "'" +
      quiet;
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command to make certificates";
  httplib::SSLServer server(cert.c_str(), key.c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  for (int i = 0; i < 200 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));

  // Points OpenSSL's default bundle at the test authority. It must be set before the first secure
  // request, which triggers the read.
  setenv("SSL_CERT_FILE", ca.c_str(), 1);
  {
    WebRequests web;
    const Fetched f = Fetch(web, "https://127.0.0.1:" + std::to_string(port) + "/text");
    ASSERT_TRUE(f.done);
    EXPECT_EQ(f.result.status, WebStatus::Success) << f.result.message;
    EXPECT_EQ(f.result.body, "secret");
    EXPECT_LT(f.worst.blockedMs, 20.0);  // loading the trust store happens off the frame
    EXPECT_LT(f.worst.cpuMs, 20.0);
  }
  unsetenv("SSL_CERT_FILE");
  server.stop();
  thread.join();
}

}  // namespace
