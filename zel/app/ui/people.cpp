#include "zel/app/ui/people.h"

#include <cctype>
#include <cmath>

#include "core/kit/ui/face.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

using state::Presence;

bool is_online(const state::Zel& zel, std::int64_t person) {
  if (zel.my_id() == person)
    return zel.connected && zel.my_presence != Presence::Offline;
  if (!zel.online_people.contains(person))
    return false;
  const zel_model::Person* record = zel.find_person(person);
  return !record || record->status != "offline";
}

std::pair<Presence, bool> presence_of(const state::Zel& zel, std::int64_t person) {
  const zel_model::Person* record = zel.find_person(person);
  const Presence kind = record ? state::parse_presence(record->status) : Presence::Available;
  return {kind, is_online(zel, person)};
}

std::string person_status(const state::Zel& zel, std::int64_t person) {
  const zel_model::Person* record = zel.find_person(person);
  if (record && is_online(zel, person))
    return record->label;
  return "Offline";
}

std::string ooo_text(const state::Zel& zel, std::int64_t person) {
  const zel_model::Person* record = zel.find_person(person);
  if (!record)
    return {};
  if (!record->ooo)
    return record->note;
  std::string_view note = *record->ooo;
  while (!note.empty() && std::isspace(static_cast<unsigned char>(note.front())))
    note.remove_prefix(1);
  while (!note.empty() && std::isspace(static_cast<unsigned char>(note.back())))
    note.remove_suffix(1);
  if (note.empty())
    return tr("Out of office");
  return tr_fill("Out of office: {}", note);
}

::ui::AnyElement presence_dot(Presence presence, bool online, float size) {
  Token colour = Token::Available;
  switch (online ? presence : Presence::Offline) {
    case Presence::Available:
      colour = Token::Available;
      break;
    case Presence::Away:
    case Presence::BeRightBack:
      colour = Token::Away;
      break;
    case Presence::Busy:
    case Presence::InCall:
      colour = Token::Busy;
      break;
    case Presence::DoNotDisturb:
      colour = Token::DoNotDisturb;
      break;
    case Presence::Offline:
      colour = Token::Offline;
      break;
  }
  auto dot = ::ui::div().size(size).flex_none().rounded_full();
  if (!online)
    return dot.border(std::max(1.0f, size / 5)).border_color(tok(colour));
  return dot.bg(tok(colour));
}

::ui::AnyElement face(const state::Zel& zel, std::int64_t person, std::string_view name, float size) {
  auto found = zel.pictures.find(zel.picture_url(person));
  auto frame = ::ui::div().size(size).flex_none().rounded_full().overflow_hidden();
  if (found != zel.pictures.end())
    return frame.child(::ui::img(found->second).size(size));
  return frame.child(core_ui::face::initials_avatar(name, size));
}

::ui::AnyElement person_avatar(const state::Zel& zel, const zel_model::Who& who, float size) {
  const auto [presence, online] = presence_of(zel, who.id);
  const float dot = std::round(std::max(0.33f * size, 8.0f));
  return ::ui::div()
      .relative_pos()
      .size(size)
      .flex_none()
      .child(face(zel, who.id, who.name, size))
      .child(::ui::div()
                 .absolute()
                 .right(-1)
                 .bottom(-1)
                 .p(1)
                 .rounded_full()
                 .bg(tok(Token::Raised))
                 .child(presence_dot(presence, online, dot - 2)));
}

}  // namespace zel_app::ui
