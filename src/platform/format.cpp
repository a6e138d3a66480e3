// Money and number formatting.
#include "platform/format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace plindle {

namespace {

// Appends a whole number, with commas between thousands when asked.
void append_whole(Number& out, std::uint64_t n, bool thousands) {
  // 32 bytes holds the largest uint64_t: 20 digits plus 6 commas.
  char buf[32];
  char* p = buf + sizeof buf;
  int digits = 0;
  do {
    // Digits are written right to left, with a comma before each completed group of three: 1234567
    // becomes 1,234,567.
    if (thousands && digits > 0 && digits % 3 == 0) *--p = ',';
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
    ++digits;
  } while (n);
  out << std::string_view(p, static_cast<std::size_t>(buf + sizeof buf - p));
}

}  // namespace

Number money(float pounds) {
  Number out;
  double v = static_cast<double>(pounds);
  // Below 1e15 the pence count fits a uint64_t. Rounding is done on the magnitude, so -0.004 gives
  // 0 pence and prints £0.00 with no minus sign.
  if (std::fabs(v) < 1e15) {
    auto pence = static_cast<std::uint64_t>(std::fabs(v) * 100.0 + 0.5);
    if (v < 0 && pence > 0) out << "-";
    out << "£";
    append_whole(out, pence / 100, true);
    // The last two pence digits become the decimals: 12345 pence is shown as £123.45.
    char tail[3] = {'.', static_cast<char>('0' + pence % 100 / 10),
                    static_cast<char>('0' + pence % 10)};
    out << std::string_view(tail, 3);
    return out;
  }
  // NaN and the infinities fail the magnitude test above, so they arrive here.
  if (!std::isfinite(v)) {
    out << (std::isnan(v) ? "£NaN" : (v < 0 ? "-£Infinity" : "£Infinity"));
    return out;
  }
  double pence_d = std::round(std::fabs(v) * 100.0);
  bool negative = v < 0 && pence_d > 0;
  // Pence beyond 2^63 cannot occur for a float money amount below ~9e16;
  // larger values are shown by their leading digits through long double.
  long double pence = pence_d;
  char digits[64];
  // floor(pence/100) prints as whole pounds with no fraction; even the largest float fits in 64
  // characters.
  int n = std::snprintf(digits, sizeof digits, "%.0Lf", std::floor(pence / 100));
  auto cents = static_cast<int>(std::fmod(pence, 100.0L));
  if (negative) out << "-";
  out << "£";
  for (int i = 0; i < n; ++i) {
    // A comma goes before each digit that has a multiple of three digits after it: for n=7, before
    // indexes 1 and 4.
    if (i > 0 && (n - i) % 3 == 0) out << ",";
    out << std::string_view(digits + i, 1);
  }
  char tail[4] = {'.', static_cast<char>('0' + cents / 10), static_cast<char>('0' + cents % 10), 0};
  out << std::string_view(tail, 3);
  return out;
}

Number plain(float value) {
  Number out;
  double v = static_cast<double>(value);
  // Negative zero compares equal to 0, so it also prints "0".
  if (v == 0) return Number("0");
  if (std::isnan(v)) return Number("NaN");
  if (std::isinf(v)) return Number(v < 0 ? "-Infinity" : "Infinity");
  // Whole and quarter values (credits) without the general formatter.
  if (std::fabs(v) < 1e6 && v * 4 == std::floor(v * 4)) {
    double whole = std::trunc(std::fabs(v));
    auto quarters = static_cast<int>((std::fabs(v) - whole) * 4);
    if (v < 0) out << "-";
    append_whole(out, static_cast<std::uint64_t>(whole), false);
    constexpr std::string_view kQuarters[] = {"", ".25", ".5", ".75"};
    out << kQuarters[quarters];
    return out;
  }
  char buf[40];
  // %.7G gives seven significant digits and switches to exponent form for large or tiny values:
  // 12345678 becomes 1.234568E+07.
  std::snprintf(buf, sizeof buf, "%.7G", v);
  // Drop trailing zeros of the fraction, keeping any exponent.
  char* e = std::strchr(buf, 'E');
  std::string_view mant(buf, e ? static_cast<std::size_t>(e - buf) : std::strlen(buf));
  // Zeros are stripped only after a decimal point, so 0.1000000 becomes 0.1, while 1200000, which
  // has no point, keeps its zeros.
  if (mant.find('.') != std::string_view::npos) {
    while (!mant.empty() && mant.back() == '0') mant.remove_suffix(1);
    if (!mant.empty() && mant.back() == '.') mant.remove_suffix(1);
  }
  out << mant;
  if (e) out << std::string_view(e);
  return out;
}

Number shortest(float value) {
  char buf[32];
  // The float overload of to_chars gives the shortest text that reads back to the same float; 32
  // bytes always suffices for it.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  return Number(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

}  // namespace plindle
