#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// The parsed form of the content text last loaded for one purpose (a level, an island, a table),
// kept so that loading the same text again parses nothing: a retry loads the files it just
// loaded. A changed text, or another file, is parsed afresh and replaces it. One entry, so that a
// long career keeps only what the next reload may ask for. Callers keep only accepted results:
// a refused file reports its problems every time it is loaded.
template <typename T>
class KeptParse {
 public:
  const T* Find(std::string_view key, std::string_view text) const {
    return kept_ && kept_->key == key && kept_->text == text ? &kept_->parsed : nullptr;
  }
  const T& Keep(std::string key, std::string text, T parsed) {
    kept_.emplace(Entry{std::move(key), std::move(text), std::move(parsed)});
    return kept_->parsed;
  }
  void Forget() { kept_.reset(); }

 private:
  struct Entry {
    std::string key, text;
    T parsed;
  };
  std::optional<Entry> kept_;
};

}  // namespace engine
