#pragma once
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hammerhold {

// A scenario file that cannot be run: unknown command, bad number, unknown name.
class ScenarioError : public std::runtime_error {
 public:
  ScenarioError(int line, const std::string& what)
      : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

struct ScenarioCommand {
  int line = 0;
  std::string verb;               // wait, click, down, drag, up, key, goto, expect, shot
  std::vector<std::string> args;  // quoted words arrive unquoted
  std::string source;             // the line as written, for the report

  float Number(size_t index) const;
  int Integer(size_t index, int fallback) const;
};

// One command a line; '#' starts a comment outside quotes. Checks the shape
// of every command before anything runs.
std::vector<ScenarioCommand> ParseScenario(std::istream& in);

}  // namespace hammerhold
