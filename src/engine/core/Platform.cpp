/*
 * Answers questions about the machine the game runs on: where data and assets lie, and which
 * language to use. Most answers come from environment variables, with a fixed fallback when none
 * is set.
 */
#include "engine/core/Platform.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {
std::optional<std::string> ProcessEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}
}  // namespace

std::filesystem::path DefaultDataFolder() {
  // An empty variable counts as unset; otherwise the result would be a path relative to the
  // working directory.
  if (auto xdg = ProcessEnv("XDG_DATA_HOME"); xdg && !xdg->empty()) return std::filesystem::path(*xdg) / "hammerhold";
  if (auto home = ProcessEnv("HOME"); home && !home->empty())
    return std::filesystem::path(*home) / ".local" / "share" / "hammerhold";
  return std::filesystem::current_path() / "hammerhold-data";
}

SystemLanguage LanguageFromLocale(const std::string& value) {
  return value.rfind("tr", 0) == 0 ? SystemLanguage::Turkish : SystemLanguage::English;
}

SystemLanguage DetectSystemLanguage(const std::optional<std::string>& flag, const EnvLookup& env) {
  // A given flag ends the search even if it is empty, which yields English.
  if (flag) return LanguageFromLocale(*flag);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
    auto v = env(name);
    // With LC_ALL empty and LANG set to "tr_TR.UTF-8", the loop passes over LC_ALL and returns
    // Turkish.
    if (v && !v->empty()) return LanguageFromLocale(*v);
  }
  return SystemLanguage::English;
}

SystemLanguage DetectSystemLanguage(const std::optional<std::string>& flag) {
  return DetectSystemLanguage(flag, ProcessEnv);
}

namespace {
SystemLanguage& LanguageSetting() {
  // Detected once, on the first read or set; later changes to the environment have no effect.
  static SystemLanguage language = DetectSystemLanguage(std::nullopt);
  return language;
}
}  // namespace

SystemLanguage CurrentSystemLanguage() { return LanguageSetting(); }
void SetSystemLanguage(SystemLanguage language) { LanguageSetting() = language; }

void PersistDataFolder() {
#ifdef __EMSCRIPTEN__
  // Passing false copies from memory to storage. The copy is asynchronous, so this function
  // returns before it ends and a failure shows up only in the browser console.
  EM_ASM(FS.syncfs(false, function(error) {
    if (error) console.error("hammerhold: saving to the browser's storage failed: " + error);
  }););
#endif
}

std::filesystem::path AssetFolder() {
  if (auto dir = ProcessEnv("HAMMERHOLD_ASSETS"); dir && !dir->empty()) return *dir;
  return HH_DEFAULT_ASSET_DIR;
}

std::optional<std::filesystem::path> FindAssetFile(const std::vector<std::filesystem::path>& folders,
                                                   const std::string& fileName) {
  if (fileName.empty() || fileName == "." || fileName == ".." || fileName.find_first_of("/\\") != std::string::npos)
    return std::nullopt;
  // Earlier folders win when several hold the name.
  for (auto& folder : folders)
    if (std::filesystem::is_regular_file(folder / fileName)) return folder / fileName;
  return std::nullopt;
}

}  // namespace engine
