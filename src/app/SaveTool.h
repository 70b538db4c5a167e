#pragma once
#include <filesystem>
#include <iosfwd>

namespace hammerhold {

// `hammerhold save dump FILE`: the file as JSON on out. Returns the exit code:
// 0, or 2 with a message on err when the file cannot be read.
int SaveDump(const std::filesystem::path& file, std::ostream& out, std::ostream& err);

// `hammerhold save build JSON FILE`: writes the file the JSON describes.
// Returns 0, or 2 with a message on err, and then no file is left behind.
int SaveBuild(const std::filesystem::path& json, const std::filesystem::path& file, std::ostream& err);

}  // namespace hammerhold
