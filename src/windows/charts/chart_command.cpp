// Which chart a file asks for, and the status it ends with.
#include "windows/charts/chart_command.hpp"

#include "windows/charts/books_chart.hpp"
#include "windows/charts/study_chart.hpp"
#include "windows/charts/study_report.hpp"

namespace plindle {

int draw_chart(const QString& in, const QString& out, QString& error) {
  if (looks_like_json(in)) {
    StudyReport report;
    if (!read_study(in, report, error)) return 2;
    return save_study_chart(report, out, error) ? 0 : 1;
  }
  return save_books_chart_of_file(in, out, error) ? 0 : 1;
}

}  // namespace plindle
