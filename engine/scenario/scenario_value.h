#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/core/value.h"

namespace engine {

struct FieldDesc;

// How scenario queries print values: numbers in the shortest form that reads back the same, as
// plain decimals (100000, 0.0001) save for the very large or small, negative zero as 0; booleans
// as true/false; vectors and colours as comma-separated numbers.
[[nodiscard]] std::string FormatNumber(double number);
// A value held in a float prints as that float's shortest form (0.3f as 0.3, not 0.30000001).
[[nodiscard]] std::string FormatNumber(float number);
[[nodiscard]] std::string FormatNumber(int number);
[[nodiscard]] std::string FormatBool(bool value);
[[nodiscard]] std::string FormatVec3(const Vec3& v);
[[nodiscard]] std::string FormatColor(const Color& c);
// A registered field's value: number, bool, string, vector, colour, or the path of the object that
// a reference names ("null" when unset); arrays as their elements joined by ",".
[[nodiscard]] std::string FormatFieldValue(const FieldDesc& field, const Value& value);

// Script arguments read strictly: the whole text must be the number.
[[nodiscard]] std::optional<double> ParseScenarioNumber(std::string_view text);
[[nodiscard]] std::optional<int> ParseScenarioInt(std::string_view text);

// A value as failure messages show it: in double quotes, with the script's escapes.
[[nodiscard]] std::string QuoteScenarioValue(std::string_view text);

// The operators of expect and until.
[[nodiscard]] bool IsComparison(std::string_view op);
// Whether `actual OP expected` holds: numerically when both read as numbers; == and != number by
// number for comma-separated lists of the same length, ~= within 0.0001 per element; else as
// strings (== and != only). Throws ScenarioFailure when the operator cannot compare these values.
[[nodiscard]] bool CompareScenarioValues(const std::string& actual, std::string_view op,
                                         const std::string& expected);

}  // namespace engine
