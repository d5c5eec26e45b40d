/*
 * Takes components out of a serial-ordered list in two steps: Remove finds the entry by binary
 * search and only nulls it, so indexes hold until Compact erases the nulls, keeping the order.
 */
#include "engine/core/caller_list.h"

#include <algorithm>

namespace engine {

void CallerList::Remove(std::uint64_t serial) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), serial,
                             [](const Entry& e, std::uint64_t s) { return e.serial < s; });
  if (it == entries_.end() || it->serial != serial || !it->component) return;
  it->component = nullptr;
  holes_ = true;
}

void CallerList::Compact() {
  if (!holes_) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.component; }),
                 entries_.end());
  holes_ = false;
}

}  // namespace engine
