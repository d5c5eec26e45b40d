#pragma once
#include "game/run/gate_type.h"

// A gate's two settings as a data asset. Gates read their own fields, not these.
struct GateData {
  virtual ~GateData() = default;
  ::GateType GateType = ::GateType::FireRate;
  ::OperationType OperationType = ::OperationType::Add;
};

struct FireRateGateData : GateData {};
