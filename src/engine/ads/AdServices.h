#pragma once
#include <memory>

#include "engine/ads/AdService.h"
#include "engine/core/EngineSystem.h"

namespace engine {

// The ad networks of this build: engine.System<AdServices>(). Without a
// backend plugged in they are null networks that never have an ad.
class AdServices final : public EngineSystem {
 public:
  AdServices();
  ~AdServices() override;

  AdSdk& Sdk() { return backend_->Sdk(); }
  VideoAdService& Videos() { return backend_->Videos(); }
  // Before the scene that shows ads starts: ads made by the old backend
  // stay with it.
  void SetBackend(std::unique_ptr<AdBackend> backend);

  void LateFrame(Engine& engine) override { backend_->Update(engine); }

 private:
  std::unique_ptr<AdBackend> backend_;
};

}  // namespace engine
