#include "zel/model/attachment.h"

using zel_model::Call;
using zel_model::File;
using zel_model::Link;
using zel_model::Quote;
using zel_model::Reaction;

template <>
const json::Record<Reaction>& json::describe<Reaction>() {
  static const auto record = json::Record<Reaction>("Reaction")
                                 .required("emoji", &Reaction::emoji)
                                 .required("count", &Reaction::count)
                                 .required("mine", &Reaction::mine)
                                 .defaulted("who", &Reaction::who);
  return record;
}

template <>
const json::Record<File>& json::describe<File>() {
  static const auto record = json::Record<File>("File")
                                 .required("id", &File::id)
                                 .required("name", &File::name)
                                 .required("bytes", &File::bytes);
  return record;
}

template <>
const json::Record<Link>& json::describe<Link>() {
  static const auto record = json::Record<Link>("Link")
                                 .required("url", &Link::url)
                                 .required("title", &Link::title)
                                 .required("blurb", &Link::blurb)
                                 .required("site", &Link::site);
  return record;
}

template <>
const json::Record<Quote>& json::describe<Quote>() {
  static const auto record =
      json::Record<Quote>("Quote").required("author", &Quote::author).required("excerpt", &Quote::excerpt);
  return record;
}

template <>
const json::Record<Call>& json::describe<Call>() {
  static const auto record = json::Record<Call>("Call")
                                 .defaulted("id", &Call::id)
                                 .defaulted("kind", &Call::kind)
                                 .required("url", &Call::url);
  return record;
}
