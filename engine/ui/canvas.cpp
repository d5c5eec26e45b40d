/*
 * Turns the graphics under a canvas into runs of textured triangles and, from frame to frame,
 * remakes only what changed. Drawing and draw list building both start with UpdateGeometry, which
 * follows placement and scale, checks the hierarchy against the recorded nodes, collects again on
 * a mismatch, makes dirty meshes, puts them in the shared vertex list and groups neighbours by
 * texture. Each step reads what the one before it left, so their order is fixed. CollectGraphics
 * is a separate walk that leaves this kept geometry alone. Questions about parent, scale and sort
 * order go through a cached record of the objects above.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/component_revision.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

// World canvases stand in the 3D scene, so every screen canvas draws over them.
constexpr int kWorldCanvasOrderOffset = -(1 << 20);

}  // namespace

std::size_t DrawList::vertexCount() const {
  std::size_t n = 0;
  for (const auto& b : batches) n += b.vertices.size();
  return n;
}

Canvas::Canvas() { NoteComponentMadeOrDestroyed(); }

// Raising the revision makes other canvases drop any pointer they recorded to this one, and
// leaving the render system keeps it from calling a dead drawer.
Canvas::~Canvas() {
  NoteComponentMadeOrDestroyed();
  if (registeredWith_) registeredWith_->RemoveOverlay(this);
}

// The revision tells only of components made or destroyed, so the chain of parents is compared as
// well to notice an object moved elsewhere. The final size check catches a chain that became
// shorter: with three recorded ancestors and two now, the loop ends at 2 and the record is stale.
bool Canvas::AncestryCurrent() const {
  if (!ancestryKnown_ || ancestryRevision_ != ComponentRevision()) return false;
  std::size_t i = 0;
  for (const GameObject* g = gameObject().parent(); g; g = g->parent(), ++i)
    if (i == ancestors_.size() || ancestors_[i] != g) return false;
  return i == ancestors_.size();
}

void Canvas::EnsureAncestry() const {
  if (AncestryCurrent()) return;
  ancestors_.clear();
  aboveGroups_.clear();
  parentCanvas_ = nullptr;
  for (GameObject* g = gameObject().parent(); g; g = g->parent()) {
    ancestors_.push_back(g);
    // The climb starts at the nearest object, so the first canvas found is the direct parent and
    // later ones are passed over.
    if (!parentCanvas_) parentCanvas_ = g->GetComponent<Canvas>();
  }
  // Walking the ancestors backwards puts the outermost groups first. A group that ignores its
  // parents resets the state folded so far, which works only if the outer groups came before it.
  for (auto it = ancestors_.rbegin(); it != ancestors_.rend(); ++it)
    for (const auto& owned : (*it)->components())
      if (auto* group = dynamic_cast<CanvasGroup*>(owned.get())) aboveGroups_.push_back(group);
  scaler_ = GetComponent<CanvasScaler>();
  rect_ = GetComponent<RectTransform>();
  ancestryRevision_ = ComponentRevision();
  ancestryKnown_ = true;
  // UpdateGeometry compares this number with the one it collected at, so a new parent above forces
  // a collection even when no component was made or destroyed.
  ++ancestryRecords_;
}

Canvas* Canvas::parentCanvas() const {
  EnsureAncestry();
  return parentCanvas_;
}

// Only the group pointers are cached. Their alpha and flags are read on each call, so fading a
// group above the canvas shows up without a new record.
GroupState Canvas::AboveState() const {
  EnsureAncestry();
  GroupState state;
  for (const CanvasGroup* group : aboveGroups_) state = ApplyGroup(*group, state);
  return state;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() {
  Canvas* c = this;
  while (Canvas* p = c->parentCanvas()) c = p;
  return c;
}

RenderMode Canvas::effectiveRenderMode() { return rootCanvas()->renderMode; }

// The nearest separate canvas decides, starting with this one. A nested canvas with order 5 and no
// override, inside a root with order 2, therefore sorts at 2. A root counts as separate, so the
// climb stops there at the latest.
int Canvas::effectiveSortingOrder() {
  for (Canvas* c = this; c; c = c->parentCanvas())
    if (c->isSeparate()) return c->sortingOrder;
  return sortingOrder;
}

// The root decides for every canvas nested in it. A world root, or one whose scaler is absent or
// disabled, gives 1.
float Canvas::scaleFactor() {
  Canvas* root = rootCanvas();
  if (root->renderMode != RenderMode::ScreenSpaceOverlay) return 1.0f;
  root->EnsureAncestry();
  const CanvasScaler* scaler = root->scaler_;
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->ScaleFor(engine().screen);
}

void Canvas::Refresh() {
  if (!isRootCanvas() || renderMode != RenderMode::ScreenSpaceOverlay) return;
  const ScreenInfo& screen = engine().screen;
  const float scale = scaleFactor();
  // The ancestry record leaves this null when the object had no rectangle at that time.
  if (!rect_) rect_ = &RectOf(gameObject());
  RectTransform& rt = *rect_;
  // With a 1080 by 2400 screen and a scale of 1.5 the rectangle is 720 by 1600 units. Scaled by
  // 1.5 and centred on (540, 1200), it covers the screen exactly.
  const glm::vec2 size = glm::vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)) / scale;
  const glm::vec3 position{screen.width * 0.5f, screen.height * 0.5f, 0.0f};
  const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 scale3{scale, scale, 1.0f};
  // The shortcut below compares local values with the wanted world pose, which is valid only
  // without a parent. A root canvas placed under some other object goes through the setters each
  // time.
  Transform& t = transform();
  // Runs every frame for every screen canvas: the setters below each climb the rectangles.
  if (!t.parent() && rt.anchorMin() == glm::vec2(0.0f) && rt.anchorMax() == glm::vec2(0.0f) &&
      rt.pivot() == glm::vec2(0.5f) && rt.sizeDelta() == size && t.localPosition() == position &&
      t.localRotation() == upright && t.localScale() == scale3)
    return;
  rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(size);
  t.SetPosition(position);
  t.SetRotation(upright);
  t.SetLocalScale(scale3);
}

// The state is passed by value, so groups on one child don't affect its siblings. isStart is true
// only for the canvas's own object, which keeps the canvas from treating itself as a nested one.
void Canvas::Collect(GameObject& object, GroupState state, std::vector<CanvasEntry>& out, bool isStart) {
  if (!object.activeInHierarchy()) return;
  // One pass over the components: casts dominate the cost of a walk.
  const std::size_t first = out.size();
  bool grouped = false;
  for (const auto& owned : object.components()) {
    Component* c = owned.get();
    if (auto* g = dynamic_cast<Graphic*>(c)) {
      // The group state is left empty here because a group may come later in the component list
      // than the graphic it affects. It is filled in once the whole object has been scanned.
      if (g->enabled()) out.push_back({g, {}});
    } else if (dynamic_cast<CanvasGroup*>(c)) {
      grouped = true;
    } else if (auto* nested = dynamic_cast<Canvas*>(c);
               nested && !isStart && nested->enabled() && nested->overrideSorting) {
      // A canvas that sorts by itself takes its whole object along, including graphics listed
      // before it, so those are removed again and the children are not visited.
      out.resize(first);
      return;
    }
  }
  if (grouped) state = ApplyGroups(object, state);
  for (std::size_t i = first; i < out.size(); ++i) {
    out[i].groups = state;
    if (out[i].graphic->canvas_.get() != this) out[i].graphic->canvas_ = this;
  }
  for (const auto& child : object.children()) Collect(*child, state, out, false);
}

std::vector<CanvasEntry> Canvas::CollectGraphics() {
  std::vector<CanvasEntry> out;
  CollectGraphicsInto(out);
  return out;
}

void Canvas::CollectGraphicsInto(std::vector<CanvasEntry>& out) {
  out.clear();
  GameObject* parent = gameObject().parent();
  // Starts from the parent because Collect applies the groups on the canvas's own object.
  // Including them here would count them twice, turning an alpha of 0.5 into 0.25.
  const GroupState above = parent ? InheritedGroupState(*parent) : GroupState{};
  Collect(gameObject(), above, out, true);
}

DrawList Canvas::BuildDrawList() {
  DrawList list;
  BuildDrawListInto(list);
  return list;
}

// Batches beyond the current number of runs are set aside with their storage. Going from five runs
// to three parks two batches, and a later fourth run takes one back.
void Canvas::BuildDrawListInto(DrawList& list) {
  UpdateGeometry();
  list.worldSpace = worldSpace_;
  list.model = model_;
  std::size_t used = 0;
  for (const Run& run : runs_) {
    if (used == list.batches.size()) {
      if (spareBatches_.empty()) {
        list.batches.emplace_back();
      } else {
        list.batches.push_back(std::move(spareBatches_.back()));
        spareBatches_.pop_back();
      }
    }
    DrawBatch& batch = list.batches[used++];
    batch.texture = run.texture;
    batch.vertices.assign(vertices_.begin() + run.first, vertices_.begin() + run.first + run.count);
  }
  while (list.batches.size() > used) {
    spareBatches_.push_back(std::move(list.batches.back()));
    list.batches.pop_back();
  }
}

void Canvas::UpdateGeometry() {
  bool moved = false;
  // This also brings the ancestry record up to date, so it has to precede the comparison of
  // ancestryRecords_ below. Walk comes last in that condition because it follows stored component
  // pointers, which hold only while the revision matches.
  const bool rescaled = FollowPlacement(moved);
  // Rectangles follow their parents' without telling anyone: a new parent anywhere above means a new walk.
  const bool recollect = !collected_ || collectedRevision_ != ComponentRevision() ||
                         collectedAncestry_ != ancestryRecords_ || !Walk(moved);
  // New nodes have no usable matrix yet, so the walk after a collection is told that everything
  // moved. A walk that failed halfway may have marked entries dirty, and those marks are carried
  // over.
  if (recollect) {
    Recollect();
    Walk(true);
  }
  if (rescaled)
    for (Entry& e : entries_) e.dirty = true;
  bool countsChanged = false;
  // Needs the matrices, alphas and enabled flags the walk has just written.
  const bool runsChanged = RebuildDirty(countsChanged);
  PlaceTriangles(recollect, countsChanged);
  if (runsChanged || recollect) AssembleRuns();
}

// True when text must be rastered anew (another scale factor or render mode); `moved` when every
// triangle of a screen canvas moved with it.
bool Canvas::FollowPlacement(bool& moved) {
  // The root's pose must be fitted first, since the matrix of a canvas nested in it is derived
  // from that pose.
  rootCanvas()->Refresh();
  const bool worldSpace = effectiveRenderMode() == RenderMode::WorldSpace;
  const float scale = scaleFactor();
  model_ = transform().localToWorldMatrix();
  // World canvases keep their triangles in their own space, so moving one only moves its model.
  const glm::mat4 base = worldSpace ? glm::mat4(1.0f) : model_;
  // scale_ starts at 0 and base_ as a zero matrix, so the first call normally reports both a new
  // scale and a move.
  const bool rescaled = worldSpace != worldSpace_ || scale != scale_;
  moved = base != base_;
  worldSpace_ = worldSpace;
  scale_ = scale;
  base_ = base;
  return rescaled;
}

void Canvas::PlaceTriangles(bool recollected, bool countsChanged) {
  if (recollected) {
    ReassembleVertices();
  } else {
    // Clean triangles must be in their final places before fresh ones are copied in, or a dirty
    // graphic that grew would overwrite its neighbour.
    if (countsChanged) MoveCleanEntries();
    for (const Entry& e : entries_)
      if (e.dirty) std::copy_n(fresh_.begin() + e.freshFirst, e.freshCount, vertices_.begin() + e.first);
  }
  // The dirty flag is cleared only after the copies above have used it, and the counts are updated
  // here because AssembleRuns reads them next.
  for (Entry& e : entries_) {
    if (e.dirty) e.count = e.freshCount;
    e.dirty = false;
  }
}

// Graphics found again keep their triangles (and whether they were due to be made again), so
// showing or hiding part of the interface makes no other graphic again.
void Canvas::Recollect() {
  // The entries and vertices are kept as a pair, because a carried entry's `first` still points
  // into the old vertex list until ReassembleVertices has copied its triangles.
  oldEntries_.assign(entries_.begin(), entries_.end());
  oldVertices_.assign(vertices_.begin(), vertices_.end());
  carryCursor_ = 0;
  nodes_.clear();
  groups_.clear();
  entries_.clear();
  RecollectNode(gameObject(), 0, true);
  collectedRevision_ = ComponentRevision();
  collectedAncestry_ = ancestryRecords_;
  collected_ = true;
  ++counts_.collections;
}

// Old entries are only compared by address here: a graphic destroyed since may share one with a new
// graphic, which then reports its inputs as changed and is made anyway.
Canvas::Entry Canvas::CarriedEntry(Graphic* graphic, std::uint32_t node) {
  Entry e;
  // The search resumes after the last match, since graphics usually keep their relative order. If
  // the second of four old graphics is gone, the third is found by skipping it. A graphic moved
  // ahead of one already matched isn't found and is made anew. A miss leaves the cursor where it
  // was.
  for (std::size_t k = carryCursor_; k < oldEntries_.size(); ++k)
    if (oldEntries_[k].graphic == graphic) {
      e = oldEntries_[k];
      e.carried = true;
      carryCursor_ = k + 1;
      // Moved under another parent, or one above it was: the rectangle may differ while nothing else does.
      if (e.rect != graphic->rectTransform().rect()) e.dirty = true;
      break;
    }
  e.graphic = graphic;
  e.node = node;
  return e;
}

void Canvas::ReassembleVertices() {
  vertices_.clear();
  for (Entry& e : entries_) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    if (e.dirty)
      vertices_.insert(vertices_.end(), fresh_.begin() + e.freshFirst, fresh_.begin() + e.freshFirst + e.freshCount);
    else if (e.carried)
      vertices_.insert(vertices_.end(), oldVertices_.begin() + e.first, oldVertices_.begin() + e.first + e.count);
    // Overwritten only after the copy, which needed the old position.
    e.first = first;
    e.carried = false;
  }
}

void Canvas::RecollectNode(GameObject& object, std::uint32_t parent, bool isStart) {
  if (!object.activeInHierarchy()) return;
  // The node is stored before its children are visited, so a parent's index is smaller than its
  // children's and its matrix is ready when theirs are computed.
  const auto index = static_cast<std::uint32_t>(nodes_.size());
  Node node;
  node.object = &object;
  node.parent = parent;
  const Transform& t = object.transform();
  node.position = t.localPosition();
  node.rotation = t.localRotation();
  node.scale = t.localScale();
  node.firstGroup = static_cast<std::uint32_t>(groups_.size());
  node.firstEntry = static_cast<std::uint32_t>(entries_.size());
  for (const auto& owned : object.components()) {
    Component* c = owned.get();
    if (auto* g = dynamic_cast<Graphic*>(c)) {
      // Disabled graphics get an entry too, unlike in Collect, so switching one on or off only
      // marks it dirty and needs no collection.
      entries_.push_back(CarriedEntry(g, index));
      if (g->canvas_.get() != this) g->canvas_ = this;
    } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
      groups_.push_back(group);
    } else if (auto* nested = dynamic_cast<Canvas*>(c); nested && !isStart) {
      // Recorded even when it draws as part of this canvas, so that WalkNode can notice when its
      // override or enabled flag changes.
      node.nested = nested;
      node.separate = nested->enabled() && nested->overrideSorting;
    }
  }
  if (node.separate) {
    // The node itself stays as a marker for the walk, but its groups and graphics belong to the
    // other canvas.
    groups_.resize(node.firstGroup);
    entries_.resize(node.firstEntry);
  }
  node.groupCount = static_cast<std::uint32_t>(groups_.size()) - node.firstGroup;
  node.entryCount = static_cast<std::uint32_t>(entries_.size()) - node.firstEntry;
  nodes_.push_back(node);
  if (node.separate) return;
  for (const auto& child : object.children()) RecollectNode(*child, index, false);
}

bool Canvas::Walk(bool moved) {
  std::uint32_t cursor = 0;
  // The cursor check catches objects that vanished from the end: with five nodes recorded and four
  // met, nothing differs along the way, yet the result is false.
  return WalkNode(gameObject(), 0, moved, AboveState(), cursor) && cursor == nodes_.size();
}

// Compares the hierarchy with what was collected while following poses and groups down it; false
// as soon as it differs.
bool Canvas::WalkNode(GameObject& object, std::uint32_t parent, bool moved, GroupState state,
                      std::uint32_t& cursor) {
  // An inactive object uses up no node. If it had one when collected, the next active object meets
  // the wrong node, or nodes are left over at the end.
  if (!object.activeInHierarchy()) return true;
  if (cursor == nodes_.size()) return false;
  const std::uint32_t index = cursor++;
  Node& n = nodes_[index];
  if (n.object != &object) return false;
  if (n.nested && (n.nested->enabled() && n.nested->overrideSorting) != n.separate) return false;
  if (n.separate) return true;
  const Transform& t = object.transform();
  // A changed pose sets `moved` for this object and everything below it. Siblings received their
  // own copy and aren't recomputed.
  if (t.localPosition() != n.position || t.localRotation() != n.rotation || t.localScale() != n.scale) {
    n.position = t.localPosition();
    n.rotation = t.localRotation();
    n.scale = t.localScale();
    moved = true;
  }
  // The canvas's own pose is in the base already.
  if (moved) n.matrix = index == 0 ? base_ : nodes_[parent].matrix * t.localMatrix();
  for (std::uint32_t g = 0; g < n.groupCount; ++g) state = ApplyGroup(*groups_[n.firstGroup + g], state);
  for (std::uint32_t i = 0; i < n.entryCount; ++i) {
    Entry& e = entries_[n.firstEntry + i];
    const bool enabled = e.graphic->enabled();
    // Compared with the matrix the triangles were made with, so a parent that moved without
    // changing the result costs no new mesh.
    if ((moved && n.matrix != e.matrix) || state.alpha != e.alpha || enabled != e.enabled) e.dirty = true;
    e.alpha = state.alpha;
    e.enabled = enabled;
  }
  for (const auto& child : object.children())
    if (!WalkNode(*child, index, moved, state, cursor)) return false;
  return true;
}

bool Canvas::RebuildDirty(bool& countsChanged) {
  bool runsChanged = false;
  fresh_.clear();
  for (Entry& e : entries_) {
    if (e.enabled && e.graphic->MeshInputsChanged()) e.dirty = true;
    if (!e.dirty) continue;
    e.freshFirst = static_cast<std::uint32_t>(fresh_.size());
    TextureRef texture = e.texture;
    // A disabled or fully transparent graphic ends with a fresh count of 0 and takes no room in
    // the vertex list.
    if (e.enabled && e.alpha > 0.0f) {
      scratch_.Clear();
      e.graphic->PopulateMesh(scratch_, e.alpha);
      ++e.graphic->meshBuilds_;
      ++counts_.meshes;
      // An empty mesh keeps the previous texture, because a graphic without triangles has no
      // influence on the runs.
      if (!scratch_.vertices().empty()) texture = e.graphic->mainTexture();
      e.graphic->OnMeshBuilt();
      const glm::mat4& m = nodes_[e.node].matrix;
      e.matrix = m;
      e.rect = e.graphic->rectTransform().rect();
      for (const UiVertex& v : scratch_.vertices())
        fresh_.push_back({glm::vec3(m * glm::vec4(v.position, 0.0f, 1.0f)), v.uv, v.color});
    }
    e.freshCount = static_cast<std::uint32_t>(fresh_.size()) - e.freshFirst;
    // Going from 6 vertices to 12 shifts everything behind it, so both the places and the runs
    // must be worked out again.
    if (e.freshCount != e.count) countsChanged = runsChanged = true;
    if (e.freshCount > 0 && !(texture == e.texture)) runsChanged = true;
    e.texture = texture;
  }
  return runsChanged;
}

// Gives every graphic its new place in vertices_, moving the triangles of those not made again.
// Those moving to the front go first, from the front, and those moving back last, from the back:
// only a graphic made again changes its count, so no move overwrites triangles still to be moved.
void Canvas::MoveCleanEntries() {
  std::uint32_t total = 0;
  for (Entry& e : entries_) {
    e.next = total;
    total += e.dirty ? e.freshCount : e.count;
  }
  // Grows before the moves and shrinks only after them, since clean triangles may still lie beyond
  // the new total. For counts 6, 6, 6 where the middle becomes 12, the new places are 0, 6 and 18,
  // the total is 24, and the last graphic moves from 12 to 18.
  if (total > vertices_.size()) vertices_.resize(total);
  const auto at = [&](std::uint32_t i) { return vertices_.begin() + i; };
  for (const Entry& e : entries_)
    if (!e.dirty && e.next < e.first) std::copy_n(at(e.first), e.count, at(e.next));
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (!it->dirty && it->next > it->first)
      std::copy_backward(at(it->first), at(it->first + it->count), at(it->next + it->count));
  vertices_.resize(total);
  // Dirty entries get their new place as well; PlaceTriangles then copies their fresh triangles
  // there.
  for (Entry& e : entries_) e.first = e.next;
}

// Only neighbours are joined, which keeps the draw order: textures one, two, one give three runs.
// Entries lie back to back in the vertex list, so joining just adds counts. Empty entries are
// skipped and don't split a run.
void Canvas::AssembleRuns() {
  runs_.clear();
  for (const Entry& e : entries_) {
    if (e.count == 0) continue;
    if (!runs_.empty() && runs_.back().texture == e.texture)
      runs_.back().count += e.count;
    else
      runs_.push_back({e.texture, e.first, e.count});
  }
  ++counts_.assemblies;
}

int Canvas::overlayOrder() const {
  auto* self = const_cast<Canvas*>(this);
  const int order = self->effectiveSortingOrder();
  // A world canvas with order 5 reports -1048571, below screen canvases with ordinary orders.
  return self->effectiveRenderMode() == RenderMode::WorldSpace ? order + kWorldCanvasOrderOffset : order;
}

float Canvas::overlayDistance(const glm::vec3& eye) const {
  auto* self = const_cast<Canvas*>(this);
  if (self->effectiveRenderMode() != RenderMode::WorldSpace) return 0.0f;
  return glm::length(self->transform().position() - eye);
}

void Canvas::DrawOverlay(render::Renderer& renderer) {
  UpdateGeometry();
  for (const Run& run : runs_) {
    const render::TextureId id = run.texture.atlas ? run.texture.atlas->TextureFor(renderer) : run.texture.id;
    // A view into the vertex list, valid until the geometry is next updated.
    const std::span<const render::Vertex2D> triangles(vertices_.data() + run.first, run.count);
    if (worldSpace_)
      renderer.DrawWorldTriangles(id, triangles, model_);
    else
      renderer.DrawScreenTriangles(id, triangles);
  }
}

// Can be called every frame: it does nothing once registered. A canvas that isn't separate stays
// out because the canvas above draws its graphics.
void Canvas::Register() {
  if (registeredWith_ || !isSeparate()) return;
  if (auto* rs = engine().GetSystem<render::RenderSystem>()) {
    rs->AddOverlay(this);
    registeredWith_ = rs;
  }
}

void Canvas::OnEnable() {
  Refresh();
  Register();
}

void Canvas::OnDisable() {
  if (registeredWith_) registeredWith_->RemoveOverlay(this);
  // Clearing this lets the canvas register again when enabled and keeps the destructor from
  // removing it a second time.
  registeredWith_ = nullptr;
}

void Canvas::LateUpdate() {
  // Also catches a drawing system added after the canvas was made.
  Register();
  Refresh();
}

}  // namespace engine::ui
