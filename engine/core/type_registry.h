#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// The live components of each queried type, in creation order, kept up to date as components are
// registered and freed, so a query walks its own type only. A type's list is made on its first query.
class TypeRegistry {
 public:
  struct Entry {
    std::uint64_t serial;  // creation order; entries are sorted by it
    Component* component;  // null once freed, until compacted
    void* typed;           // the component converted to the list's type
  };
  struct List {
    void* (*convert)(Component*) = nullptr;
    std::vector<Entry> entries;
    bool holes = false;
  };
  // What queries cost, for tests that guard against scans.
  struct Counts {
    std::uint64_t visited = 0;  // entries looked at by queries
    std::uint64_t casts = 0;    // conversions tried: once per dynamic type and queried type
  };

  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // `all` is every live component in creation order, for a type not queried before.
  template <typename T>
  List& Of(const std::vector<Component*>& all) {
    const std::size_t slot = SlotOf<T>();
    if (slot < bySlot_.size() && bySlot_[slot]) return *bySlot_[slot];
    return Make(slot, &Convert<T>, all);
  }

  void Add(Component& c, std::uint64_t serial);
  void Remove(const Component& c);
  // Drops freed entries; put off while a query walks a list.
  void Compact();

  // Held by a query while it walks a list: entries keep their places.
  struct Walk {
    explicit Walk(TypeRegistry& r) : registry(r) { ++registry.walking_; }
    ~Walk() { --registry.walking_; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    TypeRegistry& registry;
  };

  Counts counts;

 private:
  template <typename T>
  static void* Convert(Component* c) {
    return dynamic_cast<T*>(c);
  }
  template <typename T>
  static std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();
    return slot;
  }
  static std::size_t NextSlot();
  List& Make(std::size_t slot, void* (*convert)(Component*), const std::vector<Component*>& all);

  // What one dynamic type converts to. A cast walks the type's bases and compares names, so each
  // pair of dynamic type and queried type is cast once; every other component of that type reuses
  // the answer, an offset from the component to the converted pointer.
  struct Kind {
    std::size_t known = 0;              // lists_[0, known) have been tried
    std::vector<std::uint32_t> lists;   // indices into lists_ it converts to, ascending
    std::vector<std::ptrdiff_t> shift;  // by the same index: converted minus component address
  };
  std::uint32_t KindOf(const Component& c);
  Kind& Learn(std::uint32_t kind, Component& sample);
  static void* Shifted(Component* c, std::ptrdiff_t by) { return reinterpret_cast<char*>(c) + by; }

  std::unordered_map<std::type_index, std::uint32_t> kindByType_;
  std::vector<Kind> kinds_;

  std::vector<std::unique_ptr<List>> bySlot_;  // by type slot; null for types this engine never queried
  std::vector<List*> lists_;                   // the made ones
  int walking_ = 0;
  bool holes_ = false;
};

}  // namespace engine
