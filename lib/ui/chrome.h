#pragma once

// Window chrome that belongs to the desktop rather than to our drawing: the
// see-through or blurred window background, the taskbar entry's attention
// flash and its overlay badge. Windows ask for what they want; the desktop
// chrome says what the session can show, and the window keeps what it got.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class App;
class Window;
enum class WindowBackground : std::uint8_t;

// What the running desktop session can show.
struct DesktopChromeSupport {
  bool compositing = false;  // a compositor shows the window's alpha channel
  bool blur = false;         // it blurs what lies behind a window that asks for it
  bool badge = false;        // launcher entries take a badge
  bool operator==(const DesktopChromeSupport&) const = default;
};

// The mark on a window's taskbar entry: none, a count, or a dot.
struct TaskbarBadge {
  enum class Kind : std::uint8_t { None, Count, Dot };
  Kind kind = Kind::None;
  std::uint64_t count = 0;

  static TaskbarBadge none() { return {}; }
  // A count of 0 clears the badge.
  static TaskbarBadge of_count(std::uint64_t n) { return n == 0 ? none() : TaskbarBadge{Kind::Count, n}; }
  static TaskbarBadge dot() { return {Kind::Dot, 0}; }
  bool visible() const { return kind != Kind::None; }
  // What the badge reads: "" for none, the count in decimal, "•" for a dot.
  std::string text() const;
  bool operator==(const TaskbarBadge&) const = default;
};

// The background a window gets for the one it asked for: blur needs a
// compositor that blurs (without one the window is merely see-through), and
// any see-through background needs a compositor (else it stays opaque).
WindowBackground resolve_background(WindowBackground asked, const DesktopChromeSupport& support);

// The desktop side of window chrome. The platform's own talks to the window
// system and the session bus; tests put a recording one in its place.
class DesktopChrome {
 public:
  virtual ~DesktopChrome() = default;
  virtual DesktopChromeSupport support() const = 0;
  // Gives the window's surface `background`, already resolved against support().
  virtual void apply_background(Window& window, WindowBackground background) = 0;
  // Asks the taskbar to draw the user's attention to the window's entry.
  virtual void flash(Window& window) = 0;
  virtual void set_badge(Window& window, const TaskbarBadge& badge) = 0;
};

// The desktop chrome of `app`'s windows: the platform's own unless replaced.
DesktopChrome& desktop_chrome(App& app);
void set_desktop_chrome(App& app, std::shared_ptr<DesktopChrome> chrome);
// The platform's own, for the session this process runs in.
std::shared_ptr<DesktopChrome> make_platform_desktop_chrome();

// A stand-in that records what windows asked of the desktop, for tests.
class RecordingDesktopChrome final : public DesktopChrome {
 public:
  enum class Call : std::uint8_t { Background, Flash, Badge };
  struct Record {
    Call call;
    const Window* window = nullptr;
    WindowBackground background{};  // Background
    TaskbarBadge badge;             // Badge
  };
  explicit RecordingDesktopChrome(DesktopChromeSupport support) : support_(support) {}
  DesktopChromeSupport support() const override { return support_; }
  void set_support(DesktopChromeSupport support) { support_ = support; }
  void apply_background(Window& window, WindowBackground background) override;
  void flash(Window& window) override;
  void set_badge(Window& window, const TaskbarBadge& badge) override;
  const std::vector<Record>& records() const { return records_; }
  void clear() { records_.clear(); }

 private:
  DesktopChromeSupport support_;
  std::vector<Record> records_;
};

}  // namespace ui
