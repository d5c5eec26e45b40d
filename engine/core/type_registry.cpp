#include "engine/core/type_registry.h"

#include <algorithm>
#include <atomic>

#include "engine/core/component.h"

namespace engine {

std::size_t TypeRegistry::NextSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

TypeRegistry::List& TypeRegistry::Make(std::size_t slot, void* (*convert)(Component*),
                                       const std::vector<Component*>& all) {
  if (slot >= bySlot_.size()) bySlot_.resize(slot + 1);
  auto list = std::make_unique<List>();
  list->convert = convert;
  for (Component* c : all) {
    if (!c) continue;
    ++counts.casts;
    if (void* typed = convert(c)) list->entries.push_back({c->serial_, c, typed});
  }
  lists_.push_back(list.get());
  bySlot_[slot] = std::move(list);
  return *bySlot_[slot];
}

void TypeRegistry::Add(Component& c, std::uint64_t serial) {
  for (List* list : lists_) {
    ++counts.casts;
    if (void* typed = list->convert(&c)) list->entries.push_back({serial, &c, typed});
  }
}

void TypeRegistry::Remove(std::uint64_t serial) {
  for (List* list : lists_) {
    auto& entries = list->entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), serial,
                               [](const Entry& e, std::uint64_t s) { return e.serial < s; });
    if (it == entries.end() || it->serial != serial || !it->component) continue;
    it->component = nullptr;
    list->holes = true;
    holes_ = true;
  }
}

void TypeRegistry::Compact() {
  if (!holes_ || walking_ > 0) return;
  for (List* list : lists_) {
    if (!list->holes) continue;
    auto& entries = list->entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.component; }),
                  entries.end());
    list->holes = false;
  }
  holes_ = false;
}

}  // namespace engine
