// plindle-cli: the script console (and, later, the simulator).
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/script.hpp"

namespace {

constexpr const char* kUsage =
    "usage: plindle-cli script [--seed N] [--data-dir DIR] [FILE|-]\n"
    "       plindle-cli --help | --version\n"
    "\n"
    "script   runs the machine in virtual time from the commands of FILE\n"
    "         (or standard input): click, wait, settle, set, rnd, answer, print.\n";

int usage_error(const std::string& what) {
  std::cerr << "plindle-cli: " << what << "\n" << kUsage;
  return 2;
}

int script_command(int argc, char** argv) {
  plindle::ScriptOptions opt;
  std::string file = "-";
  bool have_file = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      try {
        std::size_t used = 0;
        std::string v = argv[++i];
        opt.seed = std::stoull(v, &used);
        if (used != v.size() || v[0] == '-') return usage_error("bad seed '" + v + "'");
      } catch (const std::exception&) {
        return usage_error(std::string("bad seed '") + argv[i] + "'");
      }
    } else if (a == "--data-dir" && i + 1 < argc) {
      opt.data_dir = argv[++i];
    } else if (!have_file && (a == "-" || a.empty() || a[0] != '-')) {
      file = a;
      have_file = true;
    } else {
      return usage_error("unknown option '" + a + "'");
    }
  }
  if (file == "-") return plindle::run_script(std::cin, std::cout, std::cerr, opt);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "plindle-cli: cannot open '" << file << "': " << std::strerror(errno) << "\n";
    return 1;
  }
  return plindle::run_script(in, std::cout, std::cerr, opt);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc < 2) return usage_error("missing command");
  std::string cmd = argv[1];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (cmd == "--version") {
    std::cout << "plindle-cli " << PLINDLE_VERSION << "\n";
    return 0;
  }
  if (cmd == "script") return script_command(argc, argv);
  return usage_error("unknown command '" + cmd + "'");
}
