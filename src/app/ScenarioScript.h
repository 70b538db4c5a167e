#pragma once
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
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

// A word of the script, or of the log, as a message repeats it: quoted, and
// cut short when it is long.
std::string Quoted(std::string_view word, size_t shown = 40);

struct ScenarioCommand {
  int line = 0;
  std::string verb;               // wait, click, down, drag, up, key, goto, expect, shot
  std::vector<std::string> args;  // quoted words arrive unquoted
  std::vector<double> numbers;    // per argument, its value where the command takes a number

  double Number(size_t index) const { return numbers.at(index); }
  int Integer(size_t index, int fallback) const;
};

// One command a line; '#' starts a comment outside quotes. Checks the shape
// of every command, and the range of every number, before anything runs.
std::vector<ScenarioCommand> ParseScenario(std::istream& in);

}  // namespace hammerhold
