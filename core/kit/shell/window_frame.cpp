#include "core/kit/shell/window_frame.h"

#include "core/kit/ui/chrome_colours.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/regions.h"

namespace core_shell {

namespace {

namespace looks = core_ui::looks;

bool high_contrast() {
  return looks::look_state().high_contrast;
}

ui::Rgba chrome_ground() {
  return looks::to_rgba(looks::chrome_colours().ground);
}

}  // namespace

bool transparency_effects_active() {
  const auto& look = looks::look_state();
  return !look.high_contrast && look.system_transparency && look.transparency > 0;
}

ui::Div sheet_panel() {
  // The corner is not scaled by the zoom.
  const float corner = transparency_effects_active() ? 16 : 14;
  const looks::LookPalette palette = looks::look_snapshot();
  auto panel =
      ui::div()
          .flex_1()
          .min_w(ui::px(0))
          .h(ui::relative(1))
          .overflow_hidden()
          .rounded_tl(ui::px(corner))
          .bg(looks::to_rgba(palette.pane.fill.colour, looks::byte_opacity(palette.pane.fill.opacity)))
          .text_color(looks::to_rgba(looks::resolve(looks::Token::Text)));
  if (transparency_effects_active()) {
    panel = ui::Div(std::move(panel).border_t(1).border_l(1).border_color(
        looks::to_rgba(looks::resolve(looks::Token::Line))));
  }
  return panel;
}

ui::AnyElement sheet(ui::AnyElement content) {
  ui::Div panel = sheet_panel().child(std::move(content));
  if (high_contrast())
    return panel;
  // Fades in without moving; shown at once when motion is off.
  return core_ui::motion::with_animation(std::move(panel), ui::ElementId("frame-sheet-arrives"),
                                         core_ui::motion::kRise, 0);
}

ui::AnyElement main_body(FrameMain main, looks::Colour tint) {
  auto row = ui::div().flex().flex_row().flex_1().min_w(ui::px(0)).min_h(ui::px(0));
  if (main.side)
    row = ui::Div(std::move(row).child(std::move(*main.side)));
  row = ui::Div(std::move(row).child(sheet(std::move(main.content))));
  const ui::Rgba ground =
      high_contrast() ? looks::to_rgba(looks::token_colour(looks::Token::Fill)) : looks::tint_rgba(tint);
  return ui::div().flex().flex_row().size_full().bg(ground).child(std::move(row));
}

ui::AnyElement frame_body(FrameBody body, looks::Colour tint) {
  ui::AnyElement inner = std::holds_alternative<FrameMain>(body)
                             ? main_body(std::move(std::get<FrameMain>(body)), tint)
                             : ui::AnyElement(ui::div()
                                                  .flex()
                                                  .flex_row()
                                                  .size_full()
                                                  .bg(chrome_ground())
                                                  .child(std::move(std::get<FrameChrome>(body).content)));
  return ui::div().flex().flex_1().min_h(ui::px(0)).child(std::move(inner));
}

ui::AnyElement window_frame(core_ui::brand::Band band,
                            std::optional<ui::AnyElement> extra,
                            FrameBody body,
                            ui::Window& window,
                            ui::App& app) {
  const looks::Colour tint = band.tint;
  ui::AnyElement body_element = frame_body(std::move(body), tint);
  auto root = ui::div().flex().flex_col().size_full();
  // Outside high contrast the window's backdrop and the body's ground show through.
  if (high_contrast())
    root = ui::Div(std::move(root).bg(chrome_ground()));
  root = ui::Div(std::move(root).child(core_ui::region::region_reset()).child(band.render(window, app)));
  if (extra)
    root = ui::Div(std::move(root).child(std::move(*extra)));
  return std::move(root).child(std::move(body_element));
}

}  // namespace core_shell
