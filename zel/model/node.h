// One element of a server-driven screen: what it is and the data it shows. A node never holds
// another node; the tree is carried by the shown nodes around it (shown.h).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "zel/model/view_value.h"

namespace zel_model {

enum class ChartStyle { Line, Bar };
enum class ChartKind { Bars, Donut, Line, Value, Rate };
enum class EffectVerb { Create, Change, Remove };
enum class FieldKind { Text, Number, Secret, Multiline, Switch };

namespace screen {

// One row of a row list.
struct Row {
  std::vector<ViewValue> cells;
  std::optional<ViewValue> sub;
  std::vector<std::string> actions;
  bool operator==(const Row&) const = default;
};

}  // namespace screen

// One data series of a chart.
struct Series {
  std::string label;
  ViewValue data;
  bool operator==(const Series&) const = default;
};

using TextPairs = std::vector<std::pair<std::string, std::string>>;
using ValuePairs = std::vector<std::pair<std::string, ViewValue>>;
using TextGroups = std::vector<std::pair<std::string, std::vector<std::string>>>;

namespace node {

struct Text {
  std::string body;
  bool operator==(const Text&) const = default;
};
struct Heading {
  std::string text;
  std::uint8_t level = 1;
  std::optional<ViewValue> tag;
  bool operator==(const Heading&) const = default;
};
struct List {
  std::vector<std::string> items;
  bool ordered = false;
  bool operator==(const List&) const = default;
};
struct Table {
  std::vector<std::string> columns;
  std::vector<std::vector<ViewValue>> rows;  // a row may hold more or fewer cells than columns
  bool operator==(const Table&) const = default;
};
struct Kv {
  ValuePairs pairs;
  bool operator==(const Kv&) const = default;
};
struct Status {
  std::string label;
  ViewValue state;
  bool operator==(const Status&) const = default;
};
struct Chart {
  ChartStyle chart = ChartStyle::Line;
  std::vector<Series> series;
  bool operator==(const Chart&) const = default;
};
struct Asset {
  ViewValue target;
  bool operator==(const Asset&) const = default;
};
struct Effect {
  EffectVerb verb = EffectVerb::Create;
  ViewValue target;
  std::string what;
  std::string detail;
  bool operator==(const Effect&) const = default;
};
struct Diff {
  std::string before;
  std::string after;
  bool operator==(const Diff&) const = default;
};
struct Approval {
  std::string subject;
  std::vector<std::string> actions;
  bool operator==(const Approval&) const = default;
};
struct Field {
  std::string name;
  std::string label;
  FieldKind input = FieldKind::Text;
  bool operator==(const Field&) const = default;
};
struct Choice {
  std::string name;
  std::string label;
  TextPairs options;  // value, then caption
  bool operator==(const Choice&) const = default;
};
struct Action {
  std::string name;
  std::string label;
  std::map<std::string, ViewValue> args;
  bool danger = false;
  bool operator==(const Action&) const = default;
};
struct Progress {
  ValuePairs stages;
  bool operator==(const Progress&) const = default;
};
// The container kinds name their children by id; the children travel in the shown node.
struct Stack {
  std::vector<std::string> children;
  bool operator==(const Stack&) const = default;
};
struct Details {
  std::string summary;
  std::vector<std::string> children;
  bool open = false;
  bool operator==(const Details&) const = default;
};
struct Columns {
  std::vector<std::string> children;
  bool operator==(const Columns&) const = default;
};
struct Stats {
  ValuePairs pairs;
  bool operator==(const Stats&) const = default;
};
struct Panel {
  std::string title;
  std::vector<std::string> children;
  bool operator==(const Panel&) const = default;
};
struct Toolbar {
  std::vector<std::string> children;
  bool operator==(const Toolbar&) const = default;
};
struct Dialog {
  std::string label;
  std::string title;
  std::vector<std::string> children;
  bool primary = false;
  std::map<std::string, std::string> values;
  bool operator==(const Dialog&) const = default;
};
struct Notice {
  std::string body;
  std::vector<std::string> children;
  bool operator==(const Notice&) const = default;
};
struct Widget {
  std::string title;
  std::string unit;
  ChartKind shape = ChartKind::Bars;
  ValuePairs items;
  std::string logs;
  bool operator==(const Widget&) const = default;
};
struct Views {
  TextGroups views;
  bool operator==(const Views&) const = default;
};
struct Criteria {
  TextGroups groups;
  bool operator==(const Criteria&) const = default;
};
struct Rows {
  std::vector<std::string> columns;
  std::vector<screen::Row> rows;
  bool operator==(const Rows&) const = default;
};

}  // namespace node

// Tagged by "kind": the kind's name, or its position in this list.
struct Node : std::variant<node::Text,
                           node::Heading,
                           node::List,
                           node::Table,
                           node::Kv,
                           node::Status,
                           node::Chart,
                           node::Asset,
                           node::Effect,
                           node::Diff,
                           node::Approval,
                           node::Field,
                           node::Choice,
                           node::Action,
                           node::Progress,
                           node::Stack,
                           node::Details,
                           node::Columns,
                           node::Stats,
                           node::Panel,
                           node::Toolbar,
                           node::Dialog,
                           node::Notice,
                           node::Widget,
                           node::Views,
                           node::Criteria,
                           node::Rows> {
  using variant::variant;
  using Text = node::Text;
  using Heading = node::Heading;
  using List = node::List;
  using Table = node::Table;
  using Kv = node::Kv;
  using Status = node::Status;
  using Chart = node::Chart;
  using Asset = node::Asset;
  using Effect = node::Effect;
  using Diff = node::Diff;
  using Approval = node::Approval;
  using Field = node::Field;
  using Choice = node::Choice;
  using Action = node::Action;
  using Progress = node::Progress;
  using Stack = node::Stack;
  using Details = node::Details;
  using Columns = node::Columns;
  using Stats = node::Stats;
  using Panel = node::Panel;
  using Toolbar = node::Toolbar;
  using Dialog = node::Dialog;
  using Notice = node::Notice;
  using Widget = node::Widget;
  using Views = node::Views;
  using Criteria = node::Criteria;
  using Rows = node::Rows;
};

}  // namespace zel_model

template <>
const json::Union<zel_model::Node>& json::describe<zel_model::Node>();
template <>
const json::Record<zel_model::screen::Row>& json::describe<zel_model::screen::Row>();
template <>
const json::Record<zel_model::Series>& json::describe<zel_model::Series>();
template <>
const json::Enum<zel_model::ChartStyle>& json::describe<zel_model::ChartStyle>();
template <>
const json::Enum<zel_model::ChartKind>& json::describe<zel_model::ChartKind>();
template <>
const json::Enum<zel_model::EffectVerb>& json::describe<zel_model::EffectVerb>();
template <>
const json::Enum<zel_model::FieldKind>& json::describe<zel_model::FieldKind>();
