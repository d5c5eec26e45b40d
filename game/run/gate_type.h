#pragma once
#include <optional>
#include <string_view>

// What a gate changes. The numbers are stored in level files.
enum class GateType : int {
  FireRate = 0,
  Wood = 1,
  WalkSpeed = 2,
  ChopSpeed = 3,
  DoubleShot = 4,
  TripleShot = 5,
  Money = 6,
  Damage = 7
};

// How a gate changes it.
enum class OperationType : int { Add = 0, Multiply = 1, Subtract = 2, Divide = 3, None = 4 };

// Member names; an out-of-range value has the empty name.
std::string_view EnumName(GateType type);
std::string_view EnumName(OperationType operation);
// Exact, case-sensitive member names.
std::optional<GateType> ParseGateType(std::string_view name);
std::optional<OperationType> ParseOperationType(std::string_view name);
