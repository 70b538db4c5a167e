#pragma once
#include <string>

namespace hammerhold {

// The captions of the menus, the slot panel and the controls, in the system
// language. They are the scene's own labels, kept apart from the word table
// of the game's dialogs, which stays as it is.
struct MenuWords {
  std::string New, Load, Continue, Quit, Home, Back, Slots;
  std::string Slot;   // followed by the slot's number
  std::string Empty;  // a slot that holds no game
  std::string Talk, Take, Give;
  std::string RoomMain, RoomTunnel, RoomForest, RoomElf;

  static const MenuWords& Local();  // for the current system language
  static const MenuWords& English();
  static const MenuWords& Turkish();

  // A caption by its member's name ("New", "Talk"...); the key itself when unknown.
  const std::string& Word(const std::string& key) const;
  // How a slot button reads: "Slot 2 · Castle" or "Slot 3 · empty".
  std::string SlotCaption(int number, const std::string* roomName) const;
  // A room's name as a person reads it; a room not listed keeps its own name.
  const std::string& RoomTitle(const std::string& roomName) const;
};

}  // namespace hammerhold
