#pragma once
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/ScenarioScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hammerhold {

// Plays a scenario on the simulated clock: input as a person would give it,
// and expectations on what the game then shows. Returns 0 when every
// expectation held, 1 when one failed, 2 for a script that cannot run.
class ScenarioRunner {
 public:
  using ShotTaker = std::function<void(const std::string& file)>;

  ScenarioRunner(engine::Engine& engine, std::ostream& out, ShotTaker takeShot = nullptr);
  int Run(const std::vector<ScenarioCommand>& commands);

 private:
  void Execute(const ScenarioCommand& c);
  bool Expect(const ScenarioCommand& c, std::string& seen);
  void Frames(int count);
  void GoTo(const ScenarioCommand& c);
  void Fight(const ScenarioCommand& c);
  void CheckErrors();
  engine::SceneObject& Named(const std::string& name, int line) const;
  engine::Vec2 PointIn(const ScenarioCommand& c);

  engine::Engine& engine_;
  std::ostream& out_;
  ShotTaker takeShot_;
  engine::LogCapture log_;
  std::map<int, engine::Vec2> pointers_;
  std::vector<std::string> expectedErrors_;
  int passed_ = 0, failed_ = 0;
};

// Reads the file and runs it; a script that cannot be read or run gives 2.
int RunScenarioFile(engine::Engine& engine, const std::string& file, std::ostream& out,
                    ScenarioRunner::ShotTaker takeShot);

}  // namespace hammerhold
