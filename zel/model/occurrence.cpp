#include "zel/model/occurrence.h"

using zel_model::Occurrence;

template <>
const json::Record<Occurrence>& json::describe<Occurrence>() {
  static const auto record = json::Record<Occurrence>("Occurrence")
                                 .required("meeting", &Occurrence::meeting)
                                 .defaulted("occurrence", &Occurrence::occurrence)
                                 .defaulted("series_title", &Occurrence::series_title)
                                 .defaulted("series_body", &Occurrence::series_body)
                                 .defaulted("series_start", &Occurrence::series_start)
                                 .defaulted("series_end", &Occurrence::series_end)
                                 .required("title", &Occurrence::title)
                                 .defaulted("body", &Occurrence::body)
                                 .required("start", &Occurrence::start)
                                 .required("end", &Occurrence::end)
                                 .defaulted("all_day", &Occurrence::all_day)
                                 .required("repeat", &Occurrence::repeat)
                                 .required("organizer", &Occurrence::organizer)
                                 .required("mine", &Occurrence::mine)
                                 .required("answer", &Occurrence::answer)
                                 .required("tally", &Occurrence::tally)
                                 .defaulted("invitees", &Occurrence::invitees)
                                 .defaulted("space", &Occurrence::space)
                                 .defaulted("space_name", &Occurrence::space_name)
                                 .defaulted("thread", &Occurrence::thread)
                                 .required("online", &Occurrence::online)
                                 .required("cancelled", &Occurrence::cancelled)
                                 .defaulted("link", &Occurrence::link);
  return record;
}
