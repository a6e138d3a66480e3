// game.dat: the format, the reading rules, bad files and a safe Exit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "machine/saved_file.hpp"
#include "platform/folder_lock.hpp"
#include "rig.hpp"

namespace plindle::test {
namespace {

namespace fs = std::filesystem;

const std::string kGood =
    "125\r\n12.25\r\n2.4\r\n-0.2\r\n0.25\r\n1.6\r\n14.99\r\n3\r\n\r\n"
    "7\r\n16\r\n-1\r\n2\r\n\"off\"\r\n\"maybe\"\r\n4\r\n";

struct Loaded {
  Machine m;
  bool ok;
  explicit Loaded(std::string_view data) { ok = read_saved_values(data, m); }
};

TEST(SavedFile, ReadsTheSixteenValuesAndWritesThemBackTheSame) {
  Loaded l(kGood);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.m.money_in, 125);
  EXPECT_EQ(l.m.money_out, 12.25f);
  EXPECT_EQ(l.m.last_win, 2.4f);
  EXPECT_EQ(l.m.hopper, -0.2f);
  EXPECT_EQ(l.m.drift, 14.99f);
  EXPECT_EQ(l.m.reel1_pos, 7);
  EXPECT_EQ(l.m.reel3_pos, -1);
  EXPECT_EQ(l.m.reelspin_mode, 2);
  EXPECT_EQ(l.m.sound, Word::off);
  EXPECT_EQ(l.m.words.text(l.m.flashing_logo), "maybe");
  EXPECT_EQ(l.m.led_colour, 4);
  EXPECT_EQ(saved_values(l.m), kGood);
}

// A file written from named values: in the file's own order (each value
// reads back into its field), the rest those of a Reset, damage kept as given.
TEST(SavedFile, AFileWrittenFromNamedValues) {
  const MachineFileLines lines{
      .money_out = "85.05", .drift = "-3", .reel2 = "9", .sound = "on", .colour = "6"};
  Loaded l(lines.text());
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.m.money_in, 100);
  EXPECT_EQ(l.m.money_out, 85.05f);
  EXPECT_EQ(l.m.hopper, 125);
  EXPECT_EQ(l.m.drift, -3);
  EXPECT_EQ(l.m.reel1_pos, 1);
  EXPECT_EQ(l.m.reel2_pos, 9);
  EXPECT_EQ(l.m.sound, Word::on);
  EXPECT_EQ(l.m.flashing_logo, Word::no);
  EXPECT_EQ(l.m.led_colour, 6);
  EXPECT_EQ(saved_values(l.m), lines.text());
  const MachineFileLines damaged_lines{.money_in = "7", .hopper = "12O"};
  Loaded damaged(damaged_lines.text());
  EXPECT_FALSE(damaged.ok);
  EXPECT_EQ(damaged.m.money_in, 7);
}

// Seven digits where they are enough; books that need more (pence on a
// million) get eight or nine, so that a restart never changes them.
TEST(SavedFile, WrittenNumbersAreShortAndReadBackTheSame) {
  struct Case {
    float value;
    const char* text;
  };
  for (Case c : {Case{125, "125"}, Case{12.25f, "12.25"}, Case{2.4f, "2.4"}, Case{0, "0"},
                 Case{-0.2f, "-0.2"}, Case{100.25f, "100.25"}, Case{2.0000002f, "2.0000002"},
                 Case{1234.567f, "1234.567"}, Case{0.16f, "0.16"}, Case{1000000.25f, "1000000.25"},
                 Case{2000000.5f, "2000000.5"}, Case{100000.41f, "100000.41"},
                 Case{12345678, "12345678"}, Case{1e7f, "1E+07"}, Case{-3e38f, "-3E+38"}})
    EXPECT_EQ(saved_number(c.value), c.text);
  // Every value, whatever its size, reads back as itself, bit for bit, in
  // nine digits at most: the extremes first, then random bit patterns. The
  // file writes -0 as 0.
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kMin = std::numeric_limits<float>::min();
  constexpr float kTiny = std::numeric_limits<float>::denorm_min();
  std::vector<float> values = {kMax,      -kMax,    std::nextafter(kMax, 0.0f),
                               kMin,      -kMin,    std::nextafter(kMin, 0.0f),
                               kTiny,     -kTiny,   2 * kTiny,
                               3 * kTiny, kMin / 3, -kMin / 1000,
                               0.0f,      -0.0f,    std::nextafter(kMin, 1.0f)};
  std::mt19937 gen(7);
  std::uniform_int_distribution<std::uint32_t> bits;
  while (values.size() < 100000) {
    std::uint32_t b = bits(gen);
    float v;
    std::memcpy(&v, &b, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  auto bits_of = [](float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
  };
  for (float v : values) {
    std::string text = saved_number(v);
    Machine m;
    ASSERT_TRUE(read_saved_values(text + kGood.substr(kGood.find('\r')), m)) << text;
    ASSERT_EQ(bits_of(m.money_in), bits_of(v == 0 ? 0.0f : v)) << text;
    std::string digits = text.substr(0, text.find('E'));
    std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });
    digits.erase(0, digits.find_first_not_of('0'));
    if (text.find('E') == std::string::npos && text.find('.') == std::string::npos)
      digits.erase(digits.find_last_not_of('0') + 1);  // zeros of a whole value
    ASSERT_LE(digits.size(), 9u) << text;
  }
}

TEST(SavedFile, NumberFormsThatRead) {
  for (auto [text, value] :
       {std::pair{".25", 0.25f}, std::pair{"0.25", 0.25f}, std::pair{"2.5E-02", 0.025f},
        std::pair{"  7", 7.0f}, std::pair{"\t-3.5", -3.5f}, std::pair{"1e3", 1000.0f},
        // Up to the largest value, and below the smallest, where single
        // precision rounds: to the largest, to the smallest or to zero.
        std::pair{"3.40282356E+38", std::numeric_limits<float>::max()},
        std::pair{"-340282356000000000000000000000000000000", -std::numeric_limits<float>::max()},
        std::pair{"0.0000001e40", 1e33f}, std::pair{"1E-45", 1e-45f}, std::pair{"0.71e-45", 1e-45f},
        std::pair{"1e-46", 0.0f}, std::pair{"-1e-400", -0.0f},
        std::pair{"0.00000000000000000000000000000000000000000000000001", 0.0f}}) {
    std::string data = std::string(text) + kGood.substr(kGood.find('\r'));
    Loaded l(data);
    EXPECT_TRUE(l.ok) << text;
    EXPECT_EQ(l.m.money_in, value) << text;
  }
}

TEST(SavedFile, LinesAfterTheSixteenthAreIgnored) {
  Loaded l(kGood + "garbage, \"more\"\r\n\x01\x02");
  EXPECT_TRUE(l.ok);
  EXPECT_EQ(saved_values(l.m), kGood);
}

TEST(SavedFile, BadValuesStopTheReadAndKeepWhatCameBefore) {
  struct Case {
    std::string data;
    int good_lines;  // numbers read before the failure
  };
  auto replace_line = [](int line, std::string text) {
    std::string data = kGood;
    std::size_t start = 0;
    for (int i = 1; i < line; ++i) start = data.find("\r\n", start) + 2;
    data.replace(start, data.find("\r\n", start) - start, text);
    return data;
  };
  for (const Case& c :
       {Case{replace_line(2, "twelve"), 1}, Case{replace_line(1, "nan"), 0},
        Case{replace_line(3, "inf"), 2}, Case{replace_line(4, "1e39"), 3},
        Case{replace_line(2, "3.4028236E+38"), 1}, Case{replace_line(2, "-3.40282357e38"), 1},
        Case{replace_line(2, "100000e34"), 1}, Case{replace_line(2, "1e400"), 1},
        Case{replace_line(2, "1e99999999999999999999"), 1}, Case{replace_line(2, ""), 1},
        Case{replace_line(10, "40000"), 8}, Case{replace_line(11, "7.5"), 8},
        Case{replace_line(13, "\"2\""), 8}, Case{replace_line(14, "\"off"), 8},
        Case{replace_line(15, "ma\"ybe"), 8}, Case{kGood.substr(0, 44), 8}, Case{"", 0}}) {
    Loaded l(c.data);
    EXPECT_FALSE(l.ok) << c.data;
    EXPECT_EQ(l.m.money_in, c.good_lines >= 1 ? 125 : 0) << c.data;
    EXPECT_EQ(l.m.machine_take, c.good_lines >= 8 ? 3 : 0) << c.data;
    EXPECT_EQ(l.m.led_colour, 0);
  }
}

TEST(SavedFile, RandomBytesNeverCrashOrHang) {
  std::mt19937 gen(20261213);
  std::uniform_int_distribution<int> byte(0, 255), len(0, 200), pick(0, 5);
  const std::string alphabet = "0123456789.,-+eE\" \t\r\nabc";
  for (int i = 0; i < 20000; ++i) {
    std::string data;
    if (pick(gen) == 0) {
      data = kGood;
      for (int k = len(gen) % 8; k >= 0; --k)
        data[static_cast<std::size_t>(len(gen)) % data.size()] = static_cast<char>(byte(gen));
    } else {
      int n = len(gen);
      for (int k = 0; k < n; ++k)
        data += pick(gen) ? alphabet[static_cast<std::size_t>(byte(gen)) % alphabet.size()]
                          : static_cast<char>(byte(gen));
    }
    // Only what the string holds is read: a copy on the heap lets the
    // sanitiser catch any read past its end.
    auto heap = std::make_unique<char[]>(data.size());
    std::copy(data.begin(), data.end(), heap.get());
    Machine m;
    read_saved_values(std::string_view(heap.get(), data.size()), m);
    // Whatever was read, whole or in part, saves and reads back the same.
    const std::string saved = saved_values(m);
    Machine again;
    ASSERT_TRUE(read_saved_values(saved, again)) << saved;
    ASSERT_EQ(saved_values(again), saved);
  }
}

class SavedFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("plindle-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
  }
  std::string contents() {
    std::ifstream in(dir / "game.dat", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void put(const std::string& text) { std::ofstream(dir / "game.dat", std::ios::binary) << text; }
  fs::path dir;
};

TEST_F(SavedFileOnDisk, StartUpAppliesTheOptionsAndExitSavesThem) {
  put(kGood);
  SavedFile file(dir);
  Rig r;
  r.m = Machine();
  r.m.file = &file;
  machine_window_load(r.m);
  EXPECT_EQ(r.m.credits, 20);
  EXPECT_EQ(r.m.display().text, "£0.00                20");
  EXPECT_TRUE(r.m.is_checked(MenuId::soundoff));
  EXPECT_TRUE(r.m.is_checked(MenuId::floff));  // "maybe" is not "yes"
  EXPECT_TRUE(r.m.is_checked(MenuId::sre));
  EXPECT_TRUE(r.m.is_checked(MenuId::blueled));
  EXPECT_EQ(r.m.display().colour, 16776960);
  r.m.choose(MenuId::redled);
  r.m.choose(MenuId::exgam);
  EXPECT_TRUE(r.m.ended);
  std::string expected = kGood;
  expected.replace(expected.size() - 3, 1, "1");
  EXPECT_EQ(contents(), expected);
  // The temporary file is gone: game.dat alone is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SavedFileOnDisk, ColourOutsideTheOptionsChecksNoColour) {
  for (const char* colour : {"0", "7"}) {
    std::string data = kGood;
    data.replace(data.size() - 3, 1, colour);
    put(data);
    SavedFile file(dir);
    Machine m;
    m.file = &file;
    machine_window_load(m);
    for (MenuId item : {MenuId::redled, MenuId::pled, MenuId::pinkled, MenuId::blueled,
                        MenuId::yelled, MenuId::gled})
      EXPECT_FALSE(m.is_checked(item));
    EXPECT_EQ(m.display().colour, 0);
    EXPECT_TRUE(m.is_checked(MenuId::soundoff));
  }
}

TEST_F(SavedFileOnDisk, MissingOrBadFileLeavesNoOptionsAndNoSound) {
  for (bool bad : {false, true}) {
    if (bad) put("1\r\n2\r\nthree\r\n");
    SavedFile file(dir);
    Machine m;
    m.file = &file;
    machine_window_load(m);
    EXPECT_EQ(m.sound, Word::unset);
    EXPECT_EQ(m.display().text, "");
    EXPECT_FALSE(m.is_checked(MenuId::soundon));
    EXPECT_FALSE(m.is_checked(MenuId::soundoff));
    EXPECT_FALSE(m.is_checked(MenuId::fre));
    EXPECT_EQ(m.credits, 20);
    EXPECT_EQ(m.money_out, bad ? 2 : 0);
  }
}

TEST_F(SavedFileOnDisk, TheCloseBoxSavesLikeExit) {
  SavedFile file(dir);
  Machine m;
  m.file = &file;
  machine_window_load(m);
  m.money_in = 42.5f;
  m.close_window();
  EXPECT_TRUE(m.ended);
  EXPECT_EQ(contents().substr(0, 6), "42.5\r\n");
}

// Each failure names its real cause and leaves the old file as it was. The
// first cases stop root too; a read-only folder only stops other users.
TEST_F(SavedFileOnDisk, AFailedSaveNamesItsCauseAndLeavesTheOldFileWhole) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> folder;  // made from the test's folder
    const char* cause;
  };
  const Case cases[] = {
      {"the data folder is a file", [](const fs::path& d) { return d / "game.dat"; },
       "Not a directory"},
      {"a folder under a file", [](const fs::path& d) { return d / "game.dat" / "sub"; },
       "Not a directory"},
      {"game.dat is a folder",
       [](const fs::path& d) {
         fs::create_directories(d / "inner" / "game.dat" / "x");
         return d / "inner";
       },
       "Is a directory"},
      {"a read-only folder",
       [](const fs::path& d) {
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
         return d;
       },
       "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string_view(c.cause) == "Permission denied" && ::geteuid() == 0) continue;
    put(kGood);
    SavedFile file(c.folder(dir));
    Rig r;
    r.m.file = &file;
    r.m.money_in = 1;
    r.m.choose(MenuId::exgam);
    EXPECT_TRUE(r.m.ended);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].find(c.cause), std::string::npos) << r.messages[0];
    EXPECT_EQ(r.messages[0].find("No such file"), std::string::npos) << r.messages[0];
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(contents(), kGood);
    // No temporary file is left behind.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().find("game.dat."), std::string::npos)
          << entry.path();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
}

TEST_F(SavedFileOnDisk, AMissingFolderIsMadeAndAStrayTemporaryFileIsNoHindrance) {
  fs::create_directories(dir / "more" / "game.dat.tmp");  // an older program's leftover
  SavedFile file(dir / "more");
  Rig r;
  r.m.file = &file;
  r.m.money_in = 42.5f;
  r.m.choose(MenuId::exgam);
  EXPECT_TRUE(r.messages.empty()) << r.messages[0];
  SavedFile fresh(dir / "new" / "folder");
  r.m.ended = false;
  r.m.file = &fresh;
  r.m.choose(MenuId::exgam);
  EXPECT_TRUE(r.messages.empty()) << r.messages[0];
  EXPECT_TRUE(fs::exists(dir / "new" / "folder" / "game.dat"));
}

TEST_F(SavedFileOnDisk, TwoProgramsSavingIntoOneFolderAtOnceBothSucceed) {
  auto saves = [&](float money_in, int& failures) {
    SavedFile file(dir);
    Machine m;
    m.money_in = money_in;
    std::string error;
    for (int i = 0; i < 200; ++i) failures += !file.write(m, error);
  };
  int failures_a = 0, failures_b = 0;
  std::thread a(saves, 1.0f, std::ref(failures_a)), b(saves, 2.0f, std::ref(failures_b));
  a.join();
  b.join();
  EXPECT_EQ(failures_a, 0);
  EXPECT_EQ(failures_b, 0);
  std::string saved = contents();
  EXPECT_TRUE(saved.starts_with("1\r\n") || saved.starts_with("2\r\n")) << saved;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The player's own arrangements of game.dat outlive a save: a link stays a
// link to the file that gets the books, the permission bits stay, and a file
// made read-only is not replaced behind the player's back.
TEST_F(SavedFileOnDisk, ASaveKeepsLinksAndPermissionsAndRefusesAReadOnlyFile) {
  auto save = [&](float money_in, std::string& error) {
    SavedFile file(dir);
    Machine m;
    m.money_in = money_in;
    return file.write(m, error);
  };
  std::string error;
  // A link into another folder: the file there is replaced, the link stays.
  fs::create_directories(dir / "elsewhere");
  std::ofstream(dir / "elsewhere" / "books.dat") << kGood;
  fs::create_symlink(dir / "elsewhere" / "books.dat", dir / "game.dat");
  ASSERT_TRUE(save(7.5f, error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "game.dat"));
  EXPECT_TRUE(contents().starts_with("7.5\r\n"));
  // A link to a file not made yet makes it.
  fs::remove(dir / "game.dat");
  fs::create_symlink("elsewhere/new.dat", dir / "game.dat");
  ASSERT_TRUE(save(8, error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir / "game.dat"));
  EXPECT_TRUE(fs::is_regular_file(dir / "elsewhere" / "new.dat"));
  for (const auto& entry : fs::directory_iterator(dir / "elsewhere"))
    EXPECT_EQ(entry.path().filename().string().find("saving"), std::string::npos);

  // The permission bits of the file are kept.
  fs::remove(dir / "game.dat");
  put(kGood);
  fs::permissions(dir / "game.dat", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(save(9, error)) << error;
  EXPECT_EQ(fs::status(dir / "game.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // Read-only (even for root, who could write it): a failed save, the file untouched.
  put(kGood);
  fs::permissions(dir / "game.dat",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(save(10, error));
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(contents(), kGood);
  EXPECT_EQ(fs::status(dir / "game.dat").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// A file is read whole or not at all: one larger than a machine file can be
// is unreadable (and kept by the next save), never read as far as a limit.
TEST_F(SavedFileOnDisk, AFileLargerThanTheLimitIsUnreadableNeverCut) {
  struct Case {
    const char* what;
    std::string data;
  };
  const std::string spaces(2 << 20, ' ');
  // A colour line that would straddle the limit: "32" cut after the "3".
  std::string straddle = kGood.substr(0, kGood.size() - 3);
  straddle += std::string(kMaxMachineFileBytes - straddle.size() - 1, ' ') + "32\r\n";
  const Case cases[] = {
      {"values after 2 MiB of spaces", spaces + kGood},
      {"a value across the limit", straddle},
      {"good values followed by more than the limit", kGood + spaces},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    put(c.data);
    FileBytes b = read_machine_file(dir / "game.dat");
    EXPECT_EQ(b.found, FileBytes::Found::unreadable);
    EXPECT_NE(b.error.find("larger than"), std::string::npos) << b.error;
    SavedFile file(dir);
    Machine m;
    EXPECT_FALSE(file.read(m));
    std::string error;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(file.write(m, error)) << error;
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fs::file_size(dir / "game.dat.unreadable"), c.data.size());
  }
  // At the limit exactly, it reads.
  std::string full = kGood + std::string(kMaxMachineFileBytes - kGood.size(), ' ');
  put(full);
  FileBytes b = read_machine_file(dir / "game.dat");
  EXPECT_EQ(b.found, FileBytes::Found::file);
  EXPECT_EQ(b.data, full);
}

// Saves killed before their rename leave their temporary files; the program
// that holds the folder clears them, and nothing else.
TEST_F(SavedFileOnDisk, LeftoversOfInterruptedSavesAreRemoved) {
  put(kGood);
  for (const char* name : {"game.dat.saving.a1B2c3", "game.dat.saving.ZZZZZZ"})
    std::ofstream(dir / name) << "125\r\n";
  for (const char* name : {"game.dat.backup", "game.dat.unreadable", "game.dat.saving.toolong",
                           "game.dat.lock", "notes.txt"})
    std::ofstream(dir / name) << "keep";
  fs::create_directories(dir / "game.dat.saving.folder");
  SavedFile(dir).remove_leftover_saves();
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"game.dat", "game.dat.backup", "game.dat.lock",
                                            "game.dat.saving.folder", "game.dat.saving.toolong",
                                            "game.dat.unreadable", "notes.txt"}));
}

// The machine as delivered goes into a folder without game.dat only; a bad
// factory file says why and leaves the folder as it was.
TEST_F(SavedFileOnDisk, AFactoryFileSetsUpOnlyAFolderWithoutGameDat) {
  const std::string factory =
      "100\r\n80\r\n0\r\n125\r\n0\r\n0\r\n0\r\n0\r\n\r\n5\r\n1\r\n13\r\n1\r\n"
      "\"on\"\r\n\"yes\"\r\n1\r\n";
  std::ofstream(dir / "factory.dat", std::ios::binary) << factory;
  std::ofstream(dir / "bad.dat", std::ios::binary) << "100\r\nlots\r\n";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;  // what stands in the folder
    const char* factory;
    bool copied;
    const char* error;
  };
  const Case cases[] = {
      {"no game.dat", [](const fs::path&) {}, "factory.dat", true, ""},
      {"a game.dat of the player's",
       [](const fs::path& d) { std::ofstream(d / "game.dat") << "1"; }, "factory.dat", false, ""},
      {"a dangling link", [](const fs::path& d) { fs::create_symlink("gone", d / "game.dat"); },
       "factory.dat", false, ""},
      {"a folder", [](const fs::path& d) { fs::create_directories(d / "game.dat"); }, "factory.dat",
       false, ""},
      {"a damaged factory file", [](const fs::path&) {}, "bad.dat", false, "not of its kind"},
      {"no factory file", [](const fs::path&) {}, "missing.dat", false, "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir / "data";
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.make(folder);
    SavedFile file(folder);
    std::string error;
    EXPECT_EQ(file.set_up_from(dir / c.factory, error), c.copied);
    if (*c.error)
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    else
      EXPECT_EQ(error, "");
    if (c.copied) {
      std::ifstream in(folder / "game.dat", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), factory);
    }
    if (!c.copied && std::string_view(c.what).ends_with("factory file")) {
      EXPECT_FALSE(fs::exists(folder / "game.dat"));
    }
  }
}

// The folder this program holds is moved, removed or replaced while the
// machine runs: what now stands at the path is not its to replace, so the
// books go into a file of their own there, named by the failed save.
TEST_F(SavedFileOnDisk, ASaveIntoAFolderNoLongerHeldLeavesGameDatAloneAndKeepsTheBooks) {
  const std::string others = "7\r\n" + kGood.substr(kGood.find('\r') + 2);
  struct Case {
    const char* what;
    std::function<void(const fs::path& data, const fs::path& away)> change;
    bool has_game_dat;  // a game.dat of another machine stands at the path
  };
  const Case cases[] = {
      {"renamed away, a new folder made at the path",
       [&](const fs::path& data, const fs::path& away) {
         fs::rename(data, away);
         fs::create_directories(data);
         std::ofstream(data / "game.dat", std::ios::binary) << others;
       },
       true},
      {"removed", [](const fs::path& data, const fs::path&) { fs::remove_all(data); }, false},
      {"replaced by a link to another folder",
       [&](const fs::path& data, const fs::path& away) {
         fs::rename(data, away);
         fs::create_directories(data.parent_path() / "other");
         std::ofstream(data.parent_path() / "other" / "game.dat", std::ios::binary) << others;
         fs::create_directory_symlink(data.parent_path() / "other", data);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    const fs::path data = dir / "data", away = dir / "away";
    fs::create_directories(data);
    std::ofstream(data / "game.dat", std::ios::binary) << kGood;
    FolderLock lock;
    ASSERT_EQ(lock.take(data, "plindle"), FolderLock::Outcome::taken) << lock.error();
    SavedFile file(data);
    file.held_by(&lock);
    Machine m;
    ASSERT_TRUE(file.read(m));
    c.change(data, away);

    std::vector<fs::path> kept;
    for (float books : {42.0f, 43.0f}) {
      m.money_in = books;
      std::string error;
      EXPECT_FALSE(file.write(m, error));
      EXPECT_NE(error.find("the data folder " + data.string() + " is no longer this program's"),
                std::string::npos)
          << error;
      EXPECT_NE(error.find("the books are kept in " + file.unsaved().string()), std::string::npos)
          << error;
      EXPECT_EQ(file.unsaved().parent_path(), data);
      std::ifstream in(file.unsaved(), std::ios::binary);
      Machine saved;
      ASSERT_TRUE(read_saved_values(std::string(std::istreambuf_iterator<char>(in), {}), saved));
      EXPECT_EQ(saved.money_in, books);
      kept.clear();
      for (const auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().starts_with(SavedFile::kUnsavedPrefix))
          kept.push_back(e.path());
      EXPECT_EQ(kept, std::vector<fs::path>{file.unsaved()}) << "one file, the same every save";
    }
    EXPECT_TRUE(file.write_failed());
    if (c.has_game_dat) {
      std::ifstream in(data / "game.dat", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), others);
    } else {
      EXPECT_FALSE(fs::exists(data / "game.dat"));
    }
    if (fs::exists(away)) {
      std::ifstream in(away / "game.dat", std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kGood);
    }
  }
}

// The system's calls, with fchown counted and, when asked, failed.
class OwnerCalls : public FileCalls {
 public:
  int set_owner(int fd, unsigned user, unsigned group) override {
    owners.emplace_back(user, group);
    if (fail) {
      errno = EPERM;
      return -1;
    }
    return FileCalls::set_owner(fd, user, group);
  }
  std::vector<std::pair<unsigned, unsigned>> owners;
  bool fail = false;
};

// One run by root (sudo) leaves the player's game.dat the player's: the file
// keeps its owner, and a new one in the player's folder is the player's.
TEST_F(SavedFileOnDisk, ASaveByRootKeepsTheOwnerOfThePlayersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  constexpr unsigned kNobody = 65534;
  auto owner = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return std::pair<unsigned, unsigned>{st.st_uid, st.st_gid};
  };
  const std::pair<unsigned, unsigned> nobody{kNobody, kNobody};
  Machine m;
  m.money_in = 5;
  std::string error;

  // A player's game.dat in a folder of root's: replaced, still the player's.
  put(kGood);
  ASSERT_EQ(::chown((dir / "game.dat").c_str(), kNobody, kNobody), 0);
  OwnerCalls calls;
  ASSERT_TRUE(SavedFile(dir, calls).write(m, error)) << error;
  EXPECT_EQ(owner(dir / "game.dat"), nobody);
  EXPECT_EQ(calls.owners, (std::vector{nobody}));

  // fchown refused: the player's file is not replaced by one of root's.
  calls.fail = true;
  m.money_in = 6;
  EXPECT_FALSE(SavedFile(dir, calls).write(m, error));
  EXPECT_NE(error.find("its owner 65534:65534: " + std::string(std::strerror(EPERM))),
            std::string::npos)
      << error;
  EXPECT_TRUE(contents().starts_with("5\r\n")) << contents();
  EXPECT_EQ(owner(dir / "game.dat"), nobody);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  // A new game.dat in the player's folder is the player's.
  fs::create_directories(dir / "players");
  ASSERT_EQ(::chown((dir / "players").c_str(), kNobody, kNobody), 0);
  ASSERT_TRUE(SavedFile(dir / "players").write(m, error)) << error;
  EXPECT_EQ(owner(dir / "players" / "game.dat"), nobody);

  // Root's own file in root's folder: root's, with no call to give it away.
  fs::remove(dir / "game.dat");
  OwnerCalls roots;
  ASSERT_TRUE(SavedFile(dir, roots).write(m, error)) << error;
  EXPECT_EQ(owner(dir / "game.dat").first, 0u);
  EXPECT_TRUE(roots.owners.empty());
}

}  // namespace
}  // namespace plindle::test
