#pragma once
// Every component type of the engine, registered in one place. A new engine
// component adds its line here (and a static Describe of its fields); the
// game's types are in src/game/GameTypes.cpp. A header, because the list
// spans every engine module and only the game links them all.
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Weather.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HealthBar.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

inline void RegisterEngineTypes(TypeRegistry& r) {
  // physics
  r.Register<BoxCollider>("BoxCollider");
  r.Register<SphereCollider>("SphereCollider");
  r.Register<CapsuleCollider>("CapsuleCollider");
  r.Register<MeshCollider>("MeshCollider");
  r.Register<CharacterController>("CharacterController");
  r.Register<Rigidbody>("Rigidbody");
  // anim
  r.Register<Animation>("Animation");
  r.Register<Animator>("Animator");
  // audio
  r.Register<AudioSource>("AudioSource");
  // ui
  r.Register<RectTransform>("RectTransform");
  r.Register<Canvas>("Canvas");
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<HealthBar>("HealthBar");
  // render
  r.Register<Camera>("Camera");
  r.Register<Light>("Light");
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<RenderSettings>("RenderSettings");
  r.Register<Rain>("Rain");
  r.Register<LightningBolt>("LightningBolt");
}

}  // namespace engine
