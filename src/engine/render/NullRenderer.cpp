#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::Draw(const RenderFrame& frame, TextureLibrary&) {
  commands_.clear();
  stats_ = {};
  auto draw = [&](Command c) {
    commands_.push_back(c);
    ++stats_.drawCalls;
    stats_.instances += c.instances;
  };
  for (const CameraView& v : frame.views) {
    commands_.push_back({ECommand::Clear});
    if (v.sky && !v.clearDepthOnly) draw({ECommand::Sky});
    for (const DrawBatch& b : frame.batches) draw({ECommand::Mesh, b.mesh, b.texture, b.instanceCount});
  }
  for (const UiRun& r : UiRuns(frame.ui)) draw({ECommand::Ui, EMesh::Quad, r.texture, r.count});
}

}  // namespace engine
