/*
 * Copies, moves and destroys a Value through its variant; object and component pointers are
 * copied, never owned.
 */
#include "engine/core/value.h"

namespace engine {

Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept = default;
Value::~Value() = default;

}  // namespace engine
