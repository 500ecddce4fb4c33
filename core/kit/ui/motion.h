#pragma once

// Motion: named presets (duration and easing) turned into the framework's
// animations, eased values kept under element ids, the fade-and-rise wrapper
// and the loading bar. Motion is off while the kit's reduced-motion switch is
// set or the desktop asks for no animations; then everything arrives at once.

#include <atomic>
#include <cstdint>
#include <string_view>

#include "lib/ui/animation.h"
#include "lib/ui/element.h"

namespace core_ui::motion {

struct MotionPreset {
  std::string_view name;
  std::string_view description;
  std::uint32_t ms = 0;
  // Low byte: the easing curve (0 ease-out quintic, 1 ease-in cubic,
  // 2 ease-in-out quadratic, 3 linear); bit 8: starts over at its end.
  std::uint16_t curve = 0;
  bool repeats() const { return (curve & 0x100) != 0; }
};

inline constexpr MotionPreset kTouch{
    "touch", "A row, tab, list item or button answering the pointer: hover, pressed, selected", 83, 0};
inline constexpr MotionPreset kPop{"pop", "A menu, a dropdown opening", 120, 0};
inline constexpr MotionPreset kRise{"rise", "A panel, a dialog, a toast, the sheet arriving", 140, 0};
inline constexpr MotionPreset kLeave{"leave", "What arrived going away", 140, 1};
inline constexpr MotionPreset kSlide{"slide", "The selection moving between tabs, values and rows", 180, 2};
inline constexpr MotionPreset kFold{
    "fold", "A sidebar collapsing, a row added or removed, a name field opening", 180, 2};
inline constexpr MotionPreset kSweep{"sweep", "Loading: the bar of something on its way", 1600, 0x103};

// Process-wide switches, read at every use.
struct MotionState {
  std::atomic<std::uint32_t> speed_percent{100};
  std::atomic<bool> reduced{false};
  // The desktop's animation setting; asking the desktop is slow, so it is
  // read once and refreshed by `refresh_system_motion`.
  std::atomic<int> system{-1};  // -1 unread, 0 off, 1 on
};
MotionState& motion_state();
// Asks the desktop again (when the look is applied).
void refresh_system_motion();
// Neither reduced motion nor the desktop's setting holds motion back.
bool motion_on();

// The preset's duration times the speed percent, in whole ms; 1 ns when that
// is zero or motion is off, so the animation ends at once.
ui::Animation motion_animation(const MotionPreset& preset);
// The same timing for eased values; never repeating.
ui::Animation motion_transition(const MotionPreset& preset);

// The value to draw with this frame, moving toward `target` whenever it
// changes; kept under `key` in the current id scope while drawn.
float animated_value(ui::Window& window, const ui::ElementId& key, float target, const MotionPreset& preset);

// The element fades in while rising `distance` px (at zoom 100) into its place;
// unchanged when motion is off.
ui::AnyElement with_animation(ui::Div element, ui::ElementId id, const MotionPreset& preset, float distance);

// A thin bar `width` px (at zoom 100) wide whose comet sweeps along a faint
// track while something is on its way; still, with the comet at the right end,
// when motion is off.
ui::AnyElement loading_bar(ui::ElementId id, float width, ui::Hsla colour);
// The comet's span along a track of `length` px at progress t.
struct Span {
  float from = 0, to = 0;
};
Span comet_span(float length, float t);

}  // namespace core_ui::motion
