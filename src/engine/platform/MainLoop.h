#pragma once
#include <memory>

namespace engine {

class Engine;

// Plays the engine's frames on the real clock until it asks to quit. On the
// desktop a loop paced at 60 frames a second that returns at the end; in the
// browser one frame per animation frame of the page: the call hands control
// to the browser and never returns, so the engine lives on the heap.
void RunMainLoop(std::unique_ptr<Engine> engine);

}  // namespace engine
