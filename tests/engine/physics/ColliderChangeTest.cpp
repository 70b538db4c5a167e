/*
 * Checks that the physics world notices changes made to colliders, transforms and bodies between
 * two steps. Each case builds a fresh still scene, lets it settle, makes one change and expects
 * the observer's log to hold the right trigger event after a single further step. The scene is
 * laid out so that one change is enough to cause an event.
 */
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "PhysicsScene.h"

namespace physicstest {
namespace {

// Nothing here moves by itself: an overlap can begin only because the
// world noticed the change made between two steps.
struct StillScene {
  // Declared first because the initialisers below create their objects in it; members are built in
  // order of declaration, so it must stay above them.
  Engine engine;
  CharacterController& hero = AddController(engine, "Hero", {0, 1, 0});
  SceneObject& holder = engine.CreateObject("Holder");
  SceneObject& mount = engine.CreateObject("Mount", &holder);
  SceneObject& dock = engine.CreateObject("Dock");
  SceneObject& volume = engine.CreateObject("Volume", &mount);
  BoxCollider& volumeBox = volume.AddComponent<BoxCollider>();
  SceneObject& cart = engine.CreateObject("Cart");
  // Crate and Gate share a centre from the start, yet no event comes until a Rigidbody is added to
  // Cart, Crate's parent.
  SceneObject& crate = AddBox(engine, "Crate", {0, 1, 4}, {1, 1, 1});
  SceneObject& gate = AddBox(engine, "Gate", {0, 1, 4}, {2, 2, 2}, true);
  // Sits inside the hero as a solid box; only turning it into a trigger gives an event.
  SceneObject& post = AddBox(engine, "Post", {0, 1, 0}, {0.2f, 0.2f, 0.2f});
  SceneObject& rod = engine.CreateObject("Rod");
  CapsuleCollider& rodCapsule = rod.AddComponent<CapsuleCollider>();
  SceneObject& ball = engine.CreateObject("Ball");
  SphereCollider& ballSphere = ball.AddComponent<SphereCollider>();

  StillScene() {
    // With a width of 2 the volume spans x from 4 to 6, clear of the hero at 0.
    volume.GetTransform().SetLocalPosition({5, 1, 0});
    volumeBox.size = {2, 1, 1};
    volumeBox.isTrigger = true;
    dock.GetTransform().SetPosition({-5, 0, 0});
    crate.SetParent(&cart);
    // Along z, 1 long, short of the hero's place.
    rod.GetTransform().SetPosition({0, 1, -6});
    // The rod spans z from -6.5 to -5.5; a height of 12 stretches it from -12 to 0, up to the
    // hero's centre.
    rodCapsule.direction = 2;
    rodCapsule.radius = 0.3f;
    rodCapsule.height = 1;
    rodCapsule.isTrigger = true;
    // Ten units from the hero, so a radius of 10 just reaches its centre.
    ball.GetTransform().SetPosition({0, 1, -10});
    ballSphere.isTrigger = true;
  }
};

struct ChangeCase {
  const char* name;
  std::function<void(StillScene&)> change;
  const char* observer;
  Events expected;
};

class ColliderChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ColliderChangeTest, IsSeenAtTheNextStep) {
  StillScene scene;
  auto& log = scene.engine.FindIncludingInactive(GetParam().observer)->AddComponent<TriggerLog>();
  Step(scene.engine, 3);
  // An event logged while settling would hide what the change does, so the test stops here if
  // there is one.
  ASSERT_TRUE(log.events->empty());
  GetParam().change(scene);
  Step(scene.engine);
  EXPECT_EQ(*log.events, GetParam().expected);
}

// Several cases bring the volume to x = 0 by different routes: moving the grandparent by -5,
// shifting the box centre by -5, or hanging it under Dock at -5 with its local offset of 5 kept.
// Scaling the parent by 0.1 puts it at 0.4 to 0.6, and a width of 12 makes it span -1 to 11. The
// hero's radius of 4.2 passes the near face at 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderChangeTest,
    ::testing::Values(
        ChangeCase{"GrandparentMoved", [](StillScene& s) { s.holder.GetTransform().SetPosition({-5, 0, 0}); },
                   "Volume", {"enter Hero"}},
        ChangeCase{"ParentScaled", [](StillScene& s) { s.mount.GetTransform().SetLocalScale({0.1f, 1, 1}); },
                   "Volume", {"enter Hero"}},
        ChangeCase{"Reparented", [](StillScene& s) { s.volume.SetParent(&s.dock, false); }, "Volume", {"enter Hero"}},
        ChangeCase{"SizeChanged", [](StillScene& s) { s.volumeBox.size = {12, 1, 1}; }, "Volume", {"enter Hero"}},
        ChangeCase{"ControllerWidened", [](StillScene& s) { s.hero.radius = 4.2f; }, "Volume", {"enter Hero"}},
        ChangeCase{"CapsuleLengthened", [](StillScene& s) { s.rodCapsule.height = 12; }, "Rod", {"enter Hero"}},
        ChangeCase{"SphereGrown", [](StillScene& s) { s.ballSphere.radius = 10; }, "Ball", {"enter Hero"}},
        ChangeCase{"CentreMoved", [](StillScene& s) { s.volumeBox.center = {-5, 0, 0}; }, "Volume", {"enter Hero"}},
        ChangeCase{"RigidbodyAddedToParent", [](StillScene& s) { s.cart.AddComponent<Rigidbody>().useGravity = false; },
                   "Gate", {"enter Crate"}},
        ChangeCase{"BecameTrigger", [](StillScene& s) { s.post.GetComponent<BoxCollider>()->isTrigger = true; }, "Post",
                   {"enter Hero"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physicstest
