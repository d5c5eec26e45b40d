#pragma once

// The pace shared by the island's signs: while the character stands in one, wood goes in at most
// once per interval; each deposit is as large as the current size, the size grows by one per growth
// time and never exceeds what is still missing, and a deposit the wood cannot cover is retried at
// once, one smaller, down to a single piece.
struct DepositPacing {
  float interval;
  float growthTime;

  // True when `depositAmount` pieces of wood were taken this step.
  bool TakeWood(float dt, float& elapsedTime, float& elapsedTimeSinceEnter, int& depositAmount, int currCost,
                const char* caller) const;
  void Grow(float& elapsedTimeSinceEnter, int& depositAmount, int currCost) const {
    if (elapsedTimeSinceEnter < growthTime) return;
    ++depositAmount;
    elapsedTimeSinceEnter = 0.0f;
    if (currCost < depositAmount) depositAmount = currCost;
  }
};
