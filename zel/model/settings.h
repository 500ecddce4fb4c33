#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/prefs.h"
#include "zel/model/who.h"

namespace zel_model {

// One app of the app strip: "activity", "conversations" (also "chat" or "teams"), "calendar",
// "calls", "papers", or any other text held unchanged.
struct AppSlot {
  std::string key;
  bool pinned = false;

  friend bool operator==(const AppSlot&, const AppSlot&) = default;
};

// An out-of-office period; it ends before the second `to`.
struct Ooo {
  std::int64_t from = 0;
  std::int64_t to = 0;
  std::string note;

  friend bool operator==(const Ooo&, const Ooo&) = default;
};

// The user's settings as the service keeps them. Every field has a default, so a reply may leave
// out any of them. Times are Unix seconds; working hours are minutes after midnight; working days
// are bits from Monday (bit 0) to Sunday (bit 6).
struct Settings {
  std::string status;
  std::optional<std::int64_t> status_until;
  std::string note;
  std::optional<std::int64_t> note_until;
  Prefs notify;
  bool receipts = true;
  bool sound = false;
  bool preview = true;
  bool in_calls = true;
  std::vector<Who> priority;
  std::int64_t work_days = 31;
  std::int64_t work_from = 480;
  std::int64_t work_to = 1020;
  std::optional<Ooo> ooo;
  std::vector<AppSlot> apps;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The settings that a `Me` without "settings" takes: the defaults above, but the status
// "available" rather than the empty text.
Settings default_settings();

}  // namespace zel_model

template <>
const json::Record<zel_model::AppSlot>& json::describe<zel_model::AppSlot>();
template <>
const json::Record<zel_model::Ooo>& json::describe<zel_model::Ooo>();
template <>
const json::Record<zel_model::Settings>& json::describe<zel_model::Settings>();
