// The JSON reader.
#include "app/json_read.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace plindle {

namespace {

// Values nested more than 16 levels below the top one are refused, which bounds the recursion
// through value, array and object.
constexpr int kDeepest = 16;

// A recursive-descent reader over a string_view: at_ is the byte offset of the next unread byte,
// and error_ holds the first failure.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<JsonValue> whole(std::string& error) {
    JsonValue v;
    // After the value only whitespace may remain: the comma expression skips it, then fails if any
    // bytes are left. For "{} x" the message is "more after the end at byte 3".
    if (!value(v, 0) || (space(), at_ < text_.size() && fail("more after the end"))) {
      error = error_ + " at byte " + std::to_string(at_);
      return std::nullopt;
    }
    return v;
  }

 private:
  // Only the first message is kept, so the failure that stopped the parse is the one that gets
  // reported.
  bool fail(const char* what) {
    if (error_.empty()) error_ = what;
    return false;
  }
  void space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool literal(std::string_view word) {
    // Near the end of the text substr returns fewer bytes, so a cut-off word such as "tru" fails
    // the comparison too.
    if (text_.substr(at_, word.size()) != word) return fail("an unknown word");
    at_ += word.size();
    return true;
  }

  bool value(JsonValue& v, int depth) {
    if (depth > kDeepest) return fail("nesting too deep");
    space();
    if (at_ >= text_.size()) return fail("the text ends early");
    const char c = text_[at_];
    if (c == '{') return object(v, depth);
    if (c == '[') return array(v, depth);
    if (c == '"') {
      v.kind = JsonValue::Kind::string;
      return string(v.text);
    }
    if (c == 't' || c == 'f') {
      v.kind = JsonValue::Kind::boolean;
      v.boolean = c == 't';
      return literal(c == 't' ? "true" : "false");
    }
    // Nothing sets a kind for null, so v keeps whatever kind it was made with.
    if (c == 'n') return literal("null");
    return number(v);
  }

  // The scan is loose: any run of digits, dots, e, E, + and - with at least one digit is accepted,
  // for example "1-2". The text is kept as written and is only checked strictly by as_count,
  // as_whole and as_number.
  bool number(JsonValue& v) {
    const std::size_t from = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    bool digits = false;
    while (at_ < text_.size() &&
           ((text_[at_] >= '0' && text_[at_] <= '9') || text_[at_] == '.' || text_[at_] == 'e' ||
            text_[at_] == 'E' || text_[at_] == '+' || text_[at_] == '-')) {
      digits = digits || (text_[at_] >= '0' && text_[at_] <= '9');
      ++at_;
    }
    if (!digits) return fail("not a value");
    v.kind = JsonValue::Kind::number;
    v.text = std::string(text_.substr(from, at_ - from));
    return true;
  }

  // Called with at_ on the opening quote. Every byte from 0x20 up is copied as it is, so UTF-8
  // passes through untouched.
  bool string(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return fail("a control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last byte leaves the loop and ends as a string that does not end.
      if (at_ >= text_.size()) break;
      const char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/': out += e; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (at_ + 4 > text_.size()) return fail("a short \\u escape");
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            const char h = text_[at_++];
            code <<= 4;
            if (h >= '0' && h <= '9')
              code |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
              code |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
              code |= static_cast<unsigned>(h - 'A' + 10);
            else
              return fail("a bad \\u escape");
          }
          // What the simulator escapes is below 0x20; others are kept as UTF-8.
          if (code < 0x80) {
            out += static_cast<char>(code);
          } else if (code < 0x800) {
            out += static_cast<char>(0xc0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3f));
          } else {
            out += static_cast<char>(0xe0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (code & 0x3f));
          }
          break;
        }
        default: return fail("a bad escape");
      }
    }
    return fail("a string that does not end");
  }

  bool array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::array;
    ++at_;
    space();
    // An empty array is closed here, before any element is read.
    if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
    for (;;) {
      // The element is added first and then read in place, so a failure leaves a partly filled
      // array behind the false.
      v.items.emplace_back();
      if (!value(v.items.back(), depth + 1)) return false;
      space();
      if (at_ >= text_.size()) return fail("an array that does not end");
      if (text_[at_] == ']') return ++at_, true;
      // A trailing comma, as in "[1,]", is caught by the next value, which finds ']' and fails as
      // not a value.
      if (text_[at_++] != ',') return fail("a missing comma in an array");
    }
  }

  bool object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::object;
    ++at_;
    space();
    if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
    for (;;) {
      space();
      if (at_ >= text_.size() || text_[at_] != '"') return fail("a missing name in an object");
      std::string name;
      if (!string(name)) return false;
      space();
      if (at_ >= text_.size() || text_[at_++] != ':') return fail("a missing colon");
      // Members keep the order of the text, and a repeated name is kept twice.
      v.members.emplace_back(std::move(name), JsonValue{});
      if (!value(v.members.back().second, depth + 1)) return false;
      space();
      if (at_ >= text_.size()) return fail("an object that does not end");
      if (text_[at_] == '}') return ++at_, true;
      if (text_[at_++] != ',') return fail("a missing comma in an object");
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

// A linear search that returns the first member of that name, and null for anything that is not an
// object.
const JsonValue* JsonValue::find(std::string_view name) const {
  if (kind != Kind::object) return nullptr;
  for (const auto& [n, v] : members)
    if (n == name) return &v;
  return nullptr;
}

// Plain digits only, with no sign, fraction or exponent. Twenty digits is the length of 2^64-1; a
// larger number of that length, such as 18446744073709551616, makes strtoull report ERANGE.
std::optional<std::uint64_t> JsonValue::as_count() const {
  if (kind != Kind::number || text.empty() || text.size() > 20) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return v;
}

// Like as_count, but a minus is allowed as the first byte. strtoll reports ERANGE outside the
// 64-bit signed range.
std::optional<std::int64_t> JsonValue::as_whole() const {
  if (kind != Kind::number || text.empty() || text.size() > 20) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((text[i] < '0' || text[i] > '9') && !(i == 0 && text[i] == '-')) return std::nullopt;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE) return std::nullopt;
  return v;
}

// strtod must use the whole text, which refuses loose forms that number() let through, such as
// "1-2". A result that is not finite is refused.
std::optional<double> JsonValue::as_number() const {
  if (kind != Kind::number) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

namespace {

// True when the text starts with "0x", after an optional minus sign.
bool hex_form(const std::string& t) {
  const std::size_t at = !t.empty() && t[0] == '-' ? 1 : 0;
  return t.compare(at, 2, "0x") == 0;
}

}  // namespace

// Exact values are stored as strings in hexadecimal floating form. strtod reads them back bit for
// bit since there is no decimal rounding; only NaN is refused.
std::optional<double> JsonValue::as_exact() const {
  if (kind != Kind::string || !hex_form(text)) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || std::isnan(v)) return std::nullopt;
  return v;
}

// The same, read at long double precision with strtold.
std::optional<long double> JsonValue::as_exact_long() const {
  if (kind != Kind::string || !hex_form(text)) return std::nullopt;
  char* end = nullptr;
  const long double v = std::strtold(text.c_str(), &end);
  if (end != text.c_str() + text.size() || std::isnan(v)) return std::nullopt;
  return v;
}

// Each call gets a fresh Parser, so no position or error is carried from one text to the next.
std::optional<JsonValue> parse_json(std::string_view text, std::string& error) {
  return Parser(text).whole(error);
}

}  // namespace plindle
