/*
 * Passes each log line to one spdlog logger and then to the live captures, all kept in a single
 * shared state. One mutex in that state guards both the sinks and the captures' stored lines:
 * writing, opening a file, registering a capture and reading one back all take it. A capture joins
 * the list in its constructor and leaves it in its destructor.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::stderr_sink_mt> console;
  std::vector<LogCapture*> captures;

  LogState() {
    console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    console->set_pattern("[%l] %v");
    logger = std::make_shared<spdlog::logger>("hammerhold", console);
    logger->set_level(spdlog::level::info);
    // Info is the lowest level ToSpd returns, so each written line is flushed at once and is not
    // lost in a buffer if the process dies.
    logger->flush_on(spdlog::level::info);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The text goes in as an argument, not as the format string, so braces in it are printed as they
  // are.
  s.logger->log(ToSpd(level), "{}", text);
  for (auto* c : s.captures) c->Add(level, text);
}

void Log::OpenFile(const std::filesystem::path& file) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  try {
    // Passing true empties an existing file. A failed open throws here, before the sinks are
    // touched, so the previous file sink stays in use.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    auto& sinks = s.logger->sinks();
    // Keeps just the console, so a second call replaces the earlier file instead of writing to
    // both.
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(),
                               [&](auto& k) { return k != s.console; }),
                sinks.end());
    sinks.push_back(sink);
  } catch (const spdlog::spdlog_ex& e) {
    // Goes straight to the logger: Log::Warning would lock the mutex already held here.
    s.logger->warn("cannot open log file {}: {}", file.string(), e.what());
  }
}

void Log::SetConsoleLevel(LogLevel lowest) { State().console->set_level(ToSpd(lowest)); }

LogCapture::LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

// Takes no lock because Write calls it with the mutex held.
void LogCapture::Add(LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(State().mutex);
  return lines_;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(State().mutex);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(State().mutex);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(State().mutex);
  lines_.clear();
}

}  // namespace engine
