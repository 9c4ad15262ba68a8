// Every picture the README shows is redrawn by scripts/pictures.sh, so none goes stale unseen.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Collects the picture names linked in the README and looks for each one in the picture script. A
// file that cannot be opened reads as empty text, which the test rejects before it searches.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ReadmePictures, EveryPictureHasItsLineInThePictureScript) {
  const std::string root = std::string(CROWNHOLD_TEST_FIXTURES) + "/../..";
  const std::string readme = readFile(root + "/README.md"), script = readFile(root + "/scripts/pictures.sh");
  ASSERT_FALSE(readme.empty());
  ASSERT_FALSE(script.empty());
  std::set<std::string> shown;
  const std::regex picture(R"(\]\(docs/(?:images/)?([A-Za-z0-9_]+)\.png\))");
  for (std::sregex_iterator it(readme.begin(), readme.end(), picture), end; it != end; ++it) shown.insert((*it)[1]);
  // Without a minimum, a pattern that matched nothing would leave the loop empty and the test
  // would pass.
  ASSERT_GE(shown.size(), 4u);
  // The opening quote and the bar enclose the whole name, so a longer name containing it does not
  // count.
  for (const std::string& name : shown)
    EXPECT_NE(script.find("\"" + name + "|"), std::string::npos) << name << " is in the README but not in scripts/pictures.sh";
  EXPECT_NE(readme.find("scripts/pictures.sh"), std::string::npos) << "the README points to the script";
}

}  // namespace
