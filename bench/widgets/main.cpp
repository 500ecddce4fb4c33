// Typing latency of the component library's text area: a key event in a text
// area holding 10,000 lines, through the key dispatch and the input bridge to
// the next frame's display list (layout, prepaint, paint) and its pixels.
// The goal is under 4 ms per key.
//
// Usage: widgets_bench [keys]   (runs offscreen; prints ms per key)

#include <cstdio>
#include <optional>
#include <string>

#include "bench/timing/frames.h"
#include "lib/ui/element.h"
#include "lib/widgets/text_input.h"

int main(int argc, char** argv) {
  const auto gui = bench::offscreen_gui(argc, argv);
  const int keys = bench::count_argument(argc, argv, 50);

  std::string text;
  for (int i = 0; i < 10'000; ++i)
    text += "line " + std::to_string(i) + " of the notes we keep for the weekly review\n";
  std::optional<ui::Entity<widgets::InputState>> state;
  bench::FrameBench b({900, 700}, [&](ui::Window&, ui::App& app) {
    if (!state) {
      state = app.new_entity<widgets::InputState>([&](ui::Context<widgets::InputState>&) {
        auto s = widgets::InputState::multi_line();
        s.set_value(text);
        s.move_to(s.value().size() / 2, false);
        return s;
      });
    }
    return ui::div().size_full().p(10).child(
        widgets::text_input(*state).height(660).refine(ui::Refinement().w_full()));
  });
  widgets::edit_input(*state, b.app(), [&](widgets::InputState& s) { s.focus_handle().focus(b.window()); });
  b.window().draw(true);

  const bench::FrameTimes t = b.run(keys, [&](int i) {
    const std::string ch(1, static_cast<char>('a' + i % 26));
    b.window().dispatch_key_down({ui::Keystroke{{}, ch, ch, std::nullopt}});
  });
  std::printf(
      "typing in a 10,000-line text area: %.2f ms per key to the display list, %.2f ms with its pixels (one "
      "QPainter raster of the window) (median of %d; goal under 4 ms)\n",
      t.frame_ms, t.pixels_ms, keys);
  return 0;
}
