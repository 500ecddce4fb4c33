#pragma once

// What a window needs of the platform; the Qt implementation is the only one.

#include <memory>
#include <string>

#include "lib/ui/window.h"

namespace ui {

class PlatformWindow {
 public:
  virtual ~PlatformWindow() = default;
  virtual void request_frame() = 0;
  virtual void present() = 0;
  virtual void set_title(const std::string& title) = 0;
  virtual void minimize() = 0;
  virtual void zoom() = 0;
  virtual bool is_maximized() const = 0;
  virtual void toggle_fullscreen() = 0;
  virtual bool is_fullscreen() const = 0;
  virtual void activate() = 0;
  virtual Bounds bounds() const = 0;
  virtual void set_background(WindowBackground bg) = 0;
  virtual void start_move() = 0;
  virtual void start_resize(int edges) = 0;
  virtual void set_cursor(CursorStyle style) = 0;
  virtual void close() = 0;
  virtual double refresh_interval_ms() const = 0;
  virtual void flash() = 0;
  // Text input: the focused element or its caret moved (the input method asks again).
  virtual void update_input_method() {}
  // The composition was committed by us (focus left it): the input method starts afresh.
  virtual void reset_input_method() {}
};

// The stretch of text around a selection that the input method is sent, and
// the cursor and anchor within it (UTF-16 units).
struct SurroundingText {
  Utf16Range range;
  std::size_t cursor = 0, anchor = 0;
};
inline SurroundingText surrounding_text(Utf16Range selection, std::size_t reach = 256) {
  const std::size_t base = selection.start > reach ? selection.start - reach : 0;
  return {{base, selection.end + reach}, selection.end - base, selection.start - base};
}

std::unique_ptr<PlatformWindow> make_platform_window(Window& window, const WindowOptions& options);

}  // namespace ui
