#pragma once

#include <span>
#include <string>

namespace engine {

class ScenarioContext;

// The commands that speak for the physics world: contact reports handed to the running physics
// system as its next step's own (each runs frames until they have been delivered, so the next
// line sees their effect), and a body moved onto a marker. Each fails its line when a reference
// finds nothing, an object has no collider, or no physics runs.
void RunTriggerEnter(ScenarioContext& context, std::span<const std::string> args);
void RunTriggerStay(ScenarioContext& context, std::span<const std::string> args);
void RunTriggerExit(ScenarioContext& context, std::span<const std::string> args);
void RunCollide(ScenarioContext& context, std::span<const std::string> args);
void RunPlace(ScenarioContext& context, std::span<const std::string> args);

}  // namespace engine
