/*
 * Reads an asset file, and parses text only after a scan of its own, with failures reported as
 * JsonError. The scan bounds nesting and number size before nlohmann sees the text. Grammar is
 * left to the parser, so malformed text can pass the scan and fail later.
 */
#include "engine/core/JsonText.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

constexpr size_t kShownLength = 60;

std::string Shortened(std::string s) {
  if (s.size() > kShownLength) s = s.substr(0, kShownLength) + "...";
  return s;
}

bool StartsNumber(char c) { return c == '-' || (c >= '0' && c <= '9'); }
// Looser than JSON's grammar: 1-2 is one token here, strtod reads the 1, and the parser rejects it
// later.
bool InNumber(char c) { return StartsNumber(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The checks nlohmann cannot make with a place: depth and numbers that
// overflow a double (it reports those without line or column).
void CheckDepthAndNumbers(const std::string& text) {
  int depth = 0;
  size_t line = 1, lineStart = 0;
  bool inString = false, escaped = false;
  auto fail = [&](size_t at, const std::string& what) {
    // Columns count bytes from 1: with lineStart 4 and a number at index 5, the message says
    // column 2.
    throw JsonError("line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) + ": " + what);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      lineStart = i + 1;
    }
    if (inString) {
      // An escaped quote must not end the string, or brackets in the rest would count as nesting.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) fail(i, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    } else if (StartsNumber(c)) {
      size_t end = i;
      while (end < text.size() && InNumber(text[end])) ++end;
      const std::string token = text.substr(i, end - i);
      if (!std::isfinite(std::strtod(token.c_str(), nullptr)))
        fail(i, "the number " + Shortened(token) + " is out of range");
      // The loop's ++i then lands on the first character after the token.
      i = end - 1;
    }
  }
}

}  // namespace

nlohmann::json ParseJsonText(const std::string& text) {
  CheckDepthAndNumbers(text);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..."
    std::string what = e.what();
    if (const size_t close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    if (what.size() > 300) what = what.substr(0, 300) + "...";
    throw JsonError("not JSON: " + what);
  }
}

std::string ReadAssetText(const std::filesystem::path& file) {
  // With ec a failed lookup yields a status for the checks below instead of throwing.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status)) throw JsonError("is a folder, not a file");
  if (!std::filesystem::exists(status)) throw JsonError("no such file");
  if (!std::filesystem::is_regular_file(status)) throw JsonError("is not a regular file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw JsonError("cannot be opened");
  std::stringstream ss;
  ss << in.rdbuf();
  // An empty file sets failbit on ss, not badbit on in, so it returns empty text.
  if (in.bad()) throw JsonError("cannot be read");
  return ss.str();
}

std::string ShownJson(const nlohmann::json& value) {
  // Containers are only named, so dump never recurses here.
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  return Shortened(value.dump());
}

}  // namespace engine
