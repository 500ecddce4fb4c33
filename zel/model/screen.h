#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/shown.h"
#include "zel/model/view_value.h"

namespace zel_model {

// How a fact's value is to be shown.
enum class Tone { Normal, Done, Attention, Alarm, Busy, Off };

// The value of a fact: a literal, or a binding that the declarative views resolve.
using ScreenValue = ViewValue;

// One current value of a screen, filed under the text form of the binding that names it.
struct Fact {
  ScreenValue value;
  std::string read_at;  // held unread
  std::optional<Tone> tone;

  friend bool operator==(const Fact&, const Fact&) = default;
};

// A server-driven screen (a card) that a message or a live event carries.
struct Screen {
  Shown root;
  std::map<std::string, Fact> facts;  // ordered by name, byte by byte
  std::vector<std::string> problems;  // shown after the card, a line each

  friend bool operator==(const Screen&, const Screen&) = default;
};

}  // namespace zel_model

template <>
const json::Enum<zel_model::Tone>& json::describe<zel_model::Tone>();
template <>
const json::Record<zel_model::Fact>& json::describe<zel_model::Fact>();
template <>
const json::Record<zel_model::Screen>& json::describe<zel_model::Screen>();
