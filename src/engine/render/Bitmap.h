#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// RGBA, 8 bits a channel, rows top to bottom.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Throws std::runtime_error when the file cannot be written.
void WritePng(const std::filesystem::path& file, const Bitmap& image);
Bitmap ReadPng(const std::filesystem::path& file);

}  // namespace engine
