/*
 * Keeps the mesh renderers in a drawing order that lasts from frame to frame. Join appends at the
 * end and Leave only blanks an entry, so the list may be holed and out of order until Update
 * closes the holes, refreshes the keys and sorts if it must. A renderer's drawSlot_ is the index
 * of its entry, so whatever shifts entries has to finish with Reindex.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "engine/render/mesh_renderer.h"

namespace engine::render {

bool DrawList::Entry::Key::operator<(const Key& o) const {
  if (transparent != o.transparent) return !transparent;
  if (transparent) return sequence < o.sequence;
  const auto look = std::make_tuple(texture, lit, offset.x, offset.y, scale.x, scale.y);
  const auto other = std::make_tuple(o.texture, o.lit, o.offset.x, o.offset.y, o.scale.x, o.scale.y);
  if (look != other) return look < other;
  // By id, not address: an address order follows the heap's layout, so surfaces at equal depth would
  // swap from one run to the next.
  if (mesh != o.mesh) return (mesh ? mesh->id() : 0) < (o.mesh ? o.mesh->id() : 0);
  return sequence < o.sequence;
}

bool DrawList::Entry::Key::operator==(const Key& o) const {
  return transparent == o.transparent && texture == o.texture && lit == o.lit && offset == o.offset &&
         scale == o.scale && mesh == o.mesh && sequence == o.sequence;
}

// Clears the back pointers of renderers still joined, which may outlive the list and would
// otherwise reach into freed memory.
DrawList::~DrawList() {
  for (Entry& e : entries_)
    if (e.renderer) {
      e.renderer->drawList_ = nullptr;
      e.renderer->drawSlot_ = -1;
    }
}

// A see-through entry keeps the default look, so a new texture on it does not count as a changed
// key.
DrawList::Entry::Key DrawList::KeyOf(const Entry& e, std::uint64_t sequence) {
  Entry::Key k;
  k.sequence = sequence;
  k.mesh = e.mesh.get();
  if (const Material* m = e.material.get()) {
    k.transparent = m->transparent;
    if (!k.transparent) {
      k.texture = m->mainTexture;
      k.lit = m->lit;
      k.offset = m->mainTextureOffset;
      k.scale = m->mainTextureScale;
    }
  }
  return k;
}

void DrawList::Join(MeshRenderer& r) {
  if (r.drawList_ == this) return;
  if (r.drawList_) r.drawList_->Leave(r);
  r.drawList_ = this;
  r.drawSlot_ = static_cast<int>(entries_.size());
  Entry e;
  e.renderer = &r;
  e.mesh = r.mesh_;
  e.material = r.shared_;
  e.key = KeyOf(e, r.sequence_);
  entries_.push_back(std::move(e));
  ++joined_;
}

void DrawList::Leave(MeshRenderer& r) {
  if (r.drawList_ != this) return;
  // The entry keeps its mesh and material until the next Update: a frame may have queued them.
  entries_[static_cast<std::size_t>(r.drawSlot_)].renderer = nullptr;
  holes_ = true;
  r.drawList_ = nullptr;
  r.drawSlot_ = -1;
}

bool DrawList::Contains(const MeshRenderer& r) const { return r.drawList_ == this; }

// remove_if keeps the survivors in their relative order, so a sorted list stays sorted; only their
// indices shift.
bool DrawList::DropLeft() {
  if (!holes_) return false;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.renderer; }),
                 entries_.end());
  holes_ = false;
  Reindex();
  return true;
}

void DrawList::Update() {
  // Must come first: the loop below dereferences every entry's renderer, which is null for those
  // that left.
  DropLeft();
  bool moved = false;
  // Joined entries already carry their current key, so the comparison below would miss them; they
  // are counted up front.
  std::size_t changed = joined_;
  joined_ = 0;
  for (Entry& e : entries_) {
    const MeshRenderer& r = *e.renderer;
    if (e.mesh != r.mesh_) e.mesh = r.mesh_;
    if (e.material != r.shared_) e.material = r.shared_;
    const Entry::Key k = KeyOf(e, e.key.sequence);
    if (!(k == e.key)) {
      e.key = k;
      ++changed;
    }
  }
  auto before = [](const Entry& a, const Entry& b) { return a.key < b.key; };
  // A changed key need not mean a sort: a see-through entry with a new mesh compares as before,
  // since its order is by sequence alone.
  if (changed > 0 && !std::is_sorted(entries_.begin(), entries_.end(), before)) {
    // A few keys moved: an insertion pass over an almost sorted list; a new scene: a full sort.
    constexpr std::size_t kFew = 16;
    if (changed <= kFew) {
      for (std::size_t i = 1; i < entries_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(entries_[j], entries_[j - 1]); --j) std::swap(entries_[j], entries_[j - 1]);
    } else {
      std::sort(entries_.begin(), entries_.end(), before);
    }
    ++sorts_;
    moved = true;
  }
  if (moved) Reindex();
}

void DrawList::Reindex() {
  for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].renderer->drawSlot_ = static_cast<int>(i);
}

}  // namespace engine::render
