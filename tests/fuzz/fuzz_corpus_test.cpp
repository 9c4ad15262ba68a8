// Every file of each fuzz harness's corpus (fuzz/corpus.txt: the game's own data, the test
// fixtures and the regression inputs that once broke a loader) goes through the harness's
// entry point, as the fuzzer runs it: refused with a message or read, never a crash and never
// an error other than the loader's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace {

namespace fs = std::filesystem;

struct Corpus {
  std::string name;
  std::vector<std::string> folders;
};

std::vector<Corpus> readCorpusList() {
  std::ifstream in(fs::path(CROWNHOLD_SOURCE_DIR) / "fuzz" / "corpus.txt");
  std::vector<Corpus> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    Corpus c;
    words >> c.name;
    for (std::string f; words >> f;) c.folders.push_back(f);
    out.push_back(c);
  }
  return out;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class FuzzCorpus : public ::testing::TestWithParam<Corpus> {};

TEST_P(FuzzCorpus, EveryFileGoesThroughTheHarness) {
  const Corpus& c = GetParam();
  ch::fuzz::Entry entry = ch::fuzz::entryNamed(c.name);
  ASSERT_NE(entry, nullptr) << "no entry point for " << c.name;
  ASSERT_FALSE(c.folders.empty());
  // The regression folder comes first and must exist, so that found crashes have a home.
  ASSERT_TRUE(fs::is_directory(fs::path(CROWNHOLD_SOURCE_DIR) / c.folders.front())) << c.folders.front();
  size_t files = 0;
  for (const std::string& folder : c.folders) {
    const fs::path dir = fs::path(CROWNHOLD_SOURCE_DIR) / folder;
    ASSERT_TRUE(fs::is_directory(dir)) << folder;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file()) continue;
      const std::string bytes = bytesOf(e.path());
      EXPECT_NO_THROW(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) << e.path();
      ++files;
    }
  }
  EXPECT_GT(files, 0u);
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzCorpus, ::testing::ValuesIn(readCorpusList()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
