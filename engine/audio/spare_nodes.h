#pragma once
#include <utility>
#include <vector>

namespace engine::audio {

// Nodes of a map kept for reuse: voices start and end many times a second, and each new node
// would be a heap allocation. A reused value is left as it was; the caller sets every field.
template <typename Map>
class SpareNodes {
 public:
  void Keep(Map& map, typename Map::iterator it) { spare_.push_back(map.extract(it)); }

  typename Map::mapped_type& Insert(Map& map, const typename Map::key_type& key) {
    if (spare_.empty()) return map[key];
    auto node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = key;
    return map.insert(std::move(node)).position->second;
  }

  // Makes `count` spare nodes now, so that the first moment with that many voices at once takes none
  // from the heap.
  void Prepare(std::size_t count) {
    spare_.reserve(spare_.size() + count);
    Map scratch;
    for (std::size_t i = 0; i < count; ++i) scratch[static_cast<typename Map::key_type>(i)];
    while (!scratch.empty()) Keep(scratch, scratch.begin());
  }

  std::size_t size() const { return spare_.size(); }

 private:
  std::vector<typename Map::node_type> spare_;
};

}  // namespace engine::audio
