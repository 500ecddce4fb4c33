#pragma once

#include "core/kit/ui/looks.h"

namespace core_ui_test {

// Sets the process-wide look for one test and puts the defaults back after it.
struct LookScope {
  LookScope(bool dark, bool high_contrast, std::uint8_t transparency = 0, bool system_transparency = true) {
    auto& s = core_ui::looks::look_state();
    s.dark = dark;
    s.high_contrast = high_contrast;
    s.transparency = transparency;
    s.system_transparency = system_transparency;
    s.on_ground = false;
    s.zoom = 100;
    core_ui::looks::set_accent_set({});
  }
  ~LookScope() {
    auto& s = core_ui::looks::look_state();
    s.dark = false;
    s.high_contrast = false;
    s.transparency = 0;
    s.system_transparency = true;
    s.on_ground = false;
    s.zoom = 100;
    core_ui::looks::set_accent_set({});
  }
};

}  // namespace core_ui_test
