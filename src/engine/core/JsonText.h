#pragma once
// JSON asset files read so that no file, however broken, can crash the game:
// nesting is bounded before parsing (our readers and nlohmann's dump
// recurse), every number must fit a double, a folder in place of a file is
// named as such, and each failure says where in the file it is.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace engine {

// Deeper than any scene, prefab or clip needs; far from the stack's limit.
inline constexpr int kMaxJsonDepth = 64;

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Both throw JsonError saying what is wrong, with line and column where
// there is one.
nlohmann::json ParseJsonText(const std::string& text);
std::string ReadAssetText(const std::filesystem::path& file);

// The same, throwing the caller's own error type with the file's name first.
template <class Error>
nlohmann::json ParseJson(const std::string& text, const std::string& label) {
  try {
    return ParseJsonText(text);
  } catch (const JsonError& e) {
    throw Error(label + ": " + e.what());
  }
}

template <class Error>
nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  std::string text;
  try {
    text = ReadAssetText(file);
  } catch (const JsonError& e) {
    throw Error(file.string() + ": " + e.what());
  }
  return ParseJson<Error>(text, file.string());
}

// Whether a JSON number fits T: a field is never set to a wrapped or
// infinite value.
template <class T>
bool NumberFits(const nlohmann::json& j) {
  if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max());
    const int64_t v = j.get<int64_t>();
    if constexpr (std::is_unsigned_v<T>) return v >= 0 && static_cast<uint64_t>(v) <= std::numeric_limits<T>::max();
    else return v >= std::numeric_limits<T>::lowest() && v <= std::numeric_limits<T>::max();
  } else {
    const double v = j.get<double>();
    return std::isfinite(v) && v >= std::numeric_limits<T>::lowest() && v <= std::numeric_limits<T>::max();
  }
}

// A value for an error message: short, whatever the value holds.
std::string ShownJson(const nlohmann::json& value);

}  // namespace engine
