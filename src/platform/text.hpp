// Fixed-capacity text for display lines, built without touching the heap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace plindle {

// Text of at most Capacity bytes, held inline; longer appends are cut off without notice.
template <std::size_t Capacity>
class FixedText {
 public:
  FixedText() = default;
  FixedText(std::string_view s) { append(s); }  // NOLINT: implicit by design

  FixedText& append(std::string_view s) {
    // size_ never exceeds Capacity, so this cannot wrap: with Capacity 4 and "ab" held,
    // append("xyz") copies 2 bytes and gives "abxy".
    std::size_t n = std::min(s.size(), Capacity - size_);
    std::memcpy(data_ + size_, s.data(), n);
    size_ += n;
    return *this;
  }
  FixedText& append_spaces(std::size_t count) {
    std::size_t n = std::min(count, Capacity - size_);
    std::memset(data_ + size_, ' ', n);
    size_ += n;
    return *this;
  }
  FixedText& operator<<(std::string_view s) { return append(s); }
  template <std::size_t M>
  FixedText& operator<<(const FixedText<M>& s) {
    return append(s.view());
  }

  // The view points into this object's buffer and is invalid once the object is destroyed.
  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }  // NOLINT: implicit by design
  std::size_t size() const { return size_; }
  // Only the length is reset; the old bytes stay until overwritten.
  void clear() { size_ = 0; }

 private:
  char data_[Capacity]{};
  std::size_t size_ = 0;
};

using Line = FixedText<96>;

}  // namespace plindle
