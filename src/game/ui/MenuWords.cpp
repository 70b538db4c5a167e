/*
 * Holds one caption table per language, each built on first use and shared from then on. Lookups
 * go through a list that ties a key to a member, so one list serves both languages. Slot captions
 * build on the room titles, which in turn use the key lookup.
 */
#include "game/ui/MenuWords.h"

#include <utility>

#include "engine/core/Platform.h"

namespace hammerhold {
namespace {

using Member = std::string MenuWords::*;

// A new caption needs a row here besides its member and both languages' texts; without the row,
// Word gives back the key.
constexpr std::pair<const char*, Member> kKeys[] = {
    {"New", &MenuWords::New},         {"Load", &MenuWords::Load},           {"Continue", &MenuWords::Continue},
    {"Quit", &MenuWords::Quit},       {"Home", &MenuWords::Home},           {"Back", &MenuWords::Back},
    {"Slots", &MenuWords::Slots},     {"Slot", &MenuWords::Slot},           {"Empty", &MenuWords::Empty},
    {"Talk", &MenuWords::Talk},       {"Take", &MenuWords::Take},           {"Give", &MenuWords::Give},
    {"RoomMain", &MenuWords::RoomMain}, {"RoomTunnel", &MenuWords::RoomTunnel},
    {"RoomForest", &MenuWords::RoomForest}, {"RoomElf", &MenuWords::RoomElf},
};

MenuWords MakeEnglish() {
  MenuWords w;
  w.New = "New", w.Load = "Load", w.Continue = "Continue", w.Quit = "Quit", w.Home = "Home", w.Back = "Back";
  w.Slots = "Slots", w.Slot = "Slot", w.Empty = "empty";
  w.Talk = "Talk", w.Take = "Take", w.Give = "Give";
  w.RoomMain = "Castle", w.RoomTunnel = "Dwarves' tunnel", w.RoomForest = "Forest", w.RoomElf = "Elves' hall";
  return w;
}

MenuWords MakeTurkish() {
  MenuWords w;
  w.New = "Yeni", w.Load = "Yükle", w.Continue = "Devam", w.Quit = "Çıkış", w.Home = "Menü", w.Back = "Geri";
  w.Slots = "Kayıtlar", w.Slot = "Kayıt", w.Empty = "boş";
  w.Talk = "Konuş", w.Take = "Al", w.Give = "Ver";
  w.RoomMain = "Kale", w.RoomTunnel = "Cücelerin tüneli", w.RoomForest = "Orman", w.RoomElf = "Elflerin salonu";
  return w;
}

}  // namespace

const MenuWords& MenuWords::English() {
  static const MenuWords words = MakeEnglish();
  return words;
}

const MenuWords& MenuWords::Turkish() {
  static const MenuWords words = MakeTurkish();
  return words;
}

const MenuWords& MenuWords::Local() {
  return engine::CurrentSystemLanguage() == engine::SystemLanguage::Turkish ? Turkish() : English();
}

// The result refers to the table or, for an unknown key, to the argument itself, so that string
// must outlive its use.
const std::string& MenuWords::Word(const std::string& key) const {
  for (const auto& [name, member] : kKeys)
    if (key == name) return this->*member;
  return key;
}

// A null room name marks an empty slot: number 3 with null reads "Kayıt 3 · boş" in Turkish.
std::string MenuWords::SlotCaption(int number, const std::string* roomName) const {
  return Slot + " " + std::to_string(number) + " · " + (roomName ? RoomTitle(*roomName) : Empty);
}

// Only these four names are translated, so a room called "Talk" keeps its name although Word knows
// that key. Each name listed here needs its row in kKeys: Word gets a temporary string, and
// returning that as the unknown key would leave a dangling reference.
const std::string& MenuWords::RoomTitle(const std::string& roomName) const {
  for (const char* room : {"RoomMain", "RoomTunnel", "RoomForest", "RoomElf"})
    if (roomName == room) return Word(room);
  return roomName;
}

}  // namespace hammerhold
