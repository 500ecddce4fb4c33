#include "zel/model/prose.h"

#include "lib/json/json.h"

using namespace zel_model;

template <>
const json::Record<screen::Run>& json::describe() {
  static const auto r = json::Record<screen::Run>("Run")
                            .required("text", &screen::Run::text)
                            .required("style", &screen::Run::style)
                            .defaulted("href", &screen::Run::href);
  return r;
}

template <>
const json::Record<Prose::Paragraph>& json::describe() {
  static const auto r = json::Record<Prose::Paragraph>("Paragraph")
                            .expecting("struct variant Prose::Paragraph")
                            .required("runs", &Prose::Paragraph::runs);
  return r;
}

template <>
const json::Record<Prose::Quote>& json::describe() {
  static const auto r = json::Record<Prose::Quote>("Quote")
                            .expecting("struct variant Prose::Quote")
                            .required("runs", &Prose::Quote::runs);
  return r;
}

template <>
const json::Record<Prose::Item>& json::describe() {
  static const auto r = json::Record<Prose::Item>("Item")
                            .expecting("struct variant Prose::Item")
                            .required("marker", &Prose::Item::marker)
                            .required("ordered", &Prose::Item::ordered)
                            .required("runs", &Prose::Item::runs);
  return r;
}

template <>
const json::Record<Prose::Code>& json::describe() {
  static const auto r = json::Record<Prose::Code>("Code")
                            .expecting("struct variant Prose::Code")
                            .required("language", &Prose::Code::language)
                            .required("text", &Prose::Code::text);
  return r;
}

template <>
const json::Record<Prose::Blank>& json::describe() {
  static const auto r = json::Record<Prose::Blank>("Blank").expecting("unit variant Prose::Blank");
  return r;
}

template <>
const json::Union<Prose>& json::describe() {
  static const auto u = json::Union<Prose>("Prose", "block")
                            .variant<Prose::Paragraph>("paragraph")
                            .variant<Prose::Quote>("quote")
                            .variant<Prose::Item>("item")
                            .variant<Prose::Code>("code")
                            .variant<Prose::Blank>("blank");
  return u;
}
