/*
 * Checks the text tables behind the game's language choice: which table the system language
 * selects, how word types map to texts, and how the mission texts are broken into lines. The
 * selection test sets the system language before each CreateLocal call, while the others build
 * their tables directly and so don't depend on that setting.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Platform.h"
#include "game/ui/LanguageManager.h"

using namespace hammerhold;

namespace {

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int CountOf(const std::string& s, const std::string& part) {
  int n = 0;
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(LanguageManager, SystemLanguageChoosesTheTable) {
  engine::SetSystemLanguage(engine::SystemLanguage::Turkish);
  auto tr = LanguageManager::CreateLocal();
  EXPECT_NE(dynamic_cast<TurkishL*>(tr.get()), nullptr);
  EXPECT_EQ(tr->Loading, "Yükleniyor");
  EXPECT_EQ(tr->Controller(), nullptr);
  engine::SetSystemLanguage(engine::SystemLanguage::English);
  auto en = LanguageManager::CreateLocal();
  EXPECT_NE(dynamic_cast<EnglishL*>(en.get()), nullptr);
  EXPECT_EQ(en->Loading, "Loading");
}

TEST(LanguageManager, GetWordFromTypeCoversEveryKeyAndNothingElse) {
  TurkishL tr;
  EnglishL en;
  // The casts give both pointers the one element type that the braced list needs.
  for (const LanguageManager* t : {static_cast<const LanguageManager*>(&tr), static_cast<const LanguageManager*>(&en)}) {
    EXPECT_EQ(t->GetWordFromType(EWordType::Default), "");
    EXPECT_EQ(t->GetWordFromType(EWordType::Drawf1Mission), t->Dwarf1Misson);
    EXPECT_EQ(t->GetWordFromType(EWordType::NO), t->NO);
    EXPECT_EQ(t->GetWordFromType(EWordType::NOWAY), t->NOWAY);
    EXPECT_EQ(t->GetWordFromType(EWordType::OK), t->OK);
    EXPECT_EQ(t->GetWordFromType(EWordType::YES), t->YES);
    EXPECT_EQ(t->GetWordFromType(EWordType::WEILJOINARMY), t->WEILJOINARMY);
    EXPECT_EQ(t->GetWordFromType(EWordType::MissionElf), t->MissionElf);
    EXPECT_EQ(t->GetWordFromType(EWordType::MissionHuman), t->MissionHuman);
    // Numbers that belong to no word type give an empty text rather than an error.
    EXPECT_EQ(t->GetWordFromType(-1), "");
    EXPECT_EQ(t->GetWordFromType(9), "");
  }
  EXPECT_EQ(tr.GetWordFromType(EWordType::YES), "EVET");
  EXPECT_EQ(en.GetWordFromType(EWordType::NOWAY), "NO WAY");
}

TEST(LanguageManager, MissionTextsHaveOneLineBreakFollowedByASpace) {
  TurkishL tr;
  EnglishL en;
  for (const std::string* text : {&tr.Dwarf1Misson, &tr.MissionHuman, &tr.MissionElf, &en.Dwarf1Misson,
                                  &en.MissionHuman, &en.MissionElf}) {
    // Together the two counts pin the format: "a\n b" gives 1 and 1, while "a\nb" gives 1 and 0
    // and fails.
    EXPECT_EQ(CountOf(*text, "\n"), 1) << *text;
    EXPECT_EQ(CountOf(*text, "\n "), 1) << *text;
  }
}

TEST(LanguageManager, BareTableHoldsNoTexts) {
  LanguageManager bare;
  EXPECT_TRUE(bare.YES.empty());
  EXPECT_EQ(bare.GetWordFromType(EWordType::YES), "");
}
