#pragma once

// How a lower folder reaches a singleton that lives above it: the lower folder declares the
// interface, the singleton implements it and installs how it is found, so the singleton's own
// handle stays the only one and nothing below includes it.
template <typename Interface>
class FoundAbove {
 public:
  // The live singleton; none before one was made or after it is gone.
  static Interface* Current() { return find_ ? find_() : nullptr; }

 protected:
  static void SetFinder(Interface* (*find)()) { find_ = find; }

 private:
  static inline Interface* (*find_)() = nullptr;
};
