// The script console: commands, print formats and the handling of commands
// that cannot be run.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>

#include "app/script.hpp"
#include "ground/fields.hpp"
#include "ground/machine.hpp"
#include "platform/folder_lock.hpp"
#include "platform/format.hpp"

namespace plindle {
namespace {

namespace fs = std::filesystem;

// Tests for the script console, run through a fixture that feeds a script from a string stream
// into run_script, captures standard output and standard error in strings, and passes a seed and a
// temporary data folder of the test's own. Scripts that succeed must return 0 with nothing on
// standard error. A command that cannot be run must return 1 with one "line N: reason" line, after
// keeping whatever earlier lines printed. Other tests cover the save at exit, folders that cannot
// be held (using FolderLock), a script stream that throws while being read (FailingBuffer), and
// script_word's quoting, which the console must read back byte for byte.
struct Result {
  int status;
  std::string out, err;
};

class Script : public ::testing::Test {
 protected:
  // The folder name joins the test's name with the fixture's address, which keeps the folders of
  // different tests apart. The destructor removes it together with anything a script saved there.
  Script() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    data_dir = fs::temp_directory_path() / (std::string("plindle-script-") + info->name() + "-" +
                                            std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(data_dir);
  }
  ~Script() override { fs::remove_all(data_dir); }

  // The seed defaults to 1, so runs without one are repeatable. The status and both streams are
  // returned whole so that a test can look at a script that fails.
  Result run(const std::string& script, std::uint64_t seed = 1) {
    std::istringstream in(script);
    std::ostringstream out, err;
    ScriptOptions opt;
    opt.seed = seed;
    opt.data_dir = data_dir.string();
    int status = run_script(in, out, err, opt);
    return {status, out.str(), err.str()};
  }
  // Runs a script that must succeed and returns what it printed.
  std::string output(const std::string& script) {
    Result r = run(script);
    // The error text is streamed into the failure so that an unexpected stop shows its reason.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
  }

  // Every run in one test shares this folder, so a later run sees the game.dat an earlier one
  // saved. The read-only save test depends on that.
  fs::path data_dir;
};

// Each kind of field has its own print form: numbers bare, empty text as "", flags as yes/no,
// buttons as their picture plus enabled, menu items as checked/unchecked, lamps as on/off, and
// cues and messages as empty lists.
TEST_F(Script, PrintFormatsOfAFreshMachine) {
  EXPECT_EQ(output("print credits anim_step reel1_pos hold_offer held1 display colour\n"
                   "print start reel2 cash7 grid5 reelspin1 butflash soundon fre\n"
                   "print cues messages time\n"),
            "credits=20\n"
            "anim_step=0\n"
            "reel1_pos=0\n"
            "hold_offer=\"\"\n"
            "held1=no\n"
            "display=\"\"\n"
            "colour=0\n"
            "start=startpicdark enabled\n"
            "reel2=cbp enabled\n"
            "cash7=cash7light enabled\n"
            "grid5=slight enabled\n"
            "reelspin1=off\n"
            "butflash=on\n"
            "soundon=unchecked\n"
            "fre=unchecked\n"
            "cues=\n"
            "messages=\n"
            "time=0\n");
}

// set takes each kind of value back in its print form: a negative float, 1.6 as 1.6, a negative
// integer, a bare word, a quoted empty text that prints as "", and a quoted "yes" that prints
// without quotes.
TEST_F(Script, SetThenPrintEachKindOfField) {
  EXPECT_EQ(output("set drift 0.2\n"
                   "set bank -0.2\n"
                   "set credits 1.6\n"
                   "set hopper 125\n"
                   "set reel1_pos -1\n"
                   "set anim_step 7\n"
                   "set sound loud\n"
                   "set held2 \"\"\n"
                   "set hold_offer \"yes\"\n"
                   "print drift bank credits hopper reel1_pos anim_step sound held2 hold_offer\n"),
            "drift=0.2\nbank=-0.2\ncredits=1.6\nhopper=125\nreel1_pos=-1\nanim_step=7\n"
            "sound=loud\nheld2=\"\"\nhold_offer=yes\n");
}

// Empty lines, lines of spaces or tabs, and lines whose first non-blank character is # are
// skipped.
TEST_F(Script, BlankLinesAndCommentsAreSkipped) {
  EXPECT_EQ(output("# a comment\n\n   \n\t\n  # indented comment\nprint credits\n"),
            "credits=20\n");
}

// The display text starts with four spaces, and print keeps them by quoting the whole text.
TEST_F(Script, DisplayTextKeepsItsLeadingSpaces) {
  EXPECT_EQ(output("click soundon\n"
                   "set spin_in_due true\n"
                   "set line_symbol2 bell\n"
                   "set line_symbol3 bell\n"
                   "click start\n"
                   "print display cues credits start_spin_in\n"),
            "display=\"    *** I LIKE IT ***\"\ncues=like-it.wav\ncredits=20\n"
            "start_spin_in=on\n");
}

// In this trace, the forced values 0.25, 0.3125 and 0.375 land the reels at 5, 6 and 7. The last
// reel stops at 650 ms and queues three reelstop cues. Printing cues drains them, so the second
// cues in the same print is empty. The one credit staked leaves 0.
TEST_F(Script, PaidGameWithForcedReelsSettlesWhenTheLastReelStops) {
  EXPECT_EQ(output("click soundon\n"
                   "set credits 1\n"
                   "rnd 0.25 0.3125 0.375\n"
                   "click start\n"
                   "print cues display\n"
                   "settle\n"
                   "print time cues cues credits reel1_pos reel2_pos reel3_pos\n"
                   "print line_symbol1 line_symbol2 line_symbol3 reel3 start display\n"),
            "cues=start.wav\n"
            "display=\"£0.00                0\"\n"
            "time=650\n"
            "cues=reelstop.wav reelstop.wav reelstop.wav\n"
            "cues=\n"
            "credits=0\n"
            "reel1_pos=5\nreel2_pos=6\nreel3_pos=7\n"
            "line_symbol1=cherry\nline_symbol2=melon\nline_symbol3=pound\n"
            "reel3=mps enabled\n"
            "start=startpicdark disabled\n"
            "display=\"£0.00                0\"\n");
}

// After 249 ms reel 1 is still spinning. The 250th ms runs the tick due then, which stops reel 1
// and starts reel 2. wait 0 moves time nowhere.
TEST_F(Script, WaitRunsTheTicksDueAtItsEnd) {
  EXPECT_EQ(output("click start\n"
                   "wait 249\n"
                   "print reelspin1 reelspin2\n"
                   "wait 1\n"
                   "print reelspin1 reelspin2 time\n"
                   "wait 0\n"
                   "print time\n"),
            "reelspin1=on\nreelspin2=off\nreelspin1=off\nreelspin2=on\ntime=250\ntime=250\n");
}

// The stats screen's timers do not hold settle, so it returns at 0. settle 100 ends with "settle:
// timed out" on standard output. Another 549 ms reaches 649 with reel 3 still spinning, and one
// more ms reaches 650, where settle ends without the message.
TEST_F(Script, SettleStopsAtItsLimit) {
  EXPECT_EQ(output("click statscreen\n"  // its own timers do not count
                   "settle\n"
                   "print time\n"
                   "set credits 1\n"
                   "click start\n"
                   "settle 100\n"
                   "print time reelspin1\n"
                   "settle 549\n"
                   "print time reelspin3\n"
                   "settle 1\n"
                   "print time reelspin3\n"),
            "time=0\n"
            "settle: timed out\n"
            "time=100\nreelspin1=on\n"
            "settle: timed out\n"
            "time=649\nreelspin3=on\n"
            "time=650\nreelspin3=off\n");
}

// The LED items act as a group: checking blue unchecks red and sets colour and led_colour. The
// second start click comes while a game is running, so only one credit is taken, leaving 19.
TEST_F(Script, ClicksOnMenuItemsAndDisabledButtons) {
  EXPECT_EQ(output("click blueled\n"
                   "print colour led_colour blueled redled\n"
                   "click redled\n"
                   "print colour led_colour blueled redled\n"
                   "click sre\n"
                   "print reelspin_mode sre\n"
                   "click start\n"
                   "click start\n"
                   "print credits\n"),
            "colour=16776960\nled_colour=4\nblueled=checked\nredled=unchecked\n"
            "colour=255\nled_colour=1\nblueled=unchecked\nredled=checked\n"
            "reelspin_mode=2\nsre=checked\n"
            "credits=19\n");
}

// The second rnd replaces the 0.9s before any were drawn, so the reels land as with the second
// values alone.
TEST_F(Script, NewForcedValuesReplaceThoseNotYetDrawn) {
  EXPECT_EQ(output("rnd 0.9 0.9 0.9\n"
                   "rnd 0.25 0.3125 0.375\n"
                   "set credits 1\n"
                   "click start\n"
                   "settle\n"
                   "print reel1_pos reel2_pos reel3_pos\n"),
            "reel1_pos=5\nreel2_pos=6\nreel3_pos=7\n");
}

// Runs with the same seed print the same positions. Seed 2 must print different ones for this
// script.
TEST_F(Script, TheSeedDecidesTheDraws) {
  const std::string spin =
      "set credits 1\nset drift 20\nclick start\nsettle\nprint reel1_pos reel2_pos reel3_pos\n";
  Result a = run(spin, 1), again = run(spin, 1), b = run(spin, 2);
  EXPECT_EQ(a.out, again.out);
  EXPECT_NE(a.out, b.out);
}

TEST_F(Script, AnswerDecidesTheNextQuestionOnly) {
  // The Statistics window's Reset asks before it resets the books.
  std::string out = output(
      "set money_in 5\n"
      "click statscreen\n"
      "click stats.Picture1\n"
      "print money_in messages\n"
      "answer yes\n"
      "click stats.Picture1\n"
      "print money_in\n"
      "set money_in 3\n"
      "click stats.Picture1\n"
      "print money_in messages\n");
  // Lines in order: money_in after an unanswered question (the default keeps 5), the question's
  // message, money_in after "answer yes", money_in after the next question (which falls back to
  // the default, keeping 3), and the messages gathered since the last print.
  std::istringstream lines(out);
  std::string no_answer, asked, after_yes, after_default, asked_twice;
  std::getline(lines, no_answer);
  std::getline(lines, asked);
  std::getline(lines, after_yes);
  std::getline(lines, after_default);
  std::getline(lines, asked_twice);
  EXPECT_EQ(no_answer, "money_in=5");
  EXPECT_NE(after_yes, "money_in=5");
  EXPECT_EQ(after_default, "money_in=3");
  // One question each time, in quotes; the two since the last print are listed.
  EXPECT_EQ(asked.rfind("messages=\"", 0), 0u) << asked;
  EXPECT_EQ(asked.back(), '"');
  std::string text = asked.substr(std::string("messages=").size());
  EXPECT_EQ(asked_twice, "messages=" + text + " " + text);
}

// Exit and close end the script at once. The later print and the unknown command "bogus" are never
// read, so the status stays 0.
TEST_F(Script, ExitAndTheCloseBoxEndTheScript) {
  for (const char* end : {"exgam", "close"}) {
    Result r = run(std::string("print credits\nclick ") + end + "\nprint credits\nbogus\n");
    EXPECT_EQ(r.status, 0) << end;
    EXPECT_EQ(r.out, "credits=20\n") << end;
    EXPECT_EQ(r.err, "") << end;
  }
}

TEST_F(Script, ExitWritesTheMachineFileInTheDataFolder) {
  Result r = run("click exgam\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(fs::exists(data_dir / "game.dat"));
}

TEST_F(Script, AFailedSaveAtExitIsShownOnStandardErrorAndFailsTheScript) {
  // A game.dat made read-only is not replaced: that stops root too.
  ASSERT_EQ(run("click exgam\n").status, 0);
  // The first run saved game.dat. Making it read-only makes the save at each later end fail.
  fs::permissions(data_dir / "game.dat",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (const char* end : {"exgam", "close"}) {
    Result r = run(std::string("click ") + end + "\n");
    EXPECT_EQ(r.status, 1) << end;
    EXPECT_EQ(r.out, "");
    // The failure goes only to standard error, as a message line, and turns the status to 1.
    EXPECT_EQ(r.err.rfind("message: The machine could not be saved: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("the file is read-only"), std::string::npos) << r.err;
  }
}

// A # that starts a word after a blank begins a comment. Inside quotes or inside a word it is part
// of the word, and a lone trailing # is a comment too.
TEST_F(Script, ACommentMayEndALineButAHashInQuotesIsPartOfTheWord) {
  EXPECT_EQ(output("print credits # the stake is taken later\n"
                   "set sound \"#1\" # a word with a hash\n"
                   "print sound\n"
                   "set sound a#b # a hash inside a word is part of it\n"
                   "print sound #\n"),
            "credits=20\nsound=#1\nsound=a#b\n");
}

TEST_F(Script, WaitAndSettleGoUpToAVirtualDay) {
  // Nothing but the lamps runs, so a settle of a day ends at once.
  EXPECT_EQ(output("settle 86400000\nprint time\n"), "time=0\n");
  for (const char* line : {"wait 86400001\n", "settle 86400001\n", "wait 9223372036854775807\n"}) {
    Result r = run(line);
    EXPECT_EQ(r.status, 1) << line;
    EXPECT_EQ(r.err.rfind("line 1: bad value", 0), 0u) << r.err;
  }
}

// Quoted text in errors escapes control bytes as \xNN, both a lone 0x9b and its two-byte UTF-8
// form, while a valid é stays as it is. The quote is cut after 80 characters and marked "...".
// With 79 x's then two é's, the cut keeps the first é whole.
TEST_F(Script, ErrorsShowTheStartOfTheBadTextWithControlCharactersEscaped) {
  struct Case {
    std::string line;
    std::string err;
  };
  const Case cases[] = {
      {"spin\n", "line 1: unknown command 'spin'\n"},
      {"print \x1b[2J\n", "line 1: unknown name '\\x1b[2J'\n"},
      {"click \x9b"
       "31m\n",
       "line 1: unknown name '\\x9b31m'\n"},
      {"click \xc2\x9b"
       "31m\n",
       "line 1: unknown name '\\xc2\\x9b31m'\n"},
      {"click caf\xc3\xa9\n", "line 1: unknown name 'caf\xc3\xa9'\n"},
      {"set credits " + std::string(100, '9') + "\n",
       "line 1: bad value '" + std::string(80, '9') + "...'\n"},
      {"print " + std::string(79, 'x') + "\xc3\xa9\xc3\xa9\n",
       "line 1: unknown name '" + std::string(79, 'x') + "\xc3\xa9...'\n"},
  };
  for (const Case& c : cases) {
    Result r = run(c.line);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
  }
}

// Every name script_field_names lists must resolve through field_by_name. The help must name each
// command form and sample names, and no help line may exceed 80 characters.
TEST(ScriptHelp, NamesEveryFieldItListsAndEveryCommand) {
  for (std::string_view name : script_field_names()) EXPECT_TRUE(field_by_name(name)) << name;
  std::string help = script_help();
  for (const char* part :
       {"click NAME",    "wait MS",      "settle [MS]",    "set FIELD VALUE", "rnd V1",
        "answer yes|no", "print ITEM",   "stats.Picture1", "cancelbutton",    "newgame",
        "money_in",      "line_symbol1", "reelspin_mode",  "butflash",        "moneyin",
        "cues",          "messages",     "time",           "86400000",        "# inside"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(Script, CommandThatCannotBeRunStopsTheScript) {
  struct Case {
    const char* script;
    int line;
    const char* out;  // printed before the failing line
  };
  const Case cases[] = {
      {"print credits\nspin\nprint credits\n", 2, "credits=20\n"},
      {"# comment\n\nclick nothing\nprint credits\n", 3, ""},
      {"click start\nclick\nprint credits\n", 2, ""},
      {"click start hold1\nprint credits\n", 1, ""},
      {"print nothing\n", 1, ""},
      {"set nothing 1\nprint credits\n", 1, ""},
      {"set credits abc\nprint credits\n", 1, ""},
      {"set credits\nprint credits\n", 1, ""},
      {"set credits 1 2\nprint credits\n", 1, ""},
      {"set anim_step 1.5\nprint anim_step\n", 1, ""},
      {"set anim_step 40000\nprint anim_step\n", 1, ""},
      {"wait -1\nprint time\n", 1, ""},
      {"wait abc\nprint time\n", 1, ""},
      {"wait 1.5\nprint time\n", 1, ""},
      {"wait\nprint time\n", 1, ""},
      {"settle soon\nprint time\n", 1, ""},
      {"rnd 1\nprint time\n", 1, ""},
      {"rnd -0.1\nprint time\n", 1, ""},
      {"rnd 0.5 half\nprint time\n", 1, ""},
      {"answer maybe\nprint time\n", 1, ""},
      {"print credits\nset sound \"on\nprint sound\n", 2, "credits=20\n"},
      {"wait 86400001\nprint time\n", 1, ""},
      {"settle 99999999999\nprint time\n", 1, ""},
      {"set credits 3.4028236e+38\nprint credits\n", 1, ""},
      {"set credits -1e39\nprint credits\n", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Result r = run(c.script);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, c.out);
    std::string prefix = "line " + std::to_string(c.line) + ": ";
    EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << r.err;
    // At least one character besides the line end must follow the prefix.
    EXPECT_GT(r.err.size(), prefix.size() + 1) << "a reason follows the line number";
    // The only newline is the last character, so the error is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line";
  }
}

// Whatever print writes of a number, set takes back as the same number, up
// to the largest and down to the smallest single-precision values.
TEST_F(Script, SetTakesBackEveryNumberPrintWrites) {
  // 16777217.0f rounds to 16777216 as a float, so its text is whatever shortest writes for that
  // float. -0.0 and the denormals test the sign and the smallest magnitudes.
  constexpr float kMax = std::numeric_limits<float>::max();
  std::string script, expected;
  for (float v :
       {kMax, -kMax, std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(), 0.1f, -0.0f, 16777217.0f}) {
    // The same text is both what set receives and what print must write back.
    std::string text(shortest(v).view());
    script += "set money_in " + text + "\nprint money_in\n";
    expected += "money_in=" + text + "\n";
  }
  EXPECT_EQ(output(script), expected);
}

// A data folder the script cannot hold is refused before the first command,
// never played to a save that could only fail or meet another machine's.
TEST_F(Script, AFolderThatCannotBePlayedIsRefusedBeforeAnyCommand) {
  // Three folders that cannot be used: a plain file, a folder this process already locks, and a
  // locked folder whose lock file was deleted, so its holder cannot be named.
  std::ofstream(data_dir / "file") << "x";
  FolderLock held, held_bare;
  ASSERT_EQ(held.take(data_dir / "held", "plindle"), FolderLock::Outcome::taken);
  ASSERT_EQ(held_bare.take(data_dir / "bare", "plindle"), FolderLock::Outcome::taken);
  fs::remove(data_dir / "bare" / FolderLock::kFileName);
  const std::string me = "plindle (process " + std::to_string(::getpid()) + ")";
  struct Case {
    const char* what;
    fs::path folder;
    std::string err;
  };
  const Case cases[] = {
      {"a file", data_dir / "file",
       "the data folder " + (data_dir / "file").string() + " is not a folder: Not a directory"},
      {"a folder under a file", data_dir / "file" / "sub",
       "cannot make the data folder " + (data_dir / "file" / "sub").string() + ": Not a directory"},
      {"a folder another program holds", data_dir / "held",
       "the data folder " + (data_dir / "held").string() + " is in use by " + me},
      {"held, and the file naming its holder removed", data_dir / "bare",
       "the data folder " + (data_dir / "bare").string() + " is in use by another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Nothing may be printed, not even the credits line, because the folder is refused before the
    // first command runs.
    std::istringstream in("print credits\nclick exgam\n");
    std::ostringstream out, err;
    ScriptOptions opt;
    opt.data_dir = c.folder.string();
    EXPECT_EQ(run_script(in, out, err, opt), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str().rfind(c.err, 0), 0u) << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line";
  }
  // No save appeared in the bare folder, so the exgam line never ran.
  EXPECT_FALSE(fs::exists(data_dir / "bare" / "game.dat"));
}

// A stream buffer that gives a text, then fails the way a file's buffer
// fails on a read error: it throws.
class FailingBuffer : public std::streambuf {
 public:
  // The whole text is the get area from the start, so reads take it without calling underflow.
  // Only at its end does underflow run fail_.
  FailingBuffer(std::string text, std::function<void()> fail)
      : text_(std::move(text)), fail_(std::move(fail)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  // fail_ is expected to throw. eof is returned only if it does not.
  int_type underflow() override {
    fail_();
    return traits_type::eof();
  }

 private:
  std::string text_;
  std::function<void()> fail_;
};

TEST_F(Script, AScriptThatCannotBeReadEndsWithTheReasonNeverAnAbort) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    std::string err;
  };
  // Each failure carries a generic_category code. The expected reasons, such as "Is a directory",
  // come from that code and not from the exception's own text.
  auto system_failure = [](int error) {
    return [error] {
      throw std::ios_base::failure("basic_filebuf::underflow error reading the file",
                                   std::error_code(error, std::generic_category()));
    };
  };
  // The third case has no code, so its reason comes from the exception's message. It is matched
  // only as a prefix without a line end, because what() may carry more text.
  const Case cases[] = {
      {"a folder", system_failure(EISDIR), "cannot read the script: Is a directory\n"},
      {"a device's error", system_failure(EIO), "cannot read the script: Input/output error\n"},
      {"a failure without the system's reason",
       [] { throw std::ios_base::failure("the buffer broke"); },
       "cannot read the script: the buffer broke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FailingBuffer buffer("print credits\nprint cre", c.fail);
    std::istream in(&buffer);
    std::ostringstream out, err;
    ScriptOptions opt;
    opt.seed = 1;
    opt.data_dir = data_dir.string();
    EXPECT_EQ(run_script(in, out, err, opt), 1);
    // "print cre" is cut off by the failure, so only the first, complete line runs.
    EXPECT_EQ(out.str(), "credits=20\n") << "the lines read whole ran; the cut one did not";
    EXPECT_EQ(err.str().rfind(c.err, 0), 0u) << err.str();
  }
}

// The words a session records of game.dat's word fields: each written by
// script_word, then read by the console as exactly the same bytes.
TEST_F(Script, AWordWrittenByScriptWordReadsBackAsItself) {
  // The words cover blanks, tabs, hashes, the empty word, inner quotes, DEL, UTF-8, invalid bytes,
  // leading and trailing blanks, and an escape sequence.
  std::vector<std::string> words = {"on",       "two words", "tab\there", "#hash", "",
                                    "a,b",      "a#b",       "ab\"c",     "\x7f",  "caf\xc3\xa9",
                                    "\xff\xfe", " lead",     "trail\t",   "\"\"x", "\x1b]0;t\x07"};
  // Every control byte except CR and LF is tested between two letters.
  for (int c = 0x01; c < 0x20; ++c)
    if (c != '\r' && c != '\n') words.push_back("x" + std::string(1, static_cast<char>(c)) + "y");
  for (const std::string& w : words) {
    SCOPED_TRACE(printable(w));
    auto form = script_word(w);
    if (w.starts_with('"')) {
      EXPECT_FALSE(form) << "a leading quote needs quotes, which cannot hold it";
      continue;
    }
    ASSERT_TRUE(form);
    std::istringstream in("set sound " + *form + "\n");
    std::ostringstream out, err;
    ScriptOptions opt;
    opt.data_dir = data_dir.string();
    std::string read_back = "(not run)";
    // at_end reads the sound field's text from the machine's word table after the script ends. If
    // the run never gets there, read_back stays "(not run)".
    opt.at_end = [&](Machine& m) { read_back = m.words.text(m.sound); };
    EXPECT_EQ(run_script(in, out, err, opt), 0) << err.str();
    EXPECT_EQ(read_back, w) << *form;
  }
  // No line holds these: a line end, or a quote where quotes are needed.
  for (std::string_view w : {"\"", "a \"b", "\"x", "a\rb", "a\nb", "\n"})
    EXPECT_FALSE(script_word(w)) << printable(w);
}

}  // namespace
}  // namespace plindle
