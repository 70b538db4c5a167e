/*
 * Supplies the scene paths in index order; reordering them changes every index.
 */
#include "game/controller/BuildScenes.h"

namespace hammerhold {

std::vector<std::string> BuildScenes() { return {"scenes/loading.json", "scenes/main.json"}; }

}  // namespace hammerhold
