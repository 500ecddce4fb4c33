#include "zel/model/settings.h"

using zel_model::AppSlot;
using zel_model::Ooo;
using zel_model::Settings;

zel_model::Settings zel_model::default_settings() {
  Settings settings;
  settings.status = "available";
  return settings;
}

template <>
const json::Record<AppSlot>& json::describe<AppSlot>() {
  static const auto record =
      json::Record<AppSlot>("AppSlot").required("key", &AppSlot::key).required("pinned", &AppSlot::pinned);
  return record;
}

template <>
const json::Record<Ooo>& json::describe<Ooo>() {
  static const auto record = json::Record<Ooo>("Ooo")
                                 .required("from", &Ooo::from)
                                 .required("to", &Ooo::to)
                                 .defaulted("note", &Ooo::note);
  return record;
}

template <>
const json::Record<Settings>& json::describe<Settings>() {
  static const auto record = json::Record<Settings>("Settings")
                                 .defaulted("status", &Settings::status)
                                 .defaulted("status_until", &Settings::status_until)
                                 .defaulted("note", &Settings::note)
                                 .defaulted("note_until", &Settings::note_until)
                                 .defaulted("notify", &Settings::notify)
                                 .defaulted("receipts", &Settings::receipts)
                                 .defaulted("sound", &Settings::sound)
                                 .defaulted("preview", &Settings::preview)
                                 .defaulted("in_calls", &Settings::in_calls)
                                 .defaulted("priority", &Settings::priority)
                                 .defaulted("work_days", &Settings::work_days)
                                 .defaulted("work_from", &Settings::work_from)
                                 .defaulted("work_to", &Settings::work_to)
                                 .defaulted("ooo", &Settings::ooo)
                                 .defaulted("apps", &Settings::apps);
  return record;
}
