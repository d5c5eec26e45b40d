#pragma once

// The currency of a price or a value in island data. Signs always take wood; this only labels the data.
enum class ValueType : int { Wood = 0, Money = 1 };
