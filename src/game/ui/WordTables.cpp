/*
 * Fills an English and a Turkish word table with the game's button captions, messages and mission
 * dialogue, entirely in the constructors, so a table is ready as soon as it is constructed. Both
 * constructors assign the same thirteen members in the same order, which lets the two be compared
 * entry by entry; a new text needs a line in each.
 */
#include "game/ui/LanguageManager.h"

namespace hammerhold {

EnglishL::EnglishL() {
  // Adjacent literals join into one string without a separator, so the space that ends the first
  // piece is what keeps "up" and "the" apart.
  OrcsComing =
      "Orcs is Comming. We don't have many soldiers. If you say yes, you can start the war. If you say no, you go up "
      "the road at the back of the castle and gather troops.";
  YES = "YES";
  OK = "OK";
  NO = "NO";
  NOWAY = "NO WAY";
  // The \n puts the reply on its own line beneath the hero's words.
  Dwarf1Misson =
      "You: The Orcs are coming. You must come to defend the castle.\n Dwarves: We come for defense, but you must kill "
      "the monster at the end of this tunnel and bring the hammer to us.";
  WEILJOINARMY = "You can be sure that we will join your army.";
  STARTWAR = "Do you want to move to the battlefield?";
  MissionHuman =
      "You: The Orcs are coming. You must come to defend the castle.\n People: We come for defense, but you have to "
      "bring the hammer through the forest.";
  MissionElf =
      "You: The Orcs are coming. You must come to defend the castle.\n Elves: We come for the defense, but you have "
      "to bring the hammer to us.";
  Victory = "You Win";
  Lost = "You Lose";
  Loading = "Loading";
}

// These texts hold letters outside ASCII, such as ş and ı, so the file's encoding must survive
// editing and compiling.
TurkishL::TurkishL() {
  OrcsComing =
      "'Orc'lar geliyor. Asker sayımız az. Evet dersen savaşa başlayabilirsin. Hayır dersen kalenin arka tarafındaki "
      "yola gidip asker toplayabilirsin.";
  YES = "EVET";
  OK = "TAMAM";
  NO = "HAYIR";
  NOWAY = "OLMAZ";
  Dwarf1Misson =
      "Sen : Orclar geliyor. Kaleyi savunmaya gelmelisiniz.\n Cüceler : Savunma için geliriz ama bu tünelin sonundaki "
      "canavarı öldürüp çekici bize getirmelisin.";
  WEILJOINARMY = "Orduna katılacağımızdan emin olabilirsin.";
  STARTWAR = "Savaş alanına geçmek istiyor musun?";
  MissionHuman =
      "Sen : Orclar geliyor. Kaleyi savunmaya gelmelisiniz.\n İnsanlar : Savunma için geliriz ama ormanın içinden "
      "çekici bize getirmelisin.";
  MissionElf =
      "Sen : Orclar geliyor. Kaleyi savunmaya gelmelisiniz.\n Elfler : Savunma için geliriz ama çekici bize "
      "getirmelisin.";
  Victory = "Kazandın";
  Lost = "Kaybettin";
  Loading = "Yükleniyor";
}

}  // namespace hammerhold
