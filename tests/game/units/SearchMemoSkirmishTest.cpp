// Every answer the units' searches get during a skirmish, against a plain
// walk of the registry's lists at that moment.
#include <gtest/gtest.h>

#include <limits>

#include "game/registry/UnitRegistry.h"
#include "Battlefield.h"

namespace hammerhold {
namespace {

// Recomputes each search answer the canvas reports and counts the ones that differ. The test
// attaches the witness to the canvas, lets two mixed sides fight, and reads the counters at the
// end. Each Saw overload walks the lists for its kind of target and passes both results to Check.
// Counting instead of asserting lets the fight run on, so the final message can give the number
// wrong out of all answers.
class WalkingWitness final : public SearchWitness {
 public:
  explicit WalkingWitness(const CanvasUI& canvas) : canvas_(canvas) {}

  void Saw(const engine::SceneObject& from, const std::optional<TargetPlayer>& answer, bool remembered) override {
    float best = std::numeric_limits<float>::max();
    const void* unit = Walk(canvas_.listBasePlayer, from, best);
    Check(answer ? answer->player.Get() : nullptr, answer ? answer->distance : 0, unit, best, remembered);
  }
  void Saw(const engine::SceneObject& from, const std::optional<TargetEnemy>& answer, bool remembered) override {
    float best = std::numeric_limits<float>::max();
    // Both walks share best, so the order matters: a monster is found only if strictly nearer than
    // the nearest warrior. With both at 10 the monster walk returns null and the warrior is
    // expected.
    const void* warrior = Walk(canvas_.listEnemyWarrior, from, best);
    const void* monster = Walk(canvas_.listMonsters, from, best);
    const void* found = !answer ? nullptr
                        : answer->monster ? static_cast<const void*>(answer->monster.Get())
                                          : static_cast<const void*>(answer->enemyWarrior.Get());
    Check(found, answer ? answer->distance : 0, monster ? monster : warrior, best, remembered);
  }

  int answers = 0, remembered = 0, rememberedFound = 0, wrong = 0;

 private:
  // The nearest in list order, strictly nearer than 30 and than the best so far.
  template <class T>
  static const void* Walk(const UnitList<T>& list, const engine::SceneObject& from, float& best) {
    auto lock = list.Acquire();
    const T* found = nullptr;
    for (const engine::Ref<T>& entry : list.Entries()) {
      const T* unit = entry.Get();
      // An entry whose unit has been destroyed reads as null and cannot be a target.
      if (!unit) continue;
      const float d = engine::Distance(from.GetTransform().Position(), unit->GetTransform().Position());
      // Strict comparison keeps the earlier entry on a tie, and a unit at exactly 30 is out of
      // range.
      if (d < 30 && d < best) {
        best = d;
        found = unit;
      }
    }
    return found;
  }
  void Check(const void* found, float distance, const void* expected, float best, bool fromMemo) {
    ++answers;
    remembered += fromMemo;
    rememberedFound += fromMemo && found;
    // Distances are compared exactly, so a remembered answer with an outdated distance counts as
    // wrong even if the unit is right. With no unit found, the distance is ignored.
    if (found != expected || (found && distance != best)) ++wrong;
  }

  const CanvasUI& canvas_;
};

TEST(SearchMemoSkirmish, EveryAnswerIsTheWalksAtEveryStep) {
  Battlefield field;
  WalkingWitness witness(field.canvas);
  field.canvas.SetWitness(&witness);
  const char* allies[] = {"elfLightInfantry", "dwarf"};
  const char* foes[] = {"orcInfantry", "cockroach"};
  for (int i = 0; i < 20; ++i) {
    const float x = (i % 10) * 2.5f - 11, row = (i / 10) * 2.5f;
    // Every fifth unit takes the second prefab, giving 16 orcs and 4 cockroaches against 16
    // soldiers and 4 dwarfs.
    field.Spawn(foes[i % 5 == 4], x, 12 + row, 180);
    field.Spawn(allies[i % 5 == 4], x, -12 - row);
  }
  field.Step();  // every unit registers as it starts
  // Ends after 3000 steps or when a side is gone; the foes are gone only when both their lists are
  // empty.
  for (int step = 0; step < 3000 && field.canvas.listBasePlayer.Count() > 0 &&
                     field.canvas.listEnemyWarrior.Count() + field.canvas.listMonsters.Count() > 0;
       ++step)
    field.Step();
  // The witness is destroyed before the field, so it is detached while both still exist.
  field.canvas.SetWitness(nullptr);
  EXPECT_EQ(witness.wrong, 0) << "of " << witness.answers << " answers";
  // More than a tenth of the answers must be remembered ones that found a unit; otherwise the
  // comparison would say little about the memo.
  EXPECT_GT(witness.rememberedFound, witness.answers / 10) << witness.remembered << " remembered of " << witness.answers;
}

}  // namespace
}  // namespace hammerhold
