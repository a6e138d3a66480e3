// plindle --chart: a series of the books, or the report of a study, to a picture.
#pragma once

#include <QString>

namespace plindle {

// Draws `in` to `out`, a series (CSV) or a report (a JSON object) as its
// content says. Returns the program's status: 0 drawn; 1 a series that cannot
// be read or a picture that cannot be written; 2 a report that is damaged or
// lacks what its chart needs. `error` says why.
int draw_chart(const QString& in, const QString& out, QString& error);

}  // namespace plindle
