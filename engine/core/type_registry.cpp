/*
 * Keeps a list of matching components for each queried type, sorted by serial. Add and Make both
 * rely on Learn, which tries a dynamic type against each list once and stores the pointer offset
 * for reuse. Remove only blanks entries so that a walk in progress keeps its places, and Compact
 * erases the blanks later.
 */
#include "engine/core/type_registry.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

#include "engine/core/component.h"

namespace engine {

std::size_t TypeRegistry::NextSlot() {
  // Shared by all registries, so a type has the same slot in each and bySlot_ may have gaps.
  static std::atomic<std::size_t> next{0};
  return next++;
}

std::uint32_t TypeRegistry::KindOf(const Component& c) {
  const auto [at, added] = kindByType_.try_emplace(std::type_index(typeid(c)), static_cast<std::uint32_t>(kinds_.size()));
  if (added) kinds_.emplace_back();
  return at->second;
}

TypeRegistry::Kind& TypeRegistry::Learn(std::uint32_t kind, Component& sample) {
  Kind& k = kinds_[kind];
  // Resumes where the last call stopped, so only lists made since then are tried.
  for (; k.known < lists_.size(); ++k.known) {
    ++counts.casts;
    if (void* typed = lists_[k.known]->convert(&sample)) {
      k.lists.push_back(static_cast<std::uint32_t>(k.known));
      k.shift.push_back(static_cast<char*>(typed) - reinterpret_cast<char*>(&sample));
    }
  }
  return k;
}

TypeRegistry::List& TypeRegistry::Make(std::size_t slot, void* (*convert)(Component*),
                                       const std::vector<Component*>& all) {
  if (slot >= bySlot_.size()) bySlot_.resize(slot + 1);
  auto owned = std::make_unique<List>();
  List& list = *owned;
  list.convert = convert;
  const auto index = static_cast<std::uint32_t>(lists_.size());
  lists_.push_back(&list);
  bySlot_[slot] = std::move(owned);
  for (Component* c : all) {
    if (!c) continue;
    // Learn has now tried the new list, which has the highest index, so a match can only be the
    // last one.
    const Kind& k = Learn(c->typeKind_, *c);
    if (!k.lists.empty() && k.lists.back() == index)
      list.entries.push_back({c->serial_, c, Shifted(c, k.shift.back())});
  }
  return list;
}

// Serials must rise from call to call, because appending is what keeps the entries sorted for
// Remove's binary search.
void TypeRegistry::Add(Component& c, std::uint64_t serial) {
  c.typeKind_ = KindOf(c);
  const Kind& k = Learn(c.typeKind_, c);
  for (std::size_t i = 0; i < k.lists.size(); ++i)
    lists_[k.lists[i]]->entries.push_back({serial, &c, Shifted(&c, k.shift[i])});
}

// Called from the component's destructor, where only the lists its kind was put in are searched.
void TypeRegistry::Remove(const Component& c) {
  // The stored kind is used because typeid no longer gives the derived type inside a base
  // destructor.
  for (std::uint32_t index : kinds_[c.typeKind_].lists) {
    List& list = *lists_[index];
    auto& entries = list.entries;
    auto it = std::lower_bound(entries.begin(), entries.end(), c.serial_,
                               [](const Entry& e, std::uint64_t s) { return e.serial < s; });
    if (it == entries.end() || it->serial != c.serial_ || !it->component) continue;
    // The serial stays in place, so later searches still find the list in order.
    it->component = nullptr;
    list.holes = true;
    holes_ = true;
  }
}

void TypeRegistry::Compact() {
  // While a walk is on, holes_ stays set and a later call does the work.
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
