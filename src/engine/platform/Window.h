#pragma once
#include <string>
#include <utility>

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "Hammerhold";
  int width = 1280;
  int height = 720;
  // Not shown on screen: for screenshots, with SDL's offscreen driver.
  bool hidden = false;
  bool vsync = true;
  // AttachDesktop opens the sound device too; screenshots and tests go without.
  bool sound = true;
};

// The SDL window with its OpenGL context: 3.3 core, else ES 3.0.
// Throws std::runtime_error when neither can be had.
class Window {
 public:
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Handle() const { return window_; }
  void* Context() const { return context_; }
  // Framebuffer pixels; larger than the window size on high-DPI screens.
  std::pair<int, int> DrawableSize() const;
  // Window size in the units of mouse and touch events.
  std::pair<int, int> Size() const;
  void ToggleFullscreen();
  void Present();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace engine
