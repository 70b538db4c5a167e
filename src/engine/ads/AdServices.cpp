/*
 * Keeps a backend plugged in at all times, with null networks standing in when none is given.
 */
#include "engine/ads/AdServices.h"

#include "engine/ads/NullAds.h"

namespace engine {

AdServices::AdServices() : backend_(std::make_unique<NullAds>()) {}

AdServices::~AdServices() = default;

void AdServices::SetBackend(std::unique_ptr<AdBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<NullAds>();
}

}  // namespace engine
