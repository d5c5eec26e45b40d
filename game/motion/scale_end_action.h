#pragma once

// What a LinearScale does once its scale has reached the end value.
enum class ScaleEndAction : int {
  DestroyGameObject = 0,
  DestroyComponent = 1,
  // Stays on its object, unregistered, ready to be started again.
  None = 2,
};
