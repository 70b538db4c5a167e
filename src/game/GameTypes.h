#pragma once

namespace engine {
class TypeRegistry;
}

namespace hammerhold {

// The game's component types, registered in one place (GameTypes.cpp).
void RegisterGameTypes(engine::TypeRegistry& registry);

// The engine's types and then the game's, into the one registry; every
// program (the game, tests, benchmarks, fuzz targets) calls this first.
// Further calls do nothing.
void RegisterTypes();

}  // namespace hammerhold
