/*
 * Publishes the controller's scene references and its button handlers by name, so that a scene can
 * fill in the first and call the second. Describe makes two chains of registrations on the type
 * builder, fields and then methods, each pairing a quoted name with a member pointer. State that
 * the game works out while running, such as activeRoom, player, activeSlot and gameData, is left
 * out.
 */
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/HealthBar.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsScript.h"
#include "game/controller/CanvasUI.h"
#include "game/hero/Player.h"
#include "game/units/Dwarf.h"
#include "game/units/Monster.h"
#include "game/units/MyPlayer.h"
#include "game/ui/PnlGameMsgManager.h"
#include "game/world/MissionCube.h"
#include "game/world/Room.h"

namespace hammerhold {

// A new scene reference needs a line here besides its declaration in the header. The animator has
// none because Start takes it from cameraMain, and activeRoom has none because Start sets it from
// roomMain. OnClickArrow and OnClickSowrd are likewise missing from the methods: Start attaches
// them to btArrow and btSword as listeners.
void CanvasUI::Describe(engine::TypeBuilder<CanvasUI>& t) {
  // The quoted name is what gets registered, and the compiler does not compare it with the member
  // beside it. Renaming a member therefore leaves its string as it was, and spellings such as
  // btSloat1 and myPaylers belong to the registered name.
  t.Field("btArrow", &CanvasUI::btArrow)
      .Field("btSword", &CanvasUI::btSword)
      .Field("listHandEffects", &CanvasUI::listHandEffects)
      .Field("listRoom", &CanvasUI::listRoom)
      .Field("cameraMain", &CanvasUI::cameraMain)
      .Field("roomMain", &CanvasUI::roomMain)
      .Field("mainSphere", &CanvasUI::mainSphere)
      .Field("firstShipOrcs", &CanvasUI::firstShipOrcs)
      .Field("listRandomSphere", &CanvasUI::listRandomSphere)
      .Field("pnlGameMsgManager", &CanvasUI::pnlGameMsgManager)
      .Field("btOK", &CanvasUI::btOK)
      .Field("btNO", &CanvasUI::btNO)
      .Field("lblResult", &CanvasUI::lblResult)
      .Field("sphereWarPlane", &CanvasUI::sphereWarPlane)
      .Field("sphereCastlePlane", &CanvasUI::sphereCastlePlane)
      .Field("rain_Audio", &CanvasUI::rain_Audio)
      .Field("thunder_And_Lightning", &CanvasUI::thunder_And_Lightning)
      .Field("pnlMain", &CanvasUI::pnlMain)
      .Field("pnlSlot", &CanvasUI::pnlSlot)
      .Field("pnlJoystick", &CanvasUI::pnlJoystick)
      .Field("btLoad", &CanvasUI::btLoad)
      .Field("btContinue", &CanvasUI::btContinue)
      .Field("btTalk", &CanvasUI::btTalk)
      .Field("btHand", &CanvasUI::btHand)
      .Field("btGive", &CanvasUI::btGive)
      .Field("btSloat1", &CanvasUI::btSloat1)
      .Field("btSloat2", &CanvasUI::btSloat2)
      .Field("btSloat3", &CanvasUI::btSloat3)
      .Field("ships", &CanvasUI::ships)
      .Field("myPaylers", &CanvasUI::myPaylers)
      .Field("enemies", &CanvasUI::enemies)
      .Field("monsters", &CanvasUI::monsters)
      .Field("enemiesWait", &CanvasUI::enemiesWait)
      .Field("myPlayersWait", &CanvasUI::myPlayersWait)
      .Field("playerAllUnit", &CanvasUI::playerAllUnit)
      .Field("cockroachAllUnit", &CanvasUI::cockroachAllUnit)
      .Field("arachnidAllUnit", &CanvasUI::arachnidAllUnit)
      .Field("dwarfAllUnit", &CanvasUI::dwarfAllUnit)
      .Field("elfLightInfantry", &CanvasUI::elfLightInfantry)
      .Field("elfHeavyInfantry", &CanvasUI::elfHeavyInfantry)
      .Field("humanHeavyCavalry", &CanvasUI::humanHeavyCavalry)
      .Field("listMissionCube", &CanvasUI::listMissionCube)
      .Field("playerHealthBar", &CanvasUI::playerHealthBar)
      .Field("adsScript", &CanvasUI::adsScript);
  // What the scene's buttons may call.
  t.Method("OnClickBtNew", &CanvasUI::OnClickBtNew)
      .Method("OnClickLoad", &CanvasUI::OnClickLoad)
      .Method("OnClickSlot1", &CanvasUI::OnClickSlot1)
      .Method("OnClickSlot2", &CanvasUI::OnClickSlot2)
      .Method("OnClickSlot3", &CanvasUI::OnClickSlot3)
      .Method("OnClickHome", &CanvasUI::OnClickHome)
      .Method("OnClickContinue", &CanvasUI::OnClickContinue)
      .Method("OnClickSlotBack", &CanvasUI::OnClickSlotBack)
      .Method("OnClickQuit", &CanvasUI::OnClickQuit)
      .Method("OnClickTalk", &CanvasUI::OnClickTalk)
      .Method("OnClickHand", &CanvasUI::OnClickHand)
      .Method("OnClickGive", &CanvasUI::OnClickGive);
}

}  // namespace hammerhold
