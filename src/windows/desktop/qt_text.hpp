// The engine's texts (UTF-8, in string views) as Qt's strings.
#pragma once

#include <QString>
#include <string_view>

namespace plindle {

inline QString qt(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace plindle
