/*
 * Converts field values to text, reads numbers back from text and compares the two. Formatting
 * goes from FormatFieldValue through a scalar step to the formatter for the held type, and
 * floating-point numbers end in ToChars. Comparison takes only text: CompareScenarioValues tries
 * both sides as number lists and falls back to plain strings for equality. Nothing is shared
 * between calls, and operands an operator cannot handle raise ScenarioFailure.
 */
#include "engine/scenario/scenario_value.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/scenario/scenario_parser.h"

namespace engine {
namespace {

constexpr double kTolerance = 0.0001;

// Plain decimals across the range a script meets (100000, not 1e+05; 0.0001, not 1e-04), the
// exponent form only far outside it; negative zero prints as 0, so "0,0,0" matches a resting
// position. Either way the text is the shortest that reads back as the same number.
template <class T>
std::string ToChars(T number) {
    // Negative zero equals zero, so this test catches both signs.
    if (number == 0) return "0";
    const T magnitude = number < 0 ? -number : number;
    // The lower bound is included and the upper is not: 1e-7 prints as 0.0000001, but 1e21 prints
    // as 1e+21. NaN fails both tests and takes the general form.
    const bool plain = magnitude >= static_cast<T>(1e-7) && magnitude < static_cast<T>(1e21);
    char buffer[128];
    auto [end, ec] = plain ? std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed)
                           : std::to_chars(buffer, buffer + sizeof buffer, number);
    if (ec != std::errc()) return "?";
    return std::string(buffer, end);
}

// Strips spaces only; a tab stays in the text and makes the number unreadable.
std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// A number or a comma-separated list of them ("1,2.5,0", also written "1, 2.5, 0").
std::optional<std::vector<double>> ReadNumberList(std::string_view text) {
    std::vector<double> numbers;
    while (true) {
        // Without a comma, substr takes all that is left, which is the last number. An empty piece
        // is not a number, so "1,,2", "1," and an empty text all give no list.
        size_t comma = text.find(',');
        auto number = ParseScenarioNumber(TrimSpaces(text.substr(0, comma)));
        if (!number) return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string_view::npos) return numbers;
        text.remove_prefix(comma + 1);
    }
}

std::string FormatReference(const Value& value) {
    if (value.Is<GameObject*>() && value.As<GameObject*>()) return value.As<GameObject*>()->Path();
    // A component prints its owner's path, so a reference to a component and one to its object
    // read alike.
    if (value.Is<Component*>() && value.As<Component*>()) return value.As<Component*>()->Owner().Path();
    return "null";
}

std::string FormatScalar(const FieldDesc& field, const Value& value) {
    if (value.Is<bool>()) return FormatBool(value.As<bool>());
    if (value.Is<int>()) return FormatNumber(value.As<int>());
    if (value.Is<double>()) {
        // Float fields travel as doubles; one that a float holds exactly prints as that float.
        double d = value.As<double>();
        float f = static_cast<float>(d);
        // A float 0.3 arrives as 0.30000001192092896, survives the round trip through float and
        // prints as 0.3. A true double 0.3 does not survive it, so it is printed as a double, also
        // 0.3.
        return static_cast<double>(f) == d ? FormatNumber(f) : FormatNumber(d);
    }
    if (value.Is<std::string>()) return value.As<std::string>();
    if (value.Is<Vec3>()) return FormatVec3(value.As<Vec3>());
    if (value.Is<Color>()) return FormatColor(value.As<Color>());
    if (value.Is<SceneTemplate>()) return value.As<SceneTemplate>().Name();
    if (value.Is<CallBinding>()) {
        const CallBinding& call = value.As<CallBinding>();
        return call.Type + "." + call.Method;
    }
    // Reached when no type above matched. The field's kind decides here, so an unset reference
    // prints "null" and not an empty string.
    if (field.Kind == FieldKind::Object || field.Kind == FieldKind::Component) return FormatReference(value);
    return "";
}

bool CompareNumbers(double a, std::string_view op, double b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    // What remains is ~=, as callers have checked the operator. The tolerance is absolute: 1.00005
    // matches 1, while 1.001 does not.
    return std::fabs(a - b) <= kTolerance;
}

bool Near(const std::string& actual, const std::string& expected) {
    auto a = ReadNumberList(actual);
    auto b = ReadNumberList(expected);
    // The message quotes the side that could not be read, or the actual value if neither could.
    if (!a || !b)
        throw ScenarioFailure("~= compares numbers or lists of numbers, not \"" + (a ? expected : actual) +
                              "\"");
    if (a->size() != b->size())
        throw ScenarioFailure("~= compares lists of the same length: " + actual + " and " + expected);
    for (size_t i = 0; i < a->size(); ++i)
        if (!CompareNumbers((*a)[i], "~=", (*b)[i])) return false;
    return true;
}

// A plus sign is how some write a positive number, and from_chars takes none; "+-1" stays bad.
std::string_view WithoutPlusSign(std::string_view text) {
    // "+5" becomes "5". A lone "+" and "++1" are left as they are, so from_chars rejects them.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<double> ParseScenarioNumber(std::string_view text) {
    text = WithoutPlusSign(text);
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // Parsing must reach the end of the text: "12px" stops at the p and is refused, as is "1e999",
    // which is out of range.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan", which are not wanted as script numbers.
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<int> ParseScenarioInt(std::string_view text) {
    text = WithoutPlusSign(text);
    int i = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
    // "2.5" stops at the point and 3000000000 overflows a 32-bit int, so neither gives a value.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return i;
}

std::string QuoteScenarioValue(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '\t') {
            out += "\\t";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

std::string FormatNumber(double number) {
    return ToChars(number);
}
std::string FormatNumber(float number) {
    return ToChars(number);
}
std::string FormatNumber(int number) {
    return std::to_string(number);
}
std::string FormatBool(bool value) {
    return value ? "true" : "false";
}

std::string FormatVec3(const Vec3& v) {
    return FormatNumber(v.x) + "," + FormatNumber(v.y) + "," + FormatNumber(v.z);
}

// Alpha is always written, so opaque red is "1,0,0,1" and does not equal "1,0,0".
std::string FormatColor(const Color& c) {
    return FormatNumber(c.r) + "," + FormatNumber(c.g) + "," + FormatNumber(c.b) + "," + FormatNumber(c.a);
}

std::string FormatFieldValue(const FieldDesc& field, const Value& value) {
    if (!value.Is<ValueList>()) return FormatScalar(field, value);
    std::string out;
    // Lists of vectors flatten: 1,0,0 and 0,1,0 come out as 1,0,0,0,1,0. An empty list gives an
    // empty string.
    for (const Value& element : value.As<ValueList>()) {
        if (!out.empty()) out += ",";
        out += FormatScalar(field, element);
    }
    return out;
}

bool IsComparison(std::string_view op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=" || op == "~=";
}

bool CompareScenarioValues(const std::string& actual, std::string_view op, const std::string& expected) {
    if (!IsComparison(op)) throw ScenarioFailure("unknown operator " + std::string(op));
    if (op == "~=") return Near(actual, expected);
    auto a = ReadNumberList(actual);
    auto b = ReadNumberList(expected);
    // Single numbers accept every operator, so 10 > 9 holds by value though "10" sorts before "9"
    // as text.
    if (a && b && a->size() == 1 && b->size() == 1) return CompareNumbers(a->front(), op, b->front());
    const bool equality = op == "==" || op == "!=";
    // Positions and colours compare number by number, so 1.0,0,0 equals 1,0,0.
    if (a && b && a->size() == b->size() && equality) return (*a == *b) == (op == "==");
    if (op == "==") return actual == expected;
    if (op == "!=") return actual != expected;
    throw ScenarioFailure(std::string(op) + " compares numbers, not \"" +
                          (a && a->size() == 1 ? expected : actual) + "\"");
}

}  // namespace engine
