#pragma once
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

// A sprite (or, without one, a plain rectangle) tinted by `color`.
class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Where the fill starts: horizontal fills from the left or right, vertical from the bottom or top,
  // radial ones from the bottom, right, top or left edge's middle.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  // Shows the sprite at its own aspect ratio, as large as fits the rectangle.
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Kept within 0..1.
  void SetFillAmount(float amount);
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  TextureRef mainTexture() override { return {sprite ? sprite->texture : 0, nullptr}; }
  void PopulateMesh(MeshBuilder& out, float alpha) override;
  // "fillAmount" besides the colour channels.
  bool SetAnimatedValue(const std::string& property, float value) override;

  // The part of the rectangle the picture covers, after preserving the aspect.
  Rect DrawingRect();

 protected:
  bool MeshInputsChanged() override;

 private:
  void AddRadial(MeshBuilder& out, const Rect& r, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& c) const;
  float fillAmount_ = 1.0f;

  // The sprite's own fields are kept too: whoever made it may still change it in place.
  struct Look {
    const Sprite* sprite = nullptr;
    render::TextureId texture = 0;
    glm::ivec2 textureSize{0};
    Rect rect;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true, preserveAspect = false;
    float fillAmount = 1.0f;
    bool operator==(const Look&) const = default;
  };
  Look seenLook_;
};

// A texture shown directly, through a window of its texture coordinates.
class RawImage : public Graphic {
 public:
  render::TextureId texture = 0;
  // In texture space with (0, 0) at the picture's lower left; (0, 0, 1, 1) shows it all.
  Rect uvRect{0, 0, 1, 1};

  TextureRef mainTexture() override { return {texture, nullptr}; }
  void PopulateMesh(MeshBuilder& out, float alpha) override;

 protected:
  bool MeshInputsChanged() override;

 private:
  render::TextureId seenTexture_ = 0;
  Rect seenUvRect_;
};

}  // namespace engine::ui
