#include "zel/model/node.h"

#include "lib/json/json.h"

using namespace zel_model;

template <>
const json::Enum<ChartStyle>& json::describe() {
  static const auto e =
      json::Enum<ChartStyle>("ChartStyle").value(ChartStyle::Line, "line").value(ChartStyle::Bar, "bar");
  return e;
}

template <>
const json::Enum<ChartKind>& json::describe() {
  static const auto e = json::Enum<ChartKind>("ChartKind")
                            .value(ChartKind::Bars, "bars")
                            .value(ChartKind::Donut, "donut")
                            .value(ChartKind::Line, "line")
                            .value(ChartKind::Value, "value")
                            .value(ChartKind::Rate, "rate");
  return e;
}

template <>
const json::Enum<EffectVerb>& json::describe() {
  static const auto e = json::Enum<EffectVerb>("EffectVerb")
                            .value(EffectVerb::Create, "create")
                            .value(EffectVerb::Change, "change")
                            .value(EffectVerb::Remove, "remove");
  return e;
}

template <>
const json::Enum<FieldKind>& json::describe() {
  static const auto e = json::Enum<FieldKind>("FieldKind")
                            .value(FieldKind::Text, "text")
                            .value(FieldKind::Number, "number")
                            .value(FieldKind::Secret, "secret")
                            .value(FieldKind::Multiline, "multiline")
                            .value(FieldKind::Switch, "switch");
  return e;
}

template <>
const json::Record<screen::Row>& json::describe() {
  static const auto r = json::Record<screen::Row>("Row")
                            .refuse_unknown()
                            .required("cells", &screen::Row::cells)
                            .defaulted("sub", &screen::Row::sub)
                            .defaulted("actions", &screen::Row::actions);
  return r;
}

template <>
const json::Record<Series>& json::describe() {
  static const auto r = json::Record<Series>("Series")
                            .refuse_unknown()
                            .required("label", &Series::label)
                            .required("data", &Series::data);
  return r;
}

namespace {

// Every kind refuses keys it does not list: a node's id belongs to the shown node around it.
template <class K>
json::Record<K> kind(std::string_view name) {
  return std::move(
      json::Record<K>(name).refuse_unknown().expecting(fmt::format("struct variant Node::{}", name)));
}

}  // namespace

template <>
const json::Record<Node::Text>& json::describe() {
  static const auto r = kind<Node::Text>("Text").required("body", &Node::Text::body);
  return r;
}
template <>
const json::Record<Node::Heading>& json::describe() {
  static const auto r = kind<Node::Heading>("Heading")
                            .required("text", &Node::Heading::text)
                            .defaulted("level", &Node::Heading::level)
                            .defaulted("tag", &Node::Heading::tag);
  return r;
}
template <>
const json::Record<Node::List>& json::describe() {
  static const auto r = kind<Node::List>("List")
                            .required("items", &Node::List::items)
                            .defaulted("ordered", &Node::List::ordered);
  return r;
}
template <>
const json::Record<Node::Table>& json::describe() {
  static const auto r = kind<Node::Table>("Table")
                            .required("columns", &Node::Table::columns)
                            .required("rows", &Node::Table::rows);
  return r;
}
template <>
const json::Record<Node::Kv>& json::describe() {
  static const auto r = kind<Node::Kv>("Kv").required("pairs", &Node::Kv::pairs);
  return r;
}
template <>
const json::Record<Node::Status>& json::describe() {
  static const auto r = kind<Node::Status>("Status")
                            .required("label", &Node::Status::label)
                            .required("state", &Node::Status::state);
  return r;
}
template <>
const json::Record<Node::Chart>& json::describe() {
  static const auto r = kind<Node::Chart>("Chart")
                            .required("chart", &Node::Chart::chart)
                            .required("series", &Node::Chart::series);
  return r;
}
template <>
const json::Record<Node::Asset>& json::describe() {
  static const auto r = kind<Node::Asset>("Asset").required("target", &Node::Asset::target);
  return r;
}
template <>
const json::Record<Node::Effect>& json::describe() {
  static const auto r = kind<Node::Effect>("Effect")
                            .required("verb", &Node::Effect::verb)
                            .required("target", &Node::Effect::target)
                            .defaulted("what", &Node::Effect::what)
                            .defaulted("detail", &Node::Effect::detail);
  return r;
}
template <>
const json::Record<Node::Diff>& json::describe() {
  static const auto r =
      kind<Node::Diff>("Diff").required("before", &Node::Diff::before).required("after", &Node::Diff::after);
  return r;
}
template <>
const json::Record<Node::Approval>& json::describe() {
  static const auto r = kind<Node::Approval>("Approval")
                            .required("subject", &Node::Approval::subject)
                            .required("actions", &Node::Approval::actions);
  return r;
}
template <>
const json::Record<Node::Field>& json::describe() {
  static const auto r = kind<Node::Field>("Field")
                            .required("name", &Node::Field::name)
                            .required("label", &Node::Field::label)
                            .defaulted("input", &Node::Field::input);
  return r;
}
template <>
const json::Record<Node::Choice>& json::describe() {
  static const auto r = kind<Node::Choice>("Choice")
                            .required("name", &Node::Choice::name)
                            .required("label", &Node::Choice::label)
                            .required("options", &Node::Choice::options);
  return r;
}
template <>
const json::Record<Node::Action>& json::describe() {
  static const auto r = kind<Node::Action>("Action")
                            .required("name", &Node::Action::name)
                            .required("label", &Node::Action::label)
                            .defaulted("args", &Node::Action::args)
                            .defaulted("danger", &Node::Action::danger);
  return r;
}
template <>
const json::Record<Node::Progress>& json::describe() {
  static const auto r = kind<Node::Progress>("Progress").required("stages", &Node::Progress::stages);
  return r;
}
template <>
const json::Record<Node::Stack>& json::describe() {
  static const auto r = kind<Node::Stack>("Stack").required("children", &Node::Stack::children);
  return r;
}
template <>
const json::Record<Node::Details>& json::describe() {
  static const auto r = kind<Node::Details>("Details")
                            .required("summary", &Node::Details::summary)
                            .required("children", &Node::Details::children)
                            .defaulted("open", &Node::Details::open);
  return r;
}
template <>
const json::Record<Node::Columns>& json::describe() {
  static const auto r = kind<Node::Columns>("Columns").required("children", &Node::Columns::children);
  return r;
}
template <>
const json::Record<Node::Stats>& json::describe() {
  static const auto r = kind<Node::Stats>("Stats").required("pairs", &Node::Stats::pairs);
  return r;
}
template <>
const json::Record<Node::Panel>& json::describe() {
  static const auto r = kind<Node::Panel>("Panel")
                            .required("title", &Node::Panel::title)
                            .required("children", &Node::Panel::children);
  return r;
}
template <>
const json::Record<Node::Toolbar>& json::describe() {
  static const auto r = kind<Node::Toolbar>("Toolbar").required("children", &Node::Toolbar::children);
  return r;
}
template <>
const json::Record<Node::Dialog>& json::describe() {
  static const auto r = kind<Node::Dialog>("Dialog")
                            .required("label", &Node::Dialog::label)
                            .required("title", &Node::Dialog::title)
                            .required("children", &Node::Dialog::children)
                            .defaulted("primary", &Node::Dialog::primary)
                            .defaulted("values", &Node::Dialog::values);
  return r;
}
template <>
const json::Record<Node::Notice>& json::describe() {
  static const auto r = kind<Node::Notice>("Notice")
                            .required("body", &Node::Notice::body)
                            .required("children", &Node::Notice::children);
  return r;
}
template <>
const json::Record<Node::Widget>& json::describe() {
  static const auto r = kind<Node::Widget>("Widget")
                            .required("title", &Node::Widget::title)
                            .defaulted("unit", &Node::Widget::unit)
                            .required("shape", &Node::Widget::shape)
                            .required("items", &Node::Widget::items)
                            .defaulted("logs", &Node::Widget::logs);
  return r;
}
template <>
const json::Record<Node::Views>& json::describe() {
  static const auto r = kind<Node::Views>("Views").required("views", &Node::Views::views);
  return r;
}
template <>
const json::Record<Node::Criteria>& json::describe() {
  static const auto r = kind<Node::Criteria>("Criteria").required("groups", &Node::Criteria::groups);
  return r;
}
template <>
const json::Record<Node::Rows>& json::describe() {
  static const auto r =
      kind<Node::Rows>("Rows").required("columns", &Node::Rows::columns).required("rows", &Node::Rows::rows);
  return r;
}

template <>
const json::Union<Node>& json::describe() {
  static const auto u = json::Union<Node>("Node", "kind")
                            .variant<Node::Text>("Text")
                            .variant<Node::Heading>("Heading")
                            .variant<Node::List>("List")
                            .variant<Node::Table>("Table")
                            .variant<Node::Kv>("Kv")
                            .variant<Node::Status>("Status")
                            .variant<Node::Chart>("Chart")
                            .variant<Node::Asset>("Asset")
                            .variant<Node::Effect>("Effect")
                            .variant<Node::Diff>("Diff")
                            .variant<Node::Approval>("Approval")
                            .variant<Node::Field>("Field")
                            .variant<Node::Choice>("Choice")
                            .variant<Node::Action>("Action")
                            .variant<Node::Progress>("Progress")
                            .variant<Node::Stack>("Stack")
                            .variant<Node::Details>("Details")
                            .variant<Node::Columns>("Columns")
                            .variant<Node::Stats>("Stats")
                            .variant<Node::Panel>("Panel")
                            .variant<Node::Toolbar>("Toolbar")
                            .variant<Node::Dialog>("Dialog")
                            .variant<Node::Notice>("Notice")
                            .variant<Node::Widget>("Widget")
                            .variant<Node::Views>("Views")
                            .variant<Node::Criteria>("Criteria")
                            .variant<Node::Rows>("Rows");
  return u;
}
