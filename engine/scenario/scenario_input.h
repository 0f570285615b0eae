#pragma once

#include <string>
#include <string_view>

namespace engine {

class GameObject;

// Calls a registered method on the first component of the object whose type has it. The argument
// text reads as an int, else a float, else a string, and is then passed as the method takes it.
// An exception from the method is logged as the engine logs a failing component, not thrown.
void CallScenarioMethod(GameObject& object, std::string_view method, const std::string* argument);

// Starts a routine by name on the first component of the object whose type has it. A start on a
// component that is not active in the scene does nothing, as in the game.
void StartScenarioRoutine(GameObject& object, std::string_view routine, const std::string* argument);

}  // namespace engine
