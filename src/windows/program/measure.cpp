// Measuring the window program.
#include "windows/program/measure.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "machine/front_end.hpp"
#include "windows/art/image_store.hpp"
#include "windows/machine/machine_view.hpp"
#include "windows/machine/machine_window.hpp"

namespace plindle {

namespace {

// Seconds since this process was started by the system.
double seconds_since_launch() {
  // Reads the start time the kernel keeps for this process and subtracts it from the system's
  // uptime. The search for the last ')' skips the command name, which may itself hold spaces or
  // parentheses; the text after ") " begins at field 3.
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  // Reads fields 3 through 22 and leaves field 22, the start time in clock ticks, in `field`.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  double start = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::ifstream uptime("/proc/uptime");
  double up = 0;
  uptime >> up;
  return up - start;
}

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // Adds user and system time, so the sum is all the CPU this process has used.
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long resident_kb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Runs a nested event loop for `ms`, so timers, lamp flashes and paints go on while the caller
// waits.
void run_for(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int measure(QApplication& app, double zoom) {
  double before_images = seconds_since_launch();
  Machine m;
  ImageStore images;
  QElapsedTimer build_time;
  build_time.start();
  images.prepare(zoom, app.devicePixelRatio());  // as the program opens
  double store_ms = build_time.nsecsElapsed() / 1e6;
  MachineWindow window(m, images, zoom);
  StartOptions options;
  options.seed = 1;
  options.dialogs = &window;
  options.shell = &window;
  start_machine(m, options);
  window.refresh();
  window.show();
  window.start_real_time();
  while (!window.view()->painted()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  double first_frame = seconds_since_launch();

  // The pictures not on the first frame are drawn in the moments after it.
  while (images.draw_more(1000)) {
  }
  run_for(500);

  // At rest with the lamps flashing.
  constexpr int kIdleMs = 5000;
  double cpu0 = cpu_seconds();
  QElapsedTimer wall;
  wall.start();
  run_for(kIdleMs);
  // Gives CPU as a percentage of one core: for example, 0.1 s of CPU over 5 s of wall time gives
  // 2%.
  double idle = (cpu_seconds() - cpu0) / (wall.elapsed() / 1000.0) * 100;
  // At rest at the zoom it was started with, every picture drawn by now.
  const long resident_at_rest = resident_kb();

  // One tick's repaint at 200%: a reel frame and the display, as in a spin.
  window.set_zoom(2);
  // Draws every picture at the new zoom first, so the timings below cover painting only.
  while (images.draw_more(1000)) {
  }
  QApplication::processEvents();
  std::vector<double> times;
  for (int i = 0; i < 200; ++i) {
    // Alternating image and text makes every pass a real change to paint.
    m.show(SlotId::reel2, i % 2 ? Image::effect1 : Image::effect3);
    m.show_text(i % 2 ? "    -  W I N N E R  -" : "    \\  W I N N E R  \\");
    QElapsedTimer t;
    t.start();
    Changes c = m.take_changes();
    // repaint() paints at once, so the elapsed time holds the whole paint of the changed region.
    window.view()->repaint(window.view()->changed_region(c));
    times.push_back(t.nsecsElapsed() / 1e6);
  }
  // Once sorted, times[size/2] is the median, index 100 of 200, and back() is the worst.
  std::sort(times.begin(), times.end());

  std::printf(
      "start-up to the first painted frame  %.2f s at %.0f%% (Qt up after %.2f s; image store "
      "ready in %.0f ms)\n",
      first_frame, zoom * 100, before_images, store_ms);
  std::printf("at rest, lamps flashing               %.2f%% of one core over %d s\n", idle,
              kIdleMs / 1000);
  std::printf("repaint after one tick at 200%%        %.3f ms (median of %zu; worst %.3f ms)\n",
              times[times.size() / 2], times.size(), times.back());
  std::printf("resident memory at rest at %3.0f%%        %.1f MB\n", zoom * 100,
              resident_at_rest / 1024.0);
  return 0;
}

}  // namespace plindle
