/*
 * Runs one table of settings through DetectSystemLanguage, which takes an optional flag and a
 * function that looks up environment variables. Each row's map stands in for the process
 * environment, so no row depends on the machine's locale or on another row.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Platform.h"

using namespace engine;

struct LangCase {
  const char* name;
  std::map<std::string, std::string> env;
  std::optional<std::string> flag;
  SystemLanguage expected;
};

class Language : public testing::TestWithParam<LangCase> {};

TEST_P(Language, FromFlagOrLocaleVariables) {
  const LangCase c = GetParam();
  // An unset variable gives nullopt, while one set to nothing gives an empty string; the EmptyLang
  // and NothingSet rows need that difference.
  auto env = [&](const char* name) -> std::optional<std::string> {
    auto it = c.env.find(name);
    if (it == c.env.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(DetectSystemLanguage(c.flag, env), c.expected);
}

// The rows fix the order of precedence: the flag, then LC_ALL, then LC_MESSAGES before LANG. In a
// list such as "tr:en" the first entry decides, and a language other than Turkish falls back to
// English.
INSTANTIATE_TEST_SUITE_P(
    Table, Language,
    testing::Values(LangCase{"TurkishLang", {{"LANG", "tr_TR.UTF-8"}}, {}, SystemLanguage::Turkish},
                    LangCase{"GermanLang", {{"LANG", "de_DE.UTF-8"}}, {}, SystemLanguage::English},
                    LangCase{"CLocale", {{"LANG", "C"}}, {}, SystemLanguage::English},
                    LangCase{"EmptyLang", {{"LANG", ""}}, {}, SystemLanguage::English},
                    LangCase{"GarbageLang", {{"LANG", "\x01garbage"}}, {}, SystemLanguage::English},
                    LangCase{"NothingSet", {}, {}, SystemLanguage::English},
                    LangCase{"LcAllWins", {{"LC_ALL", "en_US.UTF-8"}, {"LANG", "tr_TR.UTF-8"}}, {}, SystemLanguage::English},
                    LangCase{"LcMessagesBeforeLang", {{"LC_MESSAGES", "tr_TR"}, {"LANG", "en_GB"}}, {}, SystemLanguage::Turkish},
                    LangCase{"LanguageList", {{"LANGUAGE", "tr:en"}}, {}, SystemLanguage::Turkish},
                    LangCase{"FlagBeatsEnvironment", {{"LANG", "tr_TR.UTF-8"}}, std::string("en"), SystemLanguage::English},
                    LangCase{"FlagTurkish", {}, std::string("tr"), SystemLanguage::Turkish}),
    [](const auto& info) { return std::string(info.param.name); });
