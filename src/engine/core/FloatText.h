#pragma once
#include <string>

namespace engine {

// The shortest decimal text that reads back as the same float ("0.1", "1e+20").
std::string ShortestFloatText(float value);

}  // namespace engine
