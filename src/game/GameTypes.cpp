/*
 * Fills the type registry with the game's components, each under a string name. RegisterTypes is
 * the guarded way in: it fetches the shared registry, adds the engine's types and hands the same
 * registry to RegisterGameTypes. The latter has no guard of its own, so calling it directly
 * registers into whatever registry it is given, each time.
 */
#include "game/GameTypes.h"

#include "engine/EngineTypes.h"
#include "game/ads/AdsScript.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/DesktopControls.h"
#include "game/hero/FallGuard.h"
#include "game/hero/HeroCamera.h"
#include "game/hero/HudArt.h"
#include "game/hero/JosytickUI.h"
#include "game/hero/Player.h"
#include "game/hero/PlayerMove.h"
#include "game/ui/FirstCanvas.h"
#include "game/ui/MenuLabel.h"
#include "game/ui/PnlGameMsgManager.h"
#include "game/units/Arrow.h"
#include "game/units/Dwarf.h"
#include "game/units/DwarfWeapon.h"
#include "game/units/EnemyArrow.h"
#include "game/units/EnemyWarrior.h"
#include "game/units/EnemyWeapon.h"
#include "game/units/Monster.h"
#include "game/units/MonsterArm.h"
#include "game/units/MyPlayer.h"
#include "game/units/PlayerWeapon.h"
#include "game/units/TerrainT.h"
#include "game/world/Door.h"
#include "game/world/Gate.h"
#include "game/world/Lightning.h"
#include "game/world/MissionCube.h"
#include "game/world/MissionObject.h"
#include "game/world/NavPoint.h"
#include "game/world/Room.h"
#include "game/world/ScrollUV_Clouds.h"

namespace hammerhold {

// A new game component adds its line here, under its folder, and a static
// Describe of its fields beside its code.
void RegisterGameTypes(engine::TypeRegistry& r) {
  // ads
  r.Register<AdsScript>("AdsScript");
  // controller
  r.Register<CanvasUI>("CanvasUI");
  // hero
  r.Register<Player>("Player");
  // The string is independent of the class name: renaming a class leaves the registered name
  // unchanged until the string is edited too.
  r.Register<PlayerMove>("PlayerMove");
  r.Register<JosytickUI>("JosytickUI");
  r.Register<DesktopControls>("DesktopControls");
  r.Register<HudArt>("HudArt");
  r.Register<HeroCamera>("HeroCamera");
  r.Register<FallGuard>("FallGuard");
  // ui
  r.Register<FirstCanvas>("FirstCanvas");
  r.Register<PnlGameMsgManager>("PnlGameMsgManager");
  r.Register<MenuLabel>("MenuLabel");
  // units
  r.Register<MyPlayer>("MyPlayer");
  r.Register<Dwarf>("Dwarf");
  r.Register<DwarfWeapon>("DwarfWeapon");
  r.Register<PlayerWeapon>("PlayerWeapon");
  r.Register<Arrow>("Arrow");
  r.Register<EnemyWarrior>("EnemyWarrior");
  r.Register<EnemyWeapon>("EnemyWeapon");
  r.Register<EnemyArrow>("EnemyArrow");
  r.Register<Monster>("Monster");
  r.Register<MonsterArm>("MonsterArm");
  r.Register<TerrainT>("TerrainT");
  // world
  r.Register<Room>("Room");
  r.Register<Door>("Door");
  r.Register<Gate>("Gate");
  r.Register<MissionCube>("MissionCube");
  r.Register<MissionObject>("MissionObject");
  r.Register<NavPoint>("NavPoint");
  r.Register<Lightning>("Lightning");
  r.Register<ScrollUV_Clouds>("ScrollUV_Clouds");
}

void RegisterTypes() {
  // A function-local static is initialised once, even when several threads arrive together, and
  // the others wait until it is done. Should the lambda throw, the static stays uninitialised and
  // the next call runs both registrations again from the start.
  static const bool registered = [] {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    engine::RegisterEngineTypes(r);
    RegisterGameTypes(r);
    // The value carries no information; it only gives the static something to be initialised with.
    return true;
  }();
  (void)registered;
}

}  // namespace hammerhold
