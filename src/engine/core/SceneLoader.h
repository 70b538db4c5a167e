#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Engine;

// Reads scene and prefab files (JSON):
//   {"objects": [{"id": "door", "name": "Door", "active": true, "parent": "room",
//                 "transform": {"position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1]},
//                 "components": [{"type": "BoxCollider", "size": [1,2,1]}]},
//                {"id": "hero", "prefab": "hero", "parent": "room",
//                 "overrides": {"Player.speed": 4, "Body/MeshRenderer.color": [1,0,0,1]}}]}
// A prefab's objects are addressed from outside as "instanceId/innerId".
// A broken file is refused whole with a SceneError naming file and place.
class SceneLoader {
 public:
  static std::vector<std::unique_ptr<SceneObject>> LoadFile(const std::filesystem::path& file);
  static std::vector<std::unique_ptr<SceneObject>> LoadText(const std::string& text, const std::string& label);
  static std::filesystem::path PrefabFile(const std::string& name);
};

// Loads a prefab into the engine and returns its root.
SceneObject& SpawnPrefab(Engine& engine, const std::string& name);

}  // namespace engine
