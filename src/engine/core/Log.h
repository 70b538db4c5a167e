#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The engine's log: the console, a file in the data folder once opened, and
// any live LogCapture.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static void OpenFile(const std::filesystem::path& file);
  static void SetConsoleLevel(LogLevel lowest);
};

// Collects every line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear();

 private:
  friend class Log;
  void Add(LogLevel level, std::string_view text);
  std::vector<LogLine> lines_;
};

}  // namespace engine
