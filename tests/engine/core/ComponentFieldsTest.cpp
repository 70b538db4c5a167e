// Instantiate copies registered fields only, so a public member that other
// code sets and nobody registered would be lost in every clone without a word.
// Each component class's public data members, its own and its bases', are read
// from the headers under src/ and must be registered fields or be named below
// as state the component keeps while it runs (which a clone starts afresh).
// Every component class that no other class derives from must be registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FieldRegistry.h"

namespace {

// Public members a clone starts afresh, by component type: state kept while
// running, set up in Start, or (isTrigger of a controller) not used.
const std::map<std::string, std::set<std::string>> kRuntimeState = {
    {"AdsScript",
     {"placementId", "bannerView", "interstitial", "rewardBasedVideo", "dtInterstialTime", "localClock"}},
    {"Button", {"onClick"}},  // listeners added in code; a scene's calls are onClickCalls
    {"CharacterController", {"isGrounded", "collisionFlags", "isTrigger"}},
    {"JosytickUI", {"v3imgMovePosition"}},
    {"Lightning", {"ThunderRND", "ThunderVol", "ThunderWait"}},
    {"MissionCube", {"audioSource", "listMissionCubeUnitData", "listIPlayer"}},
    {"ScrollUV_Clouds", {"_myRenderer"}},
    {"Player", {"isFireArrow", "moveY", "moveX", "rotate", "isBeginArrowAnim", "isBeginaSwordAnim"}},
    {"CanvasUI",
     {"animator", "cam1Amin", "languageManager", "listBasePlayer", "listEnemyWarrior",
      "listMonsters", "player", "activeRoom", "isStartWar", "random", "gameData", "isNewClick",
      "activeSlot", "adsData", "saveFiles"}},
};

// Holds names only, as plain words without type or namespace, so a base is matched to its class by
// unqualified name.
struct ClassDecl {
  std::vector<std::string> bases;
  std::vector<std::string> publicMembers;
};

// Text of nothing but spaces, tabs and newlines gives "", which also spares the substr below from
// starting at npos.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\n") - a + 1);
}

// Source without comments, string contents and preprocessor lines.
std::string Code(const std::string& text) {
  std::string out;
  // Each branch leaves i on the last character it has used up, and the loop's own step moves past
  // it. A # counts as a preprocessor line only when it is the first character of its line.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0 || (text[i] == '#' && (i == 0 || text[i - 1] == '\n'))) {
      while (i < text.size() && text[i] != '\n') ++i;
      // The newline is put back so that the words before and after the comment do not run
      // together.
      out += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      // An unclosed comment drops the rest of the text. Otherwise i moves from the star to the
      // slash, and the loop steps past it.
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (text[i] == '"' || text[i] == '\'') {
      const char q = text[i];
      out += q;
      // A backslash takes the next character with it, so an escaped quote does not end the
      // literal. The two quotes stay but what they enclose goes, which keeps a brace or semicolon
      // in a string from upsetting the counts made later.
      for (++i; i < text.size() && text[i] != q; ++i)
        if (text[i] == '\\') ++i;
      out += q;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Drops template arguments so that their commas and parentheses cannot be taken for those of the
// declaration: "std::map<int, Foo> a, b" becomes "std::map a, b". Nested angles are counted, and a
// > with no < open is kept.
std::string WithoutAngles(const std::string& s) {
  std::string out;
  int depth = 0;
  for (char c : s) {
    if (c == '<') ++depth;
    else if (c == '>' && depth > 0) --depth;
    else if (depth == 0) out += c;
  }
  return out;
}

// Names declared by one statement of a class body, if it declares data.
std::vector<std::string> DataMembers(std::string s) {
  s = Trim(s);
  while (s.rfind("[[", 0) == 0) s = Trim(s.substr(s.find("]]") + 2));
  static const std::regex skip(R"(^(using|typedef|friend|static|enum|class|struct|union|template|virtual|explicit|constexpr|inline|operator|~)\b.*)");
  if (s.empty() || std::regex_match(s, skip)) return {};
  s = WithoutAngles(s);
  std::vector<std::string> pieces;
  // Only commas outside brackets separate declarators: "Vec3 a{1, 2, 3}, b" gives the pieces "Vec3
  // a{1, 2, 3}" and " b".
  int depth = 0;
  std::string piece;
  for (char c : s) {
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') --depth;
    if (c == ',' && depth == 0) {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  pieces.push_back(piece);
  std::vector<std::string> names;
  for (auto& p : pieces) {
    // Cuts the initialiser or array size off, so "Vec3 a{1, 2, 3}" leaves "Vec3 a" and its last
    // word, a, is the name.
    const std::string declarator = p.substr(0, p.find_first_of("={["));
    // A parenthesis left of any initialiser is a parameter list. A std::function<void()> member is
    // not caught by this, since its angles are already gone.
    if (declarator.find('(') != std::string::npos) return {};  // a function
    static const std::regex last(R"((\w+)\s*$)");
    std::smatch m;
    if (std::regex_search(declarator, m, last)) names.push_back(m[1]);
  }
  return names;
}

// Gathers characters into a statement until something ends it outside brackets: an access label,
// the brace that closes a function body, or a semicolon. Only a statement ended by a semicolon in
// a public section is read for members.
ClassDecl ParseBody(const std::string& body, bool isStruct, const std::string& baseClause) {
  ClassDecl decl;
  for (auto& b : std::vector<std::string>{baseClause}) {
    std::string clause = WithoutAngles(b);
    std::stringstream ss(clause);
    std::string one;
    // Takes the last word of each base, so "public engine::Component" gives Component. Commas
    // inside template arguments are gone by now.
    while (std::getline(ss, one, ',')) {
      static const std::regex name(R"((\w+)\s*$)");
      std::smatch m;
      if (std::regex_search(one, m, name)) decl.bases.push_back(m[1]);
    }
  }
  // Members before the first label have the language's default access: public in a struct, private
  // in a class.
  bool isPublic = isStruct;
  int depth = 0;
  std::string statement;
  static const std::regex access(R"(^\s*(public|protected|private)\s*:\s*$)");
  for (char c : body) {
    statement += c;
    // Braces and parentheses share one counter, so a semicolon inside a function body or a for
    // header is never at depth 0.
    if (c == '{' || c == '(') ++depth;
    // A closing brace is not counted here but inside the second condition below. That condition
    // must therefore be reached for every closing brace, or depth would never come back to 0.
    if (c == ')') --depth;
    std::smatch m;
    // The whole statement so far must be the label. The colons of a qualified type such as
    // std::string match nothing and simply stay in the statement.
    if (c == ':' && depth == 0 && std::regex_match(statement, m, access)) {
      isPublic = m[1] == "public";
      statement.clear();
    } else if (c == '}' && --depth == 0 && statement.find('(') != std::string::npos &&
               statement.find('(') < statement.find('{')) {
      // The parenthesis must come before the first brace. In "int a{0};" there is none, so the
      // text is kept until its semicolon and read as data.
      statement.clear();  // a function defined in the class
    } else if (c == ';' && depth == 0) {
      if (isPublic)
        for (auto& n : DataMembers(statement.substr(0, statement.size() - 1))) decl.publicMembers.push_back(n);
      statement.clear();
    }
  }
  return decl;
}

// Reads every .h file below the folder. The search goes on just behind each opening brace, so
// nested classes get entries too. Names carry no namespace: classes of the same name share one
// entry, and the one read last stands.
std::map<std::string, ClassDecl> ClassesUnder(const std::filesystem::path& folder) {
  std::map<std::string, ClassDecl> classes;
  // The head must reach its opening brace without a semicolon between, which leaves out forward
  // declarations. Group 1 is the keyword, 2 the name and 4 the base clause with its colon.
  static const std::regex head(R"(\b(class|struct)\s+(\w+)\s*(final\s*)?(:[^;{]*)?\{)");
  for (auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string code = Code(ss.str());
    for (auto it = std::sregex_iterator(code.begin(), code.end(), head); it != std::sregex_iterator(); ++it) {
      // The match ends on the opening brace, so its last character is where the body's brace count
      // starts.
      const size_t open = it->position() + it->length() - 1;
      size_t close = open;
      for (int depth = 0; close < code.size(); ++close) {
        if (code[close] == '{') ++depth;
        if (code[close] == '}' && --depth == 0) break;
      }
      // The clause is matched with its colon, which is cut off here.
      const std::string clause = (*it)[4].matched ? (*it)[4].str().substr(1) : "";
      classes[(*it)[2]] = ParseBody(code.substr(open + 1, close - open - 1), (*it)[1] == "struct", clause);
    }
  }
  return classes;
}

// Walks up the bases until one is Component. A name with no entry, such as a library class, ends
// that branch with false.
bool IsComponent(const std::map<std::string, ClassDecl>& classes, const std::string& name) {
  if (name == "Component") return true;
  auto it = classes.find(name);
  if (it == classes.end()) return false;
  for (auto& b : it->second.bases)
    if (IsComponent(classes, b)) return true;
  return false;
}

// Appends to out, a class's own members before those of its bases. The walk stops at Component, so
// that class's own public members are not asked for.
void PublicMembers(const std::map<std::string, ClassDecl>& classes, const std::string& name,
                   std::vector<std::string>& out) {
  auto it = classes.find(name);
  if (name == "Component" || it == classes.end()) return;
  out.insert(out.end(), it->second.publicMembers.begin(), it->second.publicMembers.end());
  for (auto& b : it->second.bases) PublicMembers(classes, b, out);
}

TEST(ComponentFields, EveryPublicMemberIsRegisteredOrNamedAsRunTimeState) {
  const auto classes = ClassesUnder(HH_TEST_DIR "/../src");
  ASSERT_TRUE(IsComponent(classes, "Player"));  // the reading of the headers works
  // The name of each class that another one derives from, which is what excuses a component class
  // from being registered.
  std::set<std::string> bases;
  for (auto& [name, decl] : classes)
    for (auto& b : decl.bases) bases.insert(b);
  const auto& registry = engine::TypeRegistry::Instance();
  for (auto& [name, decl] : classes) {
    if (!IsComponent(classes, name) || name == "Component") continue;
    const engine::TypeInfo* type = registry.Find(name);
    if (!type) {
      EXPECT_TRUE(bases.count(name)) << name << " is a component class nobody derives from, yet not registered";
      continue;
    }
    std::vector<std::string> members;
    PublicMembers(classes, name, members);
    // Looked up by the registered type's own name only: state inherited from a base has to be
    // named again under each registered type that derives from it.
    const auto state = kRuntimeState.count(name) ? kRuntimeState.at(name) : std::set<std::string>();
    for (auto& m : members)
      EXPECT_TRUE(type->FindField(m) || state.count(m))
          << name << "." << m << " is public but neither a registered field nor named as run-time state";
    // The other direction: a name may not stand on both lists, so registering a field means taking
    // it out of kRuntimeState.
    for (auto& s : state)
      EXPECT_FALSE(type->FindField(s)) << name << "." << s << " is registered and named as run-time state";
  }
}

}  // namespace
