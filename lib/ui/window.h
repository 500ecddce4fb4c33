#pragma once

#include "lib/ui/app.h"

namespace ui {

class Window {
 public:
  virtual ~Window() = default;
  WindowHandle handle() const { return handle_; }
  void set_handle(WindowHandle h) { handle_ = h; }
  void refresh() { dirty_ = true; }
  bool dirty() const { return dirty_; }

 private:
  WindowHandle handle_;
  bool dirty_ = true;
};

}  // namespace ui
