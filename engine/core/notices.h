#pragma once
#include <string>
#include <vector>

namespace engine {

// Messages for the player that come from below the game (storage refused, a save not written,
// a level that could not be built). Each cause is shown once: posting a key again is ignored
// until the key is forgotten. The game's interface takes what is pending and shows it; the log
// gets the same line from whoever posts.
class Notices {
 public:
  struct Notice {
    std::string key;   // the cause, e.g. "save.write.ENOSPC"
    std::string text;  // the line the player reads
  };

  // False when this cause was already posted.
  bool Post(const std::string& key, const std::string& text) {
    for (const auto& k : seen_)
      if (k == key) return false;
    seen_.push_back(key);
    pending_.push_back({key, text});
    return true;
  }
  // The cause may be shown again (it was fixed and came back).
  void Forget(const std::string& key) {
    for (auto it = seen_.begin(); it != seen_.end(); ++it)
      if (*it == key) {
        seen_.erase(it);
        return;
      }
  }
  bool Posted(const std::string& key) const {
    for (const auto& k : seen_)
      if (k == key) return true;
    return false;
  }
  const std::vector<Notice>& pending() const { return pending_; }
  std::vector<Notice> TakePending() {
    std::vector<Notice> out;
    out.swap(pending_);
    return out;
  }

 private:
  std::vector<std::string> seen_;
  std::vector<Notice> pending_;
};

}  // namespace engine
