#pragma once
#include <cstddef>
#include <string>
#include <utility>

namespace engine {

// A text that copies share rather than own: a template's clones take its
// names by pointer. A bone's name is longer than a string keeps in place,
// so owning it would cost every clone an allocation and a cold line to
// write, and its end a free. The text never changes once made; a new one
// replaces it. Counted without atomics: names belong to the main thread,
// as scene objects do.
class SharedName {
 public:
  explicit SharedName(std::string text) : text_(new Text{std::move(text), 1}) {}
  SharedName(const SharedName& other) noexcept : text_(other.text_) { ++text_->uses; }
  SharedName& operator=(const SharedName&) = delete;
  ~SharedName() { Release(); }

  const std::string& Str() const { return text_->text; }
  void Set(std::string text) {
    Text* fresh = new Text{std::move(text), 1};
    Release();
    text_ = fresh;
  }

 private:
  struct Text {
    std::string text;
    size_t uses;
  };
  void Release() noexcept {
    if (--text_->uses == 0) delete text_;
  }

  Text* text_;
};

}  // namespace engine
