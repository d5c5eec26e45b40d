#pragma once

struct x509_store_st;

namespace engine::platform {

// The trusted certificates (the bundle SSL_CERT_FILE names, else libcurl's), read once per process
// on a thread of their own: reading and parsing the bundle takes about 0.1 s, too long for the frame
// that opens the first TLS connection.
class TrustStore {
 public:
  // Starts the reading if it has not started (Ready and Get start it too).
  static void Preload();
  static bool Started();
  // True once the certificates are read (or found missing), so a connection will not wait for them.
  static bool Ready();
  // The store, waiting for the reading if it is still going on; null when no certificates could be
  // read (every TLS connection then fails verification, as it must).
  static x509_store_st* Get();
};

}  // namespace engine::platform
