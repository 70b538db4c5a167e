// The main of every test program that links the game: the component types
// are registered before any test runs, as the game's own main does.
#include <gtest/gtest.h>

#include "game/GameTypes.h"

int main(int argc, char** argv) {
  hammerhold::RegisterTypes();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
