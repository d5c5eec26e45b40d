/*
 * Turns gate and operation types into names and back through two tables in which a name's position
 * is the enumerator's number; both directions read the same table.
 */
#include "game/run/gate_type.h"

#include <array>

namespace {
// The order must follow the numbers in GateType: "Money" stands at index 6 because GateType::Money
// is 6. A name out of place would be wrong in both directions.
constexpr std::array<std::string_view, 8> kGateTypeNames = {"FireRate",   "Wood",       "WalkSpeed", "ChopSpeed",
                                                            "DoubleShot", "TripleShot", "Money",     "Damage"};
constexpr std::array<std::string_view, 5> kOperationNames = {"Add", "Multiply", "Subtract", "Divide", "None"};

template <typename E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  const int i = static_cast<int>(value);
  // The sign is tested before the cast, which would turn a negative value into a huge index.
  return i >= 0 && i < static_cast<int>(N) ? names[static_cast<std::size_t>(i)] : std::string_view{};
}

template <typename E, std::size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}
}  // namespace

std::string_view EnumName(GateType type) { return NameOf(kGateTypeNames, type); }
std::string_view EnumName(OperationType operation) { return NameOf(kOperationNames, operation); }
std::optional<GateType> ParseGateType(std::string_view name) { return Parse<GateType>(kGateTypeNames, name); }
std::optional<OperationType> ParseOperationType(std::string_view name) {
  return Parse<OperationType>(kOperationNames, name);
}
