#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class SystemLanguage { English, Turkish };

// $XDG_DATA_HOME/hammerhold, else ~/.local/share/hammerhold, unless overridden.
std::filesystem::path DefaultDataFolder();

// Makes the data folder's files last: nothing to do where they are on disk; in
// the browser it copies the folder into the page's lasting storage (IndexedDB).
void PersistDataFolder();

// From the command line's value if given, else from LC_ALL, LC_MESSAGES, LANG,
// LANGUAGE (the first that is set); a value starting with "tr" is Turkish.
using EnvLookup = std::function<std::optional<std::string>(const char*)>;
SystemLanguage DetectSystemLanguage(const std::optional<std::string>& flag, const EnvLookup& env);
SystemLanguage DetectSystemLanguage(const std::optional<std::string>& flag);
SystemLanguage LanguageFromLocale(const std::string& value);

// The device's system language as the game sees it; the executable sets it
// once at start from the command line or the environment.
SystemLanguage CurrentSystemLanguage();
void SetSystemLanguage(SystemLanguage language);

// Where assets live: $HAMMERHOLD_ASSETS, else the source tree the build came from.
std::filesystem::path AssetFolder();

// The first of the folders that holds `fileName`. A name that could reach
// outside its folder (empty, ".", "..", or with a separator) is never found.
std::optional<std::filesystem::path> FindAssetFile(const std::vector<std::filesystem::path>& folders,
                                                   const std::string& fileName);

}  // namespace engine
