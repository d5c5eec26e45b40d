#pragma once
#include <glm/vec2.hpp>

// What a drop gives when it is collected.
enum class DropType : int { Money = 0, Wood = 1 };

// Kinds of carried or pooled items.
enum class ItemType : int { Last = 0 };

// Anything a bullet can hurt. pHitPoint is the x and y of the impact.
class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void TakeDamage(int pDamage, glm::vec2 pHitPoint) = 0;
};
