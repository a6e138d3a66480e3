// The floors of the source tree, checked from its includes: a file includes
// only its own folder and the floors below it, subsystems in their stated
// order, and no files include each other round in a loop.
//
//   plindle-check-floors SRC   prints each fault and exits 1; 0 when none.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The floors, lowest first, as SRC/floors lists them: a folder and the
// library it goes into on each line, # for a comment.
std::map<std::string, int> read_floors(const fs::path& file) {
  std::map<std::string, int> floors;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string folder;
    if (words >> folder) floors.emplace(folder, static_cast<int>(floors.size()));
  }
  return floors;
}

// A unit is a header and its source together: src/reels/spin.{hpp,cpp} is reels/spin.
std::string unit_of(const fs::path& relative) {
  return (relative.parent_path() / relative.stem()).generic_string();
}

// A unit's folder: the first of its path, or the first two under windows/.
std::string folder_of(const std::string& unit) {
  std::size_t end = unit.find('/');
  if (unit.compare(0, end, "windows") == 0) end = unit.find('/', end + 1);
  return unit.substr(0, end);
}

struct Include {
  std::string from_file, target;  // target: the unit included
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: plindle-check-floors SRC\n";
    return 2;
  }
  const fs::path root = argv[1];
  const std::map<std::string, int> kFloors = read_floors(root / "floors");
  if (kFloors.empty()) {
    std::cerr << "plindle-check-floors: no floors in " << (root / "floors").string() << "\n";
    return 2;
  }
  const std::regex include_line(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> includes;
  std::set<std::string> units;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path p = entry.path();
    if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".hpp")) continue;
    const fs::path relative = fs::relative(p, root);
    units.insert(unit_of(relative));
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      fs::path target = m[1].str();
      // An include names a file from the source root, or beside the file.
      if (!fs::exists(root / target) && fs::exists(p.parent_path() / target))
        target = fs::relative(p.parent_path() / target, root);
      includes.push_back({relative.generic_string(), unit_of(target.lexically_normal())});
    }
  }

  int faults = 0;
  std::map<std::string, std::set<std::string>> arrows;  // unit -> units it includes
  for (const Include& inc : includes) {
    const std::string from_unit = unit_of(inc.from_file);
    const std::string from = folder_of(from_unit), to = folder_of(inc.target);
    if (!units.count(inc.target)) continue;  // generated or outside the tree
    if (from_unit != inc.target) arrows[from_unit].insert(inc.target);
    if (from == to) continue;
    auto f = kFloors.find(from), t = kFloors.find(to);
    if (f == kFloors.end() || t == kFloors.end()) {
      std::cout << inc.from_file << ": includes " << inc.target << " of a folder with no floor\n";
      ++faults;
    } else if (t->second > f->second) {
      std::cout << inc.from_file << ": includes " << inc.target << ", a floor above " << from
                << "\n";
      ++faults;
    }
  }

  // Loops between units, each reported once from its smallest unit.
  std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
  std::vector<std::string> path;
  std::set<std::vector<std::string>> loops;
  auto visit = [&](auto&& self, const std::string& u) -> void {
    state[u] = 1;
    path.push_back(u);
    for (const std::string& v : arrows[u]) {
      if (state[v] == 1) {
        std::vector<std::string> loop(std::find(path.begin(), path.end(), v), path.end());
        std::rotate(loop.begin(), std::min_element(loop.begin(), loop.end()), loop.end());
        loops.insert(loop);
      } else if (state[v] == 0) {
        self(self, v);
      }
    }
    path.pop_back();
    state[u] = 2;
  };
  for (const std::string& u : units)
    if (state[u] == 0) visit(visit, u);
  for (const auto& loop : loops) {
    std::cout << "a loop of includes:";
    for (const std::string& u : loop) std::cout << " " << u << " ->";
    std::cout << " " << loop.front() << "\n";
    ++faults;
  }
  if (faults) std::cout << faults << " fault(s) in the floors of " << root.string() << "\n";
  return faults ? 1 : 0;
}
