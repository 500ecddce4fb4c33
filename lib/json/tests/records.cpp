#include "lib/json/tests/records.h"

using namespace fixture;

template <>
const json::Record<Who>& json::describe() {
  static const auto r = json::Record<Who>("Who").required("id", &Who::id).required("name", &Who::name);
  return r;
}

template <>
const json::Enum<Tone>& json::describe() {
  static const auto e = json::Enum<Tone>("Tone")
                            .value(Tone::Normal, "normal")
                            .value(Tone::Done, "done")
                            .value(Tone::Attention, "attention")
                            .value(Tone::Alarm, "alarm")
                            .value(Tone::Busy, "busy")
                            .value(Tone::Off, "off");
  return e;
}

template <>
const json::Enum<Delivery>& json::describe() {
  static const auto e = json::Enum<Delivery>("Delivery")
                            .value(Delivery::Banner, "banner")
                            .value(Delivery::Feed, "feed")
                            .value(Delivery::Off, "off");
  return e;
}

template <>
const json::Enum<Pair>& json::describe() {
  static const auto e = json::Enum<Pair>("Pair").value(Pair::Left, "left").value(Pair::Right, "right");
  return e;
}

template <>
const json::Enum<Single>& json::describe() {
  static const auto e = json::Enum<Single>("Single").value(Single::Only, "only");
  return e;
}

template <>
const json::Record<Poll>& json::describe() {
  static const auto r = json::Record<Poll>("PollCard")
                            .required("id", &Poll::id)
                            .required("question", &Poll::question)
                            .defaulted("multiple", &Poll::multiple)
                            .defaulted("closed", &Poll::closed)
                            .required("author", &Poll::author)
                            .defaulted("may_close", &Poll::may_close)
                            .defaulted("options", &Poll::options)
                            .defaulted("voters", &Poll::voters)
                            .defaulted("chosen", &Poll::chosen);
  return r;
}

template <>
const json::Record<Fact>& json::describe() {
  static const auto r = json::Record<Fact>("Fact")
                            .required("read_at", &Fact::read_at)
                            .optional("tone", &Fact::tone)
                            .refuse_unknown();
  return r;
}

template <>
const json::Record<Kinds>& json::describe() {
  static const auto r = json::Record<Kinds>("Kinds")
                            .defaulted("i", &Kinds::i)
                            .defaulted("count", &Kinds::count)
                            .defaulted("small", &Kinds::small)
                            .defaulted("minutes", &Kinds::minutes)
                            .defaulted("number", &Kinds::number)
                            .defaulted("flag", &Kinds::flag)
                            .defaulted("text", &Kinds::text)
                            .defaulted("maybe", &Kinds::maybe)
                            .defaulted("list", &Kinds::list)
                            .defaulted("map", &Kinds::map)
                            .defaulted("delivery", &Kinds::delivery)
                            .defaulted("who", &Kinds::who);
  return r;
}

template <>
const json::Record<Settings>& json::describe() {
  static const auto r = json::Record<Settings>("Settings")
                            .defaulted("status", &Settings::status)
                            .defaulted("receipts", &Settings::receipts)
                            .defaulted("work_days", &Settings::work_days)
                            .defaulted("posting", &Settings::posting, "anyone");
  return r;
}

template <>
const json::Record<Me>& json::describe() {
  static const auto r = json::Record<Me>("Me").required("id", &Me::id).defaulted("settings", &Me::settings);
  return r;
}

template <>
const json::Record<Empty>& json::describe() {
  static const auto r = json::Record<Empty>("Empty").refuse_unknown();
  return r;
}

template <>
const json::Record<Message>& json::describe() {
  static const auto r = json::Record<Message>("Message")
                            .expecting("struct variant Live::Message")
                            .required("thread", &Message::thread)
                            .required("id", &Message::id)
                            .required("author", &Message::author)
                            .defaulted("mentions", &Message::mentions)
                            .required("body", &Message::body)
                            .required("at", &Message::at);
  return r;
}

template <>
const json::Record<Deleted>& json::describe() {
  static const auto r = json::Record<Deleted>("Deleted")
                            .expecting("struct variant Live::MessageDeleted")
                            .required("id", &Deleted::id);
  return r;
}

template <>
const json::Record<Pinned>& json::describe() {
  static const auto r = json::Record<Pinned>("Pinned")
                            .expecting("struct variant Live::Pinned")
                            .required("message", &Pinned::message)
                            .optional("who", &Pinned::who);
  return r;
}

template <>
const json::Record<SpacesChanged>& json::describe() {
  static const auto r =
      json::Record<SpacesChanged>("SpacesChanged").expecting("unit variant Live::SpacesChanged");
  return r;
}

template <>
const json::Union<Live>& json::describe() {
  static const auto u = json::Union<Live>("Live", "t")
                            .variant<Message>("message")
                            .variant<Deleted>("message-deleted")
                            .variant<Pinned>("pinned")
                            .variant<SpacesChanged>("spaces-changed");
  return u;
}

template <>
const json::Record<Envelope>& json::describe() {
  static const auto r =
      json::Record<Envelope>("Envelope").required("n", &Envelope::n).required("event", &Envelope::event);
  return r;
}

namespace fixture {

bool Stamp::read(json::Reader& r, Time& out) {
  return json::Codec<std::int64_t>::read(r, out.seconds);
}
bool Stamp::read(json::ValueReader& c, const json::Value& v, Time& out) {
  return json::Codec<std::int64_t>::read(c, v, out.seconds);
}
void Stamp::write(json::Writer& w, const Time& v) {
  w.integer(v.seconds);
}

namespace {
bool has_object(const json::Value& v) {
  if (v.is_object())
    return true;
  if (const auto* items = v.as_array()) {
    for (const auto& item : *items)
      if (has_object(item))
        return true;
  }
  return false;
}
}  // namespace

bool Literal::read(json::Reader& r, json::Value& out) {
  if (!r.read_value(out))
    return false;
  if (has_object(out))
    return r.fail("a value is a literal or a binding, not an object");
  return true;
}
bool Literal::read(json::ValueReader& c, const json::Value& v, json::Value& out) {
  if (has_object(v))
    return c.fail("a value is a literal or a binding, not an object");
  out = v;
  return true;
}
void Literal::write(json::Writer& w, const json::Value& v) {
  w.value(v);
}

}  // namespace fixture

template <>
const json::Record<Stamped>& json::describe() {
  static const auto r = json::Record<Stamped>("Stamped")
                            .required<Stamp>("at", &Stamped::at)
                            .defaulted<json::ListOf<Stamp, Time>>("seen", &Stamped::seen)
                            .defaulted<Literal>("value", &Stamped::value);
  return r;
}
