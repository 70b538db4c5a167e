#pragma once
#include <filesystem>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

// Clips and animator controllers by name, read once and shared: clips from
// <folder>/<name>.json, controllers from <folder>/<name>.controller.json.
// Folders added here are searched first, then the asset folder's clips/.
// Names are plain file names; one that could leave the folder is refused.
class AnimationLibrary {
 public:
  void AddFolder(std::filesystem::path folder) { folders_.push_back(std::move(folder)); }
  // Made in code; a later Add of the same name replaces the earlier one.
  void Add(AnimationClip clip);
  void Add(AnimatorController controller);

  // Throw AnimationAssetError when the asset is missing or broken.
  std::shared_ptr<const AnimationClip> Clip(const std::string& name);
  std::shared_ptr<const AnimatorController> Controller(const std::string& name);

  // The clips of a list of names as Clip gives them, each name once, in the
  // order first named, with their names side by side, and the errors of
  // those it cannot give.
  struct ClipList {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::vector<std::string> names;
    std::vector<std::string> errors;
  };
  // A list had in full is kept until a clip is added, and shared by the
  // players made from one template, which look their clips up once.
  std::shared_ptr<const ClipList> Clips(const std::vector<std::string>& names);

 private:
  std::filesystem::path Locate(const std::string& name, const std::string& suffix) const;

  std::vector<std::filesystem::path> folders_;
  std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clips_;
  std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
  struct KnownList {
    std::vector<std::string> names;
    std::shared_ptr<const ClipList> list;
  };
  std::vector<KnownList> lists_;
};

}  // namespace engine
