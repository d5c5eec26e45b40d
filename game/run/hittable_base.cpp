/*
 * Forwards each hit unchanged to dropTarget, which must be set before then.
 */
#include "game/run/hittable_base.h"

#include "game/core/singleton.h"
#include "game/run/drop_base.h"

void HittableBase::TakeDamage(int pDamage, glm::vec2 pHitPoint) {
  Require(dropTarget, "myBase", "HittableBase.TakeDamage").TakeDamage(pDamage, pHitPoint);
}
