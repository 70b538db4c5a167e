/*
 * Turns script text into commands whose argument counts and numbers are already checked, so the
 * code that plays them can index args and numbers directly. Each line is split into words, its
 * verb or expectation is looked up in a table of shapes, and Check applies that shape. The first
 * problem throws a ScenarioError with its line number, so a caller gets either the full list or
 * none of it.
 */
#include "app/ScenarioScript.h"

#include <cmath>
#include <iterator>
#include <map>
#include <utility>

#include "app/Words.h"
#include "engine/platform/SdlInput.h"

namespace hammerhold {
namespace {

// Carriage returns count as blanks, so files with Windows line ends work. A '#' starts a comment
// just where a word could begin: a#b stays one word. A quoted "" yields an empty word.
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

// A number a command takes at an argument position, and what it may be.
struct NumberRule {
  // Counted from the first argument, or for an expectation from the word after its kind.
  size_t at;
  double min, max;
  bool integer;
  const char* what;
};

// An hour of game time is 216,000 frames: far more than a scenario needs,
// far less than a frame count can hold.
constexpr double kMaxWait = 3600;
// Canvas units from an element's pivot; the reference canvas is 1280x720.
constexpr double kMaxOffset = 10000;
// Position 1, because argument 0 is the element's name.
constexpr NumberRule kX{1, -kMaxOffset, kMaxOffset, false, "an x offset"};
constexpr NumberRule kY{2, -kMaxOffset, kMaxOffset, false, "a y offset"};
constexpr double kMaxPointer = 15;

struct Shape {
  // How many arguments are allowed, both ends included; the kind of an expectation is not counted.
  size_t min, max;
  std::vector<NumberRule> numbers;
};

const std::map<std::string, Shape>& Shapes() {
  static const std::map<std::string, Shape> shapes = {
      {"wait", {1, 1, {{0, 0, kMaxWait, false, "seconds"}}}},
      {"click", {1, 1, {}}},
      {"down", {3, 4, {kX, kY, {3, 0, kMaxPointer, true, "a pointer"}}}},
      {"drag", {3, 4, {kX, kY, {3, 0, kMaxPointer, true, "a pointer"}}}},
      {"up", {1, 2, {{1, 0, kMaxPointer, true, "a pointer"}}}},
      {"key", {2, 2, {}}},
      {"shot", {1, 1, {}}},
      {"goto", {1, 2, {{1, 0, 1000, false, "a distance"}}}},
      {"fight", {1, 1, {{0, 0, kMaxWait, false, "seconds"}}}},
  };
  return shapes;
}

const std::map<std::string, Shape>& ExpectShapes() {
  static const std::map<std::string, Shape> shapes = {
      {"active", {1, 1, {}}},    {"inactive", {1, 1, {}}}, {"text", {2, 2, {}}},
      {"log", {1, 1, {}}},       {"error", {1, 1, {}}},    {"file", {1, 1, {}}},
      {"timescale", {1, 1, {{0, 0, 100, false, "a time scale"}}}},
      {"slots", {0, 1, {}}},     {"near", {3, 3, {{2, 0, 10000, false, "a distance"}}}},
      {"count", {2, 2, {{1, 0, 100000, true, "a count"}}}}, {"value", {3, 3, {}}},     {"playing", {1, 1, {}}},
      {"activates", {2, 2, {{1, 0, kMaxWait, false, "seconds"}}}},
  };
  return shapes;
}

double ReadNumber(const std::string& word, const NumberRule& rule, int line) {
  const auto v = FiniteNumber(word);
  // The floor comparison accepts 3.0 for an integer and refuses 3.5. An empty v is tested first,
  // as the other tests read it.
  if (!v || *v < rule.min || *v > rule.max || (rule.integer && *v != std::floor(*v)))
    throw ScenarioError(line, Quoted(word) + " is not " + rule.what + " from " + NumberText(rule.min) + " to " +
                                  NumberText(rule.max));
  return *v;
}

// Reads the numbers at their places; `offset` is where args begins within the command's own words.
void Check(const Shape& shape, ScenarioCommand& c, size_t offset, const std::string& what) {
  // For "expect near a b 5", args holds four words and offset is 1, so count is 3 and the rule at
  // 2 reads args[3] into numbers[3].
  const size_t count = c.args.size() - offset;
  if (count < shape.min || count > shape.max) throw ScenarioError(c.line, "wrong number of arguments to " + what);
  // numbers gets the same length as args, so one index serves both. NaN marks arguments that are
  // not numbers.
  c.numbers.assign(c.args.size(), std::nan(""));
  // A rule past the given arguments belongs to an optional one that was left out.
  for (const NumberRule& rule : shape.numbers)
    if (rule.at < count) c.numbers[offset + rule.at] = ReadNumber(c.args[offset + rule.at], rule, c.line);
}

}  // namespace

std::string Quoted(std::string_view word, size_t shown) { return "'" + Shortened(word, shown) + "'"; }

// The fallback stands for an omitted argument. One that is present must have an integer rule,
// since converting the NaN of any other to int is undefined.
int ScenarioCommand::Integer(size_t index, int fallback) const {
  return index < args.size() ? static_cast<int>(numbers.at(index)) : fallback;
}

std::vector<ScenarioCommand> ParseScenario(std::istream& in) {
  std::vector<ScenarioCommand> out;
  std::string text;
  // Blank and comment lines are counted too, so a message gives the line as an editor shows it.
  for (int line = 1; std::getline(in, text); ++line) {
    auto words = Tokenize(text, line);
    if (words.empty()) continue;
    ScenarioCommand c;
    c.line = line;
    c.verb = std::move(words[0]);
    c.args.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
    if (c.verb == "expect") {
      if (c.args.empty()) throw ScenarioError(line, "expect what?");
      auto it = ExpectShapes().find(c.args[0]);
      if (it == ExpectShapes().end()) throw ScenarioError(line, "unknown expectation " + Quoted(c.args[0]));
      Check(it->second, c, 1, "expect " + c.args[0]);
    } else {
      auto it = Shapes().find(c.verb);
      if (it == Shapes().end()) throw ScenarioError(line, "unknown command " + Quoted(c.verb));
      Check(it->second, c, 0, c.verb);
      // These tests read both arguments, so they must follow Check, which has made sure there are
      // two.
      if (c.verb == "key" && !engine::IsKeyName(c.args[0]))
        throw ScenarioError(line, Quoted(c.args[0]) + " is not a key name (SDL's, in lower case)");
      if (c.verb == "key" && c.args[1] != "down" && c.args[1] != "up")
        throw ScenarioError(line, "key takes down or up");
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace hammerhold
