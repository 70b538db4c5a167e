#pragma once
#include <string>
#include <vector>

namespace hammerhold {

// The scenes of the build, by build index: the loading scene first, the main
// scene at index 1.
std::vector<std::string> BuildScenes();

}  // namespace hammerhold
