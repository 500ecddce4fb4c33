#include "zel/model/screen.h"

using zel_model::Fact;
using zel_model::Screen;
using zel_model::Tone;

template <>
const json::Enum<Tone>& json::describe<Tone>() {
  static const auto values = json::Enum<Tone>("Tone")
                                 .value(Tone::Normal, "normal")
                                 .value(Tone::Done, "done")
                                 .value(Tone::Attention, "attention")
                                 .value(Tone::Alarm, "alarm")
                                 .value(Tone::Busy, "busy")
                                 .value(Tone::Off, "off");
  return values;
}

// A fact refuses keys it does not list: a misspelt "tone" would otherwise pass unnoticed.
template <>
const json::Record<Fact>& json::describe<Fact>() {
  static const auto record = json::Record<Fact>("Fact")
                                 .required("value", &Fact::value)
                                 .required("read_at", &Fact::read_at)
                                 .defaulted("tone", &Fact::tone)
                                 .refuse_unknown();
  return record;
}

template <>
const json::Record<Screen>& json::describe<Screen>() {
  static const auto record = json::Record<Screen>("Screen")
                                 .required("root", &Screen::root)
                                 .required("facts", &Screen::facts)
                                 .defaulted("problems", &Screen::problems);
  return record;
}
