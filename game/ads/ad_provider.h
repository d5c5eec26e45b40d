#pragma once
#include <functional>

// A real advertising service, plugged in by a page or a portal. Each request ends with exactly
// one of its callbacks, once the advertisement has left the screen.
class AdProvider {
 public:
  virtual ~AdProvider() = default;
  // onFailed when nothing was watched to the end (no fill, closed early, an error).
  virtual void ShowRewarded(std::function<void()> onDone, std::function<void()> onFailed) = 0;
  virtual void ShowInterstitial(std::function<void()> onDone) = 0;
};
