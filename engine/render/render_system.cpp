/*
 * Runs the drawing side of a frame. OnAnimate advances the particles; OnDraw then gathers light
 * and camera, begins the backend's frame, draws meshes, blended sprites and particles, and
 * overlays, and ends and presents it. The order matters because blended things must land on a
 * finished opaque scene and overlays on top of both. Working lists are members, so their storage
 * is reused from frame to frame.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine::render {

RenderSystem::RenderSystem(std::unique_ptr<Renderer> backend) : backend_(std::move(backend)) {}

RenderSystem::~RenderSystem() = default;

// Null and repeated drawers are ignored. The pointer is not owned, so a drawer must be removed
// before it is destroyed.
void RenderSystem::AddOverlay(OverlayDrawer* drawer) {
  if (drawer && std::find(overlays_.begin(), overlays_.end(), drawer) == overlays_.end()) overlays_.push_back(drawer);
}

void RenderSystem::RemoveOverlay(OverlayDrawer* drawer) {
  overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), drawer), overlays_.end());
}

void RenderSystem::OnAnimate(Engine& engine, float dt) {
  engine.ForEachObjectOfType<ParticleSystem>([dt](ParticleSystem* ps) {
    if (ps->enabled()) ps->Simulate(dt);
    return true;
  });
}

TextureId RenderSystem::ParticleTexture() {
  // Made on first need and then reused; if creation gave 0, the next call tries again.
  if (particleDot_) return particleDot_;
  constexpr int n = 32;
  std::vector<std::uint8_t> px(n * n * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixel centres are mapped to -1..1 on both axes, so the leftmost column lies at -0.96875
      // and the dot is symmetric.
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      // Doubling keeps the dot solid out to half its radius, then fades it to nothing at the rim:
      // at distance 0.75, a is 0.25 and the alpha byte 128.
      px[(y * n + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(255 * std::min(1.0f, a * 2.0f)));
    }
  particleDot_ = backend_->CreateTexture(n, n, px.data());
  return particleDot_;
}

// The list is kept between frames: only what was enabled, disabled or changed since is looked at
// again, and a transform that did not move hands over its cached matrix.
void RenderSystem::DrawMeshes(Engine& engine) {
  // The full walk is needed only on the first draw, as later renderers join the list when they are
  // enabled.
  if (!adopted_) {
    engine.ForEachObjectOfType<MeshRenderer>([this](MeshRenderer* r) {
      if (r->enabled()) drawList_.Join(*r);
      return true;
    });
    adopted_ = true;
  }
  // Must come before the entries are read, so that they reflect the changes since the last frame.
  drawList_.Update();
  for (const DrawList::Entry& e : drawList_.entries()) {
    MeshRenderer& r = *e.renderer;
    if (!e.mesh || !e.material) {
      // The flag limits the error to one line per renderer instead of one every frame.
      if (!r.reportedMissing_)
        Log::Error("MeshRenderer on '" + r.gameObject().name() + "' has no " + (e.mesh ? "material" : "mesh") +
                   "; it is not drawn");
      r.reportedMissing_ = true;
      continue;
    }
    backend_->DrawMesh(*e.mesh, *e.material, r.transform().localToWorldMatrix());
  }
}

void RenderSystem::DrawScene(Engine& engine, const glm::vec3& cameraPosition, const glm::vec3& cameraRight,
                             const glm::vec3& cameraUp) {
  DrawMeshes(engine);

  // Sprites and particles blend over the opaque scene: by sorting order, then far to near.
  auto& blended = blended_;
  blended.clear();
  engine.ForEachObjectOfType<SpriteRenderer>([&](SpriteRenderer* s) {
    if (s->enabled() && s->sprite && s->color.a > 0.0f)
      blended.push_back({s->sortingOrder, glm::length(s->transform().position() - cameraPosition), s, nullptr,
                         blended.size()});
    return true;
  });
  engine.ForEachObjectOfType<ParticleSystem>([&](ParticleSystem* p) {
    if (p->enabled() && p->particleCount() > 0)
      blended.push_back({0, glm::length(p->transform().position() - cameraPosition), nullptr, p, blended.size()});
    return true;
  });
  // Stable by construction order: ties keep the order they were found in (no sort buffer each frame).
  std::sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) {
    // Order 0 at distances 5 and 10 and order 1 at 20 draw as 10, 5, 20: distance counts only
    // within one order.
    if (a.order != b.order) return a.order < b.order;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.index < b.index;
  });
  for (const Blended& b : blended) {
    // AppendTriangles adds to the list, so leftovers would be drawn again with the next item.
    scratch_.clear();
    if (b.sprite) {
      b.sprite->AppendTriangles(scratch_);
      backend_->DrawWorldTriangles(b.sprite->sprite->texture, scratch_, b.sprite->transform().localToWorldMatrix());
    } else {
      b.particles->AppendTriangles(cameraRight, cameraUp, scratch_);
      const TextureId tex = b.particles->texture ? b.particles->texture : ParticleTexture();
      // Particle vertices are already in world space, hence the identity matrix where a sprite
      // passes its own.
      backend_->DrawWorldTriangles(tex, scratch_, glm::mat4(1.0f));
    }
  }
}

void RenderSystem::SortOverlays(const glm::vec3& eye) {
  overlayOrder_.clear();
  for (OverlayDrawer* d : overlays_) overlayOrder_.push_back({d->overlayOrder(), d->overlayDistance(eye), d});
  // A stable insertion sort into a kept list: few overlays, and no buffer each frame.
  for (std::size_t i = 1; i < overlayOrder_.size(); ++i) {
    // Copied out because the shifting below overwrites its slot. DrawsBefore is false for equal
    // keys, so those keep the order in which they were added.
    const OverlayKey k = overlayOrder_[i];
    std::size_t j = i;
    for (; j > 0 && k.DrawsBefore(overlayOrder_[j - 1]); --j) overlayOrder_[j] = overlayOrder_[j - 1];
    overlayOrder_[j] = k;
  }
}

void RenderSystem::OnDraw(Engine& engine) {
  FrameSetup f;
  // At least 1 each way, so the aspect ratio below never divides by zero.
  f.size = {std::max(engine.screen.width, 1), std::max(engine.screen.height, 1)};
  f.ambient = settings_.ambientLight;
  f.lightDirection = glm::normalize(settings_.defaultLightDirection);
  f.lightColor = settings_.defaultLightColor;
  // The first enabled light found replaces the default direction and colour; returning false ends
  // the search, so further lights have no effect.
  engine.ForEachObjectOfType<Light>([&](Light* light) {
    if (!light->enabled()) return true;
    f.lightDirection = glm::normalize(light->transform().forward());
    f.lightColor = light->color * light->intensity;
    return false;
  });
  Camera* camera = Camera::main(engine);
  // Without a camera the frame is still cleared and presented, and overlays still draw, but the
  // scene is left out.
  f.clearColor = camera ? camera->backgroundColor : settings_.fallbackClearColor;
  if (camera) {
    f.view = camera->viewMatrix();
    f.projection = camera->projectionMatrix(static_cast<float>(f.size.x) / static_cast<float>(f.size.y));
    f.cameraPosition = camera->transform().position();
  }

  backend_->BeginFrame(f);
  if (camera && settings_.draw)
    DrawScene(engine, f.cameraPosition, camera->transform().right(), camera->transform().up());
  else
    drawList_.DropLeft();  // what left must not be held for a frame that may never come
  if (settings_.draw) DrawOverlays(f.cameraPosition);
  backend_->EndFrame();
  backend_->Present();
  // Start-up time is measured to this line.
  if (framesDrawn_++ == 0) Log::Info(std::string("Renderer: first frame drawn (") + backend_->name() + ")");
}

void RenderSystem::DrawOverlays(const glm::vec3& eye) {
  SortOverlays(eye);
  // Walks the sorted copy, so a drawer may change overlays_ meanwhile; one added during drawing
  // waits for the next frame.
  for (const OverlayKey& k : overlayOrder_) {
    OverlayDrawer* d = k.drawer;
    // An overlay may take another off the list while drawing; that one is skipped.
    if (std::find(overlays_.begin(), overlays_.end(), d) != overlays_.end()) d->DrawOverlay(*backend_);
  }
}

bool RenderSystem::SaveScreenshot(const std::string& path) { return SavePng(path, ReadScreen()); }

}  // namespace engine::render
