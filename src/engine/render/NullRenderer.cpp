/*
 * Records a frame's draws as a list of commands instead of drawing them: shadow batches, then each
 * view, then the UI. The list and the statistics start afresh with each Draw.
 */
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
  auto batches = [&](BatchRange range, ECommand kind) {
    for (uint32_t i = range.first; i < range.first + range.count; ++i) {
      const DrawBatch& b = frame.batches[i];
      draw({kind, b.mesh, b.texture, b.instanceCount});
    }
  };
  if (frame.shadow.enabled) batches(frame.shadow.batches, ECommand::Shadow);
  for (const CameraView& v : frame.views) {
    // Bypasses the draw helper, so a clear is listed but not counted as a draw call.
    commands_.push_back({ECommand::Clear});
    if (v.sky && !v.clearDepthOnly) draw({ECommand::Sky});
    batches(v.batches, ECommand::Mesh);
  }
  for (const UiRun& r : UiRuns(frame.ui)) draw({ECommand::Ui, EMesh::Quad, r.texture, r.count});
}

}  // namespace engine
