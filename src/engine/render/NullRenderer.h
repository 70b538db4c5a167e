/*
 * Stands in for a GPU backend at a pixel size fixed on construction, keeping a list of commands
 * that can be read back after Draw.
 */
#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// Draws nothing; records the command stream a GPU backend would issue.
class NullRenderer final : public Renderer {
 public:
  enum class ECommand { Clear, Sky, Mesh, Shadow, Ui };
  struct Command {
    ECommand kind;
    EMesh mesh = EMesh::Box;
    int texture = -1;
    uint32_t instances = 0;
  };

  NullRenderer(int width = 1280, int height = 720) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void Draw(const RenderFrame& frame, TextureLibrary& textures) override;
  // Returns a reference into the renderer, so copy the list to keep it longer than the renderer.
  const std::vector<Command>& Commands() const { return commands_; }

 private:
  int width_, height_;
  std::vector<Command> commands_;
};

}  // namespace engine
