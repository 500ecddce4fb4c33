#include "zel/model/card.h"

using zel_model::GameCard;
using zel_model::MeetingCard;
using zel_model::PollCard;
using zel_model::PollOption;
using zel_model::Tally;

template <>
const json::Record<PollOption>& json::describe<PollOption>() {
  static const auto record = json::Record<PollOption>("PollOption")
                                 .required("text", &PollOption::text)
                                 .required("count", &PollOption::count)
                                 .defaulted("who", &PollOption::who);
  return record;
}

template <>
const json::Record<PollCard>& json::describe<PollCard>() {
  static const auto record = json::Record<PollCard>("PollCard")
                                 .required("id", &PollCard::id)
                                 .required("question", &PollCard::question)
                                 .defaulted("multiple", &PollCard::multiple)
                                 .defaulted("closed", &PollCard::closed)
                                 .required("author", &PollCard::author)
                                 .defaulted("may_close", &PollCard::may_close)
                                 .required("options", &PollCard::options)
                                 .defaulted("voters", &PollCard::voters)
                                 .defaulted("chosen", &PollCard::chosen);
  return record;
}

template <>
const json::Record<GameCard>& json::describe<GameCard>() {
  static const auto record = json::Record<GameCard>("GameCard")
                                 .required("id", &GameCard::id)
                                 .required("kind", &GameCard::kind)
                                 .required("title", &GameCard::title)
                                 .required("status", &GameCard::status)
                                 .required("host", &GameCard::host)
                                 .required("guest", &GameCard::guest)
                                 .defaulted("seat", &GameCard::seat);
  return record;
}

template <>
const json::Record<Tally>& json::describe<Tally>() {
  static const auto record = json::Record<Tally>("Tally")
                                 .required("accepted", &Tally::accepted)
                                 .required("tentative", &Tally::tentative)
                                 .required("declined", &Tally::declined)
                                 .required("none", &Tally::none);
  return record;
}

template <>
const json::Record<MeetingCard>& json::describe<MeetingCard>() {
  static const auto record = json::Record<MeetingCard>("MeetingCard")
                                 .required("id", &MeetingCard::id)
                                 .required("title", &MeetingCard::title)
                                 .required("start", &MeetingCard::start)
                                 .required("end", &MeetingCard::end)
                                 .defaulted("all_day", &MeetingCard::all_day)
                                 .required("repeat", &MeetingCard::repeat)
                                 .required("online", &MeetingCard::online)
                                 .required("cancelled", &MeetingCard::cancelled)
                                 .required("organizer", &MeetingCard::organizer)
                                 .required("mine", &MeetingCard::mine)
                                 .required("answer", &MeetingCard::answer)
                                 .required("tally", &MeetingCard::tally);
  return record;
}
