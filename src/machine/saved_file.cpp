// Reading and writing game.dat.
#include "machine/saved_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <variant>

#include "ground/machine.hpp"
#include "platform/folder_lock.hpp"
#include "platform/format.hpp"

namespace plindle {

namespace {

enum class Kind { number, whole, word, empty };

struct FileLine {
  Kind kind;
  std::variant<std::monostate, float MachineState::*, std::int16_t MachineState::*,
               Word MachineState::*>
      field;
};

// The sixteen lines in file order.
const FileLine kLines[16] = {
    {Kind::number, &MachineState::money_in},
    {Kind::number, &MachineState::money_out},
    {Kind::number, &MachineState::last_win},
    {Kind::number, &MachineState::hopper},
    {Kind::number, &MachineState::cashbox},
    {Kind::number, &MachineState::streak_pot},
    {Kind::number, &MachineState::drift},
    {Kind::number, &MachineState::machine_take},
    {Kind::empty, std::monostate{}},
    {Kind::whole, &MachineState::reel1_pos},
    {Kind::whole, &MachineState::reel2_pos},
    {Kind::whole, &MachineState::reel3_pos},
    {Kind::whole, &MachineState::reelspin_mode},
    {Kind::word, &MachineState::sound},
    {Kind::word, &MachineState::flashing_logo},
    {Kind::whole, &MachineState::led_colour},
};

// Reads one field at a time, as the lines were written.
class FieldReader {
 public:
  explicit FieldReader(std::string_view data) : data_(data) {}

  // The next field; nothing at the end of the data or on an unclosed quote.
  // `quoted` tells whether it was written between quotes.
  std::optional<std::string_view> next(bool& quoted) {
    while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
    if (pos_ >= data_.size()) return std::nullopt;
    std::string_view field;
    quoted = data_[pos_] == '"';
    if (quoted) {
      std::size_t close = data_.find('"', pos_ + 1);
      std::size_t eol = data_.find_first_of("\r\n", pos_ + 1);
      if (close == std::string_view::npos || (eol != std::string_view::npos && eol < close))
        return std::nullopt;
      field = data_.substr(pos_ + 1, close - pos_ - 1);
      pos_ = close + 1;
      // Anything between the closing quote and the end of the field is dropped.
      while (pos_ < data_.size() && !ends_field(data_[pos_])) ++pos_;
    } else {
      std::size_t start = pos_;
      while (pos_ < data_.size() && !ends_field(data_[pos_])) ++pos_;
      field = data_.substr(start, pos_ - start);
    }
    skip_delimiter();
    return field;
  }

 private:
  static bool ends_field(char c) { return c == ',' || c == '\r' || c == '\n'; }
  void skip_delimiter() {
    if (pos_ >= data_.size()) return;
    if (data_[pos_] == ',') {
      ++pos_;
    } else if (data_[pos_] == '\r') {
      ++pos_;
      if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    } else if (data_[pos_] == '\n') {
      ++pos_;
    }
  }

  std::string_view data_;
  std::size_t pos_ = 0;
};

std::string_view trim_right(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A decimal with an optional sign, point and exponent (.25, 0.25, 2.5E-02);
// it must fit single precision: "nan", "inf" and overflows do not.
std::optional<float> parse_number(std::string_view s) {
  s = trim_right(s);
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') s.remove_prefix(1);
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == 'e' ||
          c == 'E' || c == '+'))
      return std::nullopt;
  return nearest_single(s);
}

std::optional<std::int16_t> parse_whole(std::string_view s) {
  s = trim_right(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < INT16_MIN || v > INT16_MAX)
    return std::nullopt;
  return static_cast<std::int16_t>(v);
}

}  // namespace

namespace {

// Whether a decimal too far from 1 for single precision is too large rather
// than too small: its first significant digit is at a power of ten of 0 or
// more (out of range means at least 10^38, or below 10^-45).
bool beyond_the_largest(std::string_view s) {
  std::size_t i = s.starts_with('-') ? 1 : 0;
  long long whole_digits = 0, digits = 0, first = -1;
  bool point = false;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') {
      point = true;
      continue;
    }
    if (first < 0 && s[i] != '0') first = digits;
    ++digits;
    if (!point) ++whole_digits;
  }
  long long exponent = 0;
  bool negative = false;
  if (i < s.size()) ++i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
  return first >= 0 && whole_digits - 1 - first + (negative ? -exponent : exponent) >= 0;
}

}  // namespace

std::optional<float> nearest_single(std::string_view s) {
  // Read straight to single precision: through a double first, a decimal
  // can round twice and land on the wrong neighbour, and the largest value
  // is written with more digits than a double comparison with FLT_MAX allows.
  float f = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, f);
  if (p != end || s.empty()) return std::nullopt;
  if (ec == std::errc()) return std::isfinite(f) ? std::optional<float>(f) : std::nullopt;
  // Out of range: too large rounds to infinity and is refused; too small
  // rounds to a zero of its sign.
  if (ec != std::errc::result_out_of_range || beyond_the_largest(s)) return std::nullopt;
  return s.starts_with('-') ? -0.0f : 0.0f;
}

bool read_saved_values(std::string_view data, Machine& m) {
  FieldReader reader(data);
  MachineState& st = m;
  for (const FileLine& line : kLines) {
    bool quoted = false;
    auto field = reader.next(quoted);
    if (!field) return false;
    switch (line.kind) {
      case Kind::empty: break;
      case Kind::number: {
        auto v = quoted ? std::nullopt : parse_number(*field);
        if (!v) return false;
        st.*std::get<float MachineState::*>(line.field) = *v;
        break;
      }
      case Kind::whole: {
        auto v = quoted ? std::nullopt : parse_whole(*field);
        if (!v) return false;
        st.*std::get<std::int16_t MachineState::*>(line.field) = *v;
        break;
      }
      case Kind::word:
        // Words are written between quotes and never hold one: a quote
        // inside an unquoted word is damage, and no save could write it back.
        if (field->find('"') != std::string_view::npos) return false;
        st.*std::get<Word MachineState::*>(line.field) = m.words.intern(*field);
        break;
    }
  }
  return true;
}

std::string MachineFileLines::text() const {
  // In the order of kLines.
  const std::string* lines[16] = {
      &money_in, &money_out, &last_win, &hopper, &cashbox, &streak_pot, &drift,         &take,
      nullptr,   &reel1,     &reel2,    &reel3,  &speed,   &sound,      &flashing_logo, &colour};
  std::string out;
  for (std::size_t i = 0; i < 16; ++i) {
    const bool word = kLines[i].kind == Kind::word;
    if (lines[i]) out += word ? "\"" + *lines[i] + "\"" : *lines[i];
    out += "\r\n";
  }
  return out;
}

std::string saved_number(float value) {
  if (value == 0) return "0";  // also for -0
  std::string text(plain(value).view());
  // Seven digits hold most books; larger ones, and pence on a million, need
  // eight or nine, and nine always read back the same.
  for (int digits = 8; std::isfinite(value) && parse_number(text) != value && digits <= 9;
       ++digits) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*G", digits, static_cast<double>(value));
    char* e = std::strchr(buf, 'E');
    std::string_view mant(buf, e ? static_cast<std::size_t>(e - buf) : std::strlen(buf));
    if (mant.find('.') != std::string_view::npos) {
      while (mant.back() == '0') mant.remove_suffix(1);
      if (mant.back() == '.') mant.remove_suffix(1);
    }
    text.assign(mant);
    if (e) text += e;
  }
  return text;
}

std::string saved_values(const Machine& m) {
  const MachineState& st = m;
  std::string out;
  for (const FileLine& line : kLines) {
    switch (line.kind) {
      case Kind::empty: break;
      case Kind::number:
        out += saved_number(st.*std::get<float MachineState::*>(line.field));
        break;
      case Kind::whole:
        out += std::to_string(st.*std::get<std::int16_t MachineState::*>(line.field));
        break;
      case Kind::word:
        out += '"';
        out += m.words.text(st.*std::get<Word MachineState::*>(line.field));
        out += '"';
        break;
    }
    out += "\r\n";
  }
  return out;
}

FileBytes read_machine_file(const std::filesystem::path& file, FileCalls& calls) {
  FileBytes b;
  auto note_id = [&b](const struct stat& st) {
    b.has_id = true;
    b.device = static_cast<unsigned long long>(st.st_dev);
    b.inode = static_cast<unsigned long long>(st.st_ino);
  };
  int fd = calls.open_for_reading(file.c_str());
  if (fd < 0) {
    int error = errno;
    if (error == ENOENT || error == ENOTDIR) return b;  // missing, or a link to nothing
    if (error == ELOOP || error == ENAMETOOLONG) {
      b.found = FileBytes::Found::not_a_file;
    } else {
      // Refused (no permission, a failing disk): it may hold books.
      b.found = FileBytes::Found::unreadable;
      struct stat st {};
      if (::stat(file.c_str(), &st) == 0 || ::lstat(file.c_str(), &st) == 0) note_id(st);
    }
    b.error = std::strerror(error);
    return b;
  }
  // A folder, a pipe or a device holds no books: nothing waits on a pipe or
  // reads a device that never ends.
  struct stat st {};
  if (calls.status(fd, &st) != 0) {
    // What stands there cannot be told: it may hold books.
    b.found = FileBytes::Found::unreadable;
    b.error = std::strerror(errno);
    calls.close(fd);
    struct stat named {};
    if (::stat(file.c_str(), &named) == 0) note_id(named);
    return b;
  }
  if (!S_ISREG(st.st_mode)) {
    b.found = FileBytes::Found::not_a_file;
    b.error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    calls.close(fd);
    return b;
  }
  note_id(st);
  // A file is read whole or not at all: one larger than a machine file can
  // be is never cut to the limit and read as if it ended there.
  b.found = FileBytes::Found::unreadable;
  if (static_cast<std::uint64_t>(st.st_size) > kMaxMachineFileBytes) {
    calls.close(fd);
    b.error = "larger than a machine file can be (1 MiB)";
    return b;
  }
  std::string data(static_cast<std::size_t>(st.st_size) + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    if (got == data.size()) {
      if (data.size() > kMaxMachineFileBytes) break;
      data.resize(std::min(data.size() * 2 + 64, kMaxMachineFileBytes + 1));
    }
    long n = calls.read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      b.error = std::strerror(errno);
      calls.close(fd);
      return b;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  calls.close(fd);
  if (got > kMaxMachineFileBytes) {
    b.error = "larger than a machine file can be (1 MiB)";
    return b;
  }
  data.resize(got);
  b.found = FileBytes::Found::file;
  b.data = std::move(data);
  return b;
}

bool SavedFile::read(Machine& m) {
  unreadable_.reset();
  FileBytes b = read_machine_file(path(), calls_);
  // Books this run cannot read: the save keeps them before replacing them.
  auto note_unreadable = [&] {
    if (b.has_id) unreadable_ = Unreadable{b.device, b.inode};
  };
  switch (b.found) {
    case FileBytes::Found::missing:
    case FileBytes::Found::not_a_file: return false;
    case FileBytes::Found::unreadable: note_unreadable(); return false;
    case FileBytes::Found::file: break;
  }
  bool whole = read_saved_values(b.data, m);
  if (!whole && !b.data.empty()) note_unreadable();
  return whole;
}

namespace {

// The device and inode of a file, links followed.
std::optional<std::pair<unsigned long long, unsigned long long>> file_id(
    const std::filesystem::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  return std::pair{static_cast<unsigned long long>(st.st_dev),
                   static_cast<unsigned long long>(st.st_ino)};
}

// Whether this program may not write a file it found: a file its owner made
// read-only is read-only for root too.
bool read_only(const std::filesystem::path& p, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return true;
  if (st.st_uid == ::geteuid() && !(st.st_mode & S_IWUSR)) return true;
  return ::access(p.c_str(), W_OK) != 0;
}

}  // namespace

std::filesystem::path SavedFile::save_target() const {
  // A game.dat that is a link is saved through, so that the link stays and
  // the file it names gets the books; only links to a regular file or to
  // nothing yet are followed. Any other thing there (a link to a device, a
  // loop of links) is replaced as it stands, never written through.
  std::filesystem::path p = path();
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      struct stat parent {};
      bool in_folder = errno == ENOENT && ::stat(p.parent_path().c_str(), &parent) == 0 &&
                       S_ISDIR(parent.st_mode);
      return in_folder ? p : path();
    }
    if (S_ISREG(st.st_mode)) return p;
    if (!S_ISLNK(st.st_mode)) return path();
    std::error_code ec;
    std::filesystem::path to = std::filesystem::read_symlink(p, ec);
    if (ec) return path();
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return path();
}

bool SavedFile::keep_unreadable(const std::filesystem::path& file, std::string& error) {
  auto id = file_id(file);
  // Gone, or replaced since start-up by a file that read whole: nothing to keep.
  if (!id || id->first != unreadable_->device || id->second != unreadable_->inode) return true;
  const std::string base = file.string() + ".unreadable";
  for (int i = 0; i < 1000; ++i) {
    std::string name = i == 0 ? base : base + "." + std::to_string(i);
    if (calls_.link(file.c_str(), name.c_str()) == 0) {
      kept_ = name;
      std::fprintf(stderr, "plindle: %s could not be read whole; it is kept as %s\n",
                   path().c_str(), name.c_str());
      return true;
    }
    if (errno != EEXIST) {
      error = "cannot keep the unreadable " + file.string() + " as " + name + ": " +
              std::strerror(errno);
      return false;
    }
  }
  error = "cannot keep the unreadable " + file.string() + ": " + std::strerror(EEXIST);
  return false;
}

bool SavedFile::keep_unreadable_now(std::string& error) {
  kept_.clear();
  if (!unreadable_) return true;
  if (!keep_unreadable(save_target(), error)) return false;
  unreadable_.reset();  // kept: the next save may replace game.dat
  return true;
}

bool SavedFile::write(const Machine& m, std::string& error) {
  const bool ok = save(m, error);
  write_failed_ = write_failed_ || !ok;
  return ok;
}

namespace {

// Root saving into a folder of another user's: a file it makes there is
// that user's, as a file the user made would be.
std::optional<std::pair<unsigned, unsigned>> folder_owner(const std::filesystem::path& folder) {
  struct stat st {};
  if (::geteuid() != 0 || ::stat(folder.c_str(), &st) != 0 || st.st_uid == 0) return std::nullopt;
  return std::pair<unsigned, unsigned>{st.st_uid, st.st_gid};
}

}  // namespace

bool SavedFile::keep_unsaved(const std::string& text, std::string& error) {
  const std::string lost = "the data folder " + folder_.string() +
                           " is no longer this program's (it was moved, removed or replaced "
                           "while the machine ran), so its game.dat is left alone";
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::optional<Owner> owner;
  if (auto o = folder_owner(folder_)) owner = Owner{o->first, o->second};
  std::string name = (folder_ / kUnsavedPrefix).string() + "XXXXXX";
  std::string why;
  if (!write_new(name, text, 0600, owner, why)) {
    error = lost + "; the books cannot be kept: " + why;
    return false;
  }
  // A later save of the run replaces the books it kept, under the same name.
  if (unsaved_.empty() || calls_.rename(name.c_str(), unsaved_.c_str()) != 0) unsaved_ = name;
  error = lost + "; the books are kept in " + unsaved_.string();
  return false;
}

bool SavedFile::save(const Machine& m, std::string& error) {
  kept_.clear();
  const std::string text = saved_values(m);
  if (lock_ && !lock_->still_held()) return keep_unsaved(text, error);
  // A folder that is missing is made; one that cannot be is the error to report,
  // not the missing file that would follow from it.
  std::error_code ec;
  auto status = std::filesystem::status(folder_, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    error = "cannot save into " + folder_.string() + ": " + std::strerror(ENOTDIR);
    return false;
  }
  if (!std::filesystem::exists(status)) {
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
      error = "cannot make the folder " + folder_.string() + ": " + ec.message();
      return false;
    }
  }
  const std::filesystem::path target = save_target();
  // The file keeps its permission bits; a read-only one is the player's
  // word that it is not to be replaced. Root keeps its owner too, so that
  // one run with sudo does not leave the player a file of root's.
  unsigned mode = 0644;
  std::optional<Owner> owner;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (read_only(target, st)) {
      error = "cannot replace " + target.string() + ": the file is read-only";
      return false;
    }
    mode = st.st_mode & 0777;
    if (::geteuid() == 0) owner = Owner{st.st_uid, st.st_gid};
  } else if (auto o = folder_owner(target.parent_path())) {
    owner = Owner{o->first, o->second};
  }
  // A temporary file of this save's own beside the file it replaces: two
  // programs saving into one folder never write into each other's.
  std::string temp = (target.parent_path() / kTemporaryPrefix).string() + "XXXXXX";
  if (!write_new(temp, text, mode, owner, error)) return false;
  if (unreadable_ && !keep_unreadable(target, error)) {
    calls_.unlink(temp.c_str());
    return false;
  }
  if (calls_.rename(temp.c_str(), target.c_str()) != 0) {
    int saved = errno;
    calls_.unlink(temp.c_str());
    error = "cannot replace " + target.string() + ": " + std::strerror(saved);
    return false;
  }
  unreadable_.reset();  // game.dat now holds what this run wrote
  return true;
}

bool SavedFile::set_up_from(const std::filesystem::path& factory, std::string& error) {
  error.clear();
  struct stat st {};
  // Only where nothing stands: a damaged file, a link or a folder at
  // game.dat are the player's and are dealt with as they are.
  if (::lstat(path().c_str(), &st) == 0 || errno != ENOENT) return false;
  FileBytes b = read_machine_file(factory);
  Machine delivered;
  if (b.found != FileBytes::Found::file || !read_saved_values(b.data, delivered)) {
    error =
        "the factory machine file " + factory.string() + " cannot be read: " +
        (b.found == FileBytes::Found::file ? std::string("a value is missing or not of its kind")
         : b.found == FileBytes::Found::missing ? std::string(std::strerror(ENOENT))
                                                : b.error);
    return false;
  }
  return save(delivered, error);
}

void SavedFile::remove_leftover_saves() const {
  std::error_code ec;
  const std::string_view prefix = kTemporaryPrefix;
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
      calls_.unlink(it->path().c_str());
  }
}

}  // namespace plindle
