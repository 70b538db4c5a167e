/*
 * Saves and loads RGBA bitmaps through the stb libraries, turning their failures into exceptions.
 */
#include "engine/render/Bitmap.h"

#include <stdexcept>

#include <stb/stb_image_write.h>
#include <stb/stb_image.h>

namespace engine {

void WritePng(const std::filesystem::path& file, const Bitmap& image) {
  if (image.width <= 0 || image.height <= 0) throw std::runtime_error("WritePng: empty image");
  // The last argument is the row stride in bytes; rows are packed.
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4))
    throw std::runtime_error("cannot write " + file.string());
}

Bitmap ReadPng(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes stb expand any file to RGBA, matching the w * h * 4 bytes Bitmap
  // allocates.
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) throw std::runtime_error("cannot read " + file.string() + ": " + stbi_failure_reason());
  Bitmap image(w, h);
  std::copy(data, data + image.pixels.size(), image.pixels.begin());
  stbi_image_free(data);
  return image;
}

}  // namespace engine
