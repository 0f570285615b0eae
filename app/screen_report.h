#pragma once

namespace engine {
class World;
}

// Prints what the screen shows: the scene, the pages and notices that are up, and their texts.
void PrintScreenReport(const engine::World& world);
