#ifndef __EMSCRIPTEN__  // the browser keeps its own trust store
#include "engine/platform/trust_store.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <mutex>

#include "engine/core/log.h"

namespace engine::platform {
namespace {

X509_STORE* ReadSystemCertificates() {
  const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
  const char* named = std::getenv("SSL_CERT_FILE");  // the usual way to name another bundle
  const char* file = named && *named ? named
                     : info && info->age >= CURLVERSION_NINTH && info->cainfo && *info->cainfo ? info->cainfo
                                                                                              : nullptr;
  const char* folder = info && info->age >= CURLVERSION_NINTH && info->capath && *info->capath ? info->capath : nullptr;
  X509_STORE* store = X509_STORE_new();
  if (store && (file || folder) && X509_STORE_load_locations(store, file, file ? nullptr : folder) == 1) return store;
  Log::Error(std::string("Web requests: no trusted certificates could be read from ") +
             (file ? file : folder ? folder : "(no certificate bundle configured)") + "; secure requests will fail");
  X509_STORE_free(store);
  return nullptr;
}

struct Loading {
  std::once_flag started;
  std::shared_future<X509_STORE*> store;
};

Loading& State() {
  static Loading* state = new Loading;  // kept to the end: transfers may still hold the store
  return *state;
}

}  // namespace

void TrustStore::Preload() {
  Loading& s = State();
  std::call_once(s.started, [&] {
    s.store = std::async(std::launch::async, ReadSystemCertificates).share();
    // Exit handlers run last-registered first, so the process waits for the reading before the TLS
    // library's own exit handler (registered when the network started) frees what it reads with.
    std::atexit([] { State().store.wait(); });
  });
}

bool TrustStore::Started() { return State().store.valid(); }

bool TrustStore::Ready() {
  Preload();
  return State().store.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

x509_store_st* TrustStore::Get() {
  Preload();
  return State().store.get();
}

}  // namespace engine::platform
#endif
