#pragma once
// Small rigs and clips for the animation tests, built in code.
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace animtest {

inline constexpr double kFrame = 1.0 / 60.0;

inline void Frames(engine::Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.Frame(kFrame);
}

// A clip that turns "Arm" about X from `fromDegrees` to `toDegrees` over its length.
inline engine::AnimationClip ArmClip(const std::string& name, float length, engine::EWrapMode wrap,
                                     float fromDegrees = 0, float toDegrees = 90) {
  engine::AnimationClip c;
  c.name = name;
  c.length = length;
  c.wrapMode = wrap;
  engine::ClipTrack arm;
  arm.path = "Arm";
  arm.rotation = {{0, engine::Euler({fromDegrees, 0, 0})}, {length, engine::Euler({toDegrees, 0, 0})}};
  c.tracks.push_back(arm);
  return c;
}

// Body with a child Arm at shoulder height carrying a Sword one unit along it.
struct Rig {
  engine::SceneObject& body;
  engine::SceneObject& arm;
  engine::SceneObject& sword;
};

inline Rig MakeRig(engine::Engine& e) {
  auto& body = e.CreateObject("Body");
  auto& arm = e.CreateObject("Arm", &body);
  arm.GetTransform().SetLocalPosition({0, 1.5f, 0});
  auto& sword = e.CreateObject("Sword", &arm);
  sword.GetTransform().SetLocalPosition({0, 0, 1});
  return {body, arm, sword};
}

inline engine::Animation& AddPlayer(Rig& rig, std::vector<std::string> clips) {
  auto& a = rig.body.AddComponent<engine::Animation>();
  a.clips = std::move(clips);
  a.playAutomatically = false;
  return a;
}

inline float ArmAngle(const Rig& rig) {
  return glm::degrees(glm::angle(rig.arm.GetTransform().LocalRotation()));
}

}  // namespace animtest
