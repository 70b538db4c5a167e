#include "app/ScenarioScript.h"

#include <cmath>
#include <map>

namespace hammerhold {
namespace {

std::vector<std::string> Tokenize(const std::string& text, int line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
      ++i;
      continue;
    }
    if (text[i] == '#') break;
    std::string word;
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        const char c = text[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < text.size()) {
          const char escaped = text[i++];
          word += escaped == 'n' ? '\n' : escaped;  // \n is a line break
        } else {
          word += c;
        }
      }
      if (!closed) throw ScenarioError(line, "unterminated quote");
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') word += text[i++];
    }
    out.push_back(word);
  }
  return out;
}

struct Shape {
  size_t min, max;
  std::vector<size_t> numbers;  // argument positions that must be numbers
};

const std::map<std::string, Shape>& Shapes() {
  static const std::map<std::string, Shape> shapes = {
      {"wait", {1, 1, {0}}},     {"click", {1, 1, {}}}, {"down", {3, 4, {1, 2, 3}}}, {"drag", {3, 4, {1, 2, 3}}},
      {"up", {1, 2, {1}}},       {"key", {2, 2, {}}},   {"shot", {1, 1, {}}},  {"goto", {1, 2, {1}}},
  };
  return shapes;
}

const std::map<std::string, Shape>& ExpectShapes() {
  static const std::map<std::string, Shape> shapes = {
      {"active", {1, 1, {}}}, {"inactive", {1, 1, {}}},  {"text", {2, 2, {}}}, {"log", {1, 1, {}}},
      {"file", {1, 1, {}}},   {"timescale", {1, 1, {0}}}, {"slots", {0, 1, {}}},
      {"near", {3, 3, {2}}},  {"count", {2, 2, {1}}},     {"value", {3, 3, {}}},
      {"playing", {1, 1, {}}}, {"activates", {2, 2, {1}}},
  };
  return shapes;
}

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(v);
}

void Check(const Shape& shape, const std::vector<std::string>& args, int line, const std::string& what) {
  if (args.size() < shape.min || args.size() > shape.max)
    throw ScenarioError(line, "wrong number of arguments to " + what);
  for (size_t n : shape.numbers)
    if (n < args.size() && !IsNumber(args[n])) throw ScenarioError(line, "bad number '" + args[n] + "'");
}

}  // namespace

float ScenarioCommand::Number(size_t index) const { return std::stof(args.at(index)); }

int ScenarioCommand::Integer(size_t index, int fallback) const {
  return index < args.size() ? static_cast<int>(std::lround(std::stod(args[index]))) : fallback;
}

std::vector<ScenarioCommand> ParseScenario(std::istream& in) {
  std::vector<ScenarioCommand> out;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    auto words = Tokenize(text, line);
    if (words.empty()) continue;
    ScenarioCommand c;
    c.line = line;
    c.verb = words[0];
    c.args.assign(words.begin() + 1, words.end());
    c.source = text;
    if (c.verb == "expect") {
      if (c.args.empty()) throw ScenarioError(line, "expect what?");
      auto it = ExpectShapes().find(c.args[0]);
      if (it == ExpectShapes().end()) throw ScenarioError(line, "unknown expectation '" + c.args[0] + "'");
      Check(it->second, std::vector<std::string>(c.args.begin() + 1, c.args.end()), line, "expect " + c.args[0]);
    } else {
      auto it = Shapes().find(c.verb);
      if (it == Shapes().end()) throw ScenarioError(line, "unknown command '" + c.verb + "'");
      Check(it->second, c.args, line, c.verb);
      if (c.verb == "key" && c.args[1] != "down" && c.args[1] != "up")
        throw ScenarioError(line, "key takes down or up");
      if (c.verb == "wait" && c.Number(0) < 0) throw ScenarioError(line, "cannot wait a negative time");
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace hammerhold
