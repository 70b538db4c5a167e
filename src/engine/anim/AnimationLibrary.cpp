#include "engine/anim/AnimationLibrary.h"

#include <algorithm>

#include "engine/core/JsonText.h"
#include "engine/core/Platform.h"

namespace engine {

void AnimationLibrary::Add(AnimationClip clip) {
  auto name = clip.name;
  clips_[name] = std::make_shared<const AnimationClip>(std::move(clip));
  lists_.clear();
}

void AnimationLibrary::Add(AnimatorController controller) {
  auto name = controller.name;
  controllers_[name] = std::make_shared<const AnimatorController>(std::move(controller));
}

std::filesystem::path AnimationLibrary::Locate(const std::string& name, const std::string& suffix) const {
  std::vector<std::filesystem::path> search = folders_;
  search.push_back(AssetFolder() / "clips");
  if (auto file = FindAssetFile(search, name + suffix)) return *file;
  throw AnimationAssetError("no " + std::string(suffix == ".json" ? "clip" : "animator controller") + " named '" +
                            name + "'");
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  const auto file = Locate(name, ".json");
  auto clip = std::make_shared<const AnimationClip>(AnimationClip::FromJson(ReadJsonFile<AnimationAssetError>(file), file.string()));
  // The cache is keyed by the requested name, so a file naming another clip is refused.
  if (clip->name != name) throw AnimationAssetError(file.string() + ": names the clip '" + clip->name + "'");
  return clips_[name] = clip;
}

std::shared_ptr<const AnimationLibrary::ClipList> AnimationLibrary::Clips(const std::vector<std::string>& names) {
  for (const KnownList& known : lists_)
    if (known.names == names) return known.list;
  auto list = std::make_shared<ClipList>();
  for (const std::string& name : names) {
    if (std::find(list->names.begin(), list->names.end(), name) != list->names.end()) continue;
    try {
      list->clips.push_back(Clip(name));
      list->names.push_back(list->clips.back()->name);
    } catch (const AnimationAssetError& e) {
      list->errors.push_back(e.what());
    }
  }
  // A broken or missing clip is tried again next time, as Clip does.
  if (list->errors.empty()) lists_.push_back(KnownList{names, list});
  return list;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(const std::string& name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
  const auto file = Locate(name, ".controller.json");
  auto c = std::make_shared<const AnimatorController>(AnimatorController::FromJson(ReadJsonFile<AnimationAssetError>(file), file.string()));
  if (c->name != name) throw AnimationAssetError(file.string() + ": names the controller '" + c->name + "'");
  return controllers_[name] = c;
}

}  // namespace engine
