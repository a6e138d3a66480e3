// A machine started in its window, as the program starts one, with the few
// knobs the window tests turn: seed, zoom, who answers, screen, data folder.
#pragma once

#include <QPoint>
#include <QScreen>
#include <cstdint>
#include <functional>
#include <optional>

#include "front_end_recorder.hpp"
#include "machine/front_end.hpp"
#include "windows/art/image_store.hpp"
#include "windows/machine/machine_window.hpp"

namespace plindle {

// Who the machine's questions, cues or side windows go to.
enum class SentTo { nobody, recorder, window };

struct WindowKnobs {
  std::optional<std::uint64_t> seed = 1;  // unset: a seed from the system
  double zoom = 1;
  SentTo dialogs = SentTo::recorder;
  bool cues_recorded = true;  // else no cue sink
  SentTo shell = SentTo::nobody;
  MachineFile* file = nullptr;  // game.dat in a data folder; null: none
  // The screen the window stands on before it shows, 60, 40 from its corner.
  QScreen* screen = nullptr;
  bool show = true;
  // Steps of the test's own after the start, before the first refresh.
  std::function<void(Machine&, MachineWindow&)> before_refresh = nullptr;
};

struct MachineInWindow {
  explicit MachineInWindow(const WindowKnobs& k = {})
      : screen(k.screen), window(m, images, k.zoom) {
    StartOptions options;
    options.seed = k.seed;
    options.file = k.file;
    options.dialogs = k.dialogs == SentTo::recorder ? static_cast<Dialogs*>(&rec)
                      : k.dialogs == SentTo::window ? &window
                                                    : nullptr;
    options.cues = k.cues_recorded ? &rec : nullptr;
    options.shell = k.shell == SentTo::recorder ? static_cast<Shell*>(&rec)
                    : k.shell == SentTo::window ? &window
                                                : nullptr;
    start_machine(m, options);
    if (k.before_refresh) k.before_refresh(m, window);
    window.refresh();
    if (screen) window.move(screen->geometry().topLeft() + QPoint(60, 40));
    if (k.show) window.show();
  }

  QScreen* screen;
  FrontEndRecorder rec;
  Machine m;
  ImageStore images;
  MachineWindow window;
};

}  // namespace plindle
