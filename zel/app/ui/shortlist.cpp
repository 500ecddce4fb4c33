#include "zel/app/ui/shortlist.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "core/kit/ui/list_entries.h"
#include "core/search/search.h"
#include "zel/app/ui/people.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::Zel;

struct BuiltIn {
  std::string_view name;
  std::vector<std::string_view> aliases;
  std::string_view hint;
  std::string_view what;
  bool takes_person = false;
};

const std::vector<BuiltIn>& built_ins() {
  static const std::vector<BuiltIn> table = {
      {"vyřešeno", {"resolve"}, "", "označí vlákno za vyřešené"},
      {"otevřít", {"open"}, "", "vrátí vyřešené vlákno zpět mezi otevřená"},
      {"čeká", {"waiting"}, "@jméno", "vlákno čeká na toho člověka", true},
      {"přejmenovat", {"rename", "nick"}, "název", "přejmenuje vlákno"},
      {"pozvat", {"invite"}, "@jméno", "přidá člověka do kanálu", true},
      {"ticho", {"mute"}, "", "ztlumí tento kanál"},
      {"hovor", {"call"}, "", "začne tady hovor a pošle odkaz"},
      {"termín", {"book"}, "", "pošle sem odkaz na vaše volné termíny"},
      {"později", {"later"}, "za 10 minut text", "odešle zprávu sem, až přijde čas"},
      {"připomeň", {"remind"}, "za 2 hodiny", "vrátí tohle vlákno před vás"},
      {"me", {}, "text", "napíše, co děláte: Jméno text"},
      {"msg", {}, "jméno text", "pošle zprávu tomu člověku do vašeho chatu", true},
      {"join", {}, "#kanál", "otevře kanál, a když je otevřený, přidá vás do něj"},
      {"part", {}, "", "opustí tento kanál nebo místnost"},
      {"topic", {}, "text", "nastaví popis kanálu"},
      {"away", {}, "text", "nastaví, že jste pryč, s tímhle textem"},
      {"afk", {}, "", "nastaví, že jste pryč"},
      {"brb", {}, "", "nastaví, že jste hned zpět"},
      {"back", {}, "", "zruší, že jste pryč"},
      {"dnd", {}, "text", "nastaví nerušit"},
      {"kick", {}, "jméno", "odebere člověka z kanálu, jen vlastník", true},
      {"whois", {}, "jméno", "otevře kartu toho člověka", true},
      {"slap", {}, "jméno", "plácne ho velkým pstruhem", true},
      {"shrug", {}, "text", "připíše za text ¯\\_(ツ)_/¯"},
      {"pomoc", {"help"}, "", "tenhle seznam"},
  };
  return table;
}

ShortlistEntry from_kit(core_ui::lists::ShortlistEntry e) {
  ShortlistEntry entry;
  entry.insert = std::move(e.insert);
  entry.label = std::move(e.title);
  entry.hint = std::move(e.hint);
  entry.detail = std::move(e.detail);
  entry.mention = std::move(e.mention);
  entry.mark = e.kind;
  return entry;
}

// The folded query is empty or begins the folded candidate.
bool folded_prefix(std::string_view folded_query, std::string_view candidate) {
  return folded_query.empty() || core_search::fold(candidate).starts_with(folded_query);
}

const zel_model::Domain* composer_domain(const Zel& zel, bool space_composer) {
  if (!zel.account)
    return nullptr;
  std::optional<std::int64_t> wanted;
  if (space_composer) {
    if (zel.place.kind != state::PlaceKind::Space || !zel.place.id)
      return nullptr;
    for (const auto& domain : zel.account->domains) {
      for (const auto& space : domain.spaces) {
        if (space.id == *zel.place.id)
          return &domain;
      }
    }
    return nullptr;
  }
  if (!zel.open_thread)
    return nullptr;
  wanted = zel.open_thread->domain;
  for (const auto& domain : zel.account->domains) {
    if (domain.id == *wanted)
      return &domain;
  }
  return nullptr;
}

// The text before the first white space, and whether there was any.
std::pair<std::string_view, std::optional<std::string_view>> split_word(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    std::size_t width = 1;
    bool space = ch == ' ' || (ch >= '\t' && ch <= '\r');
    if (ch == 0xC2 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) == 0x85 ||
         static_cast<unsigned char>(text[i + 1]) == 0xA0)) {
      space = true;
      width = 2;
    } else if (ch == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
      const unsigned char third = static_cast<unsigned char>(text[i + 2]);
      if (third <= 0x8A || third == 0xA8 || third == 0xA9 || third == 0xAF) {
        space = true;
        width = 3;
      }
    } else if (ch == 0xE3 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               static_cast<unsigned char>(text[i + 2]) == 0x80) {
      space = true;
      width = 3;
    }
    if (space)
      return {text.substr(0, i), text.substr(i + width)};
    i += ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
  }
  return {text, std::nullopt};
}

std::vector<ShortlistEntry> commands(const Zel& zel, bool space_composer, std::string_view query) {
  std::vector<ShortlistEntry> out;
  const auto [word, rest] = split_word(query);
  if (!rest) {
    const std::string folded = core_search::fold(query);
    std::vector<core_ui::lists::CommandRef> kept;
    for (const auto& row : built_ins()) {
      if (folded_prefix(folded, row.name) || std::any_of(row.aliases.begin(), row.aliases.end(),
                                                         [&](auto a) { return folded_prefix(folded, a); }))
        kept.push_back({row.name, row.aliases, row.hint, row.what});
    }
    std::vector<const zel_model::Registered*> bots;
    for (const auto& command : zel.bot_commands) {
      if (!folded_prefix(folded, command.name))
        continue;
      bots.push_back(&command);
      const std::string_view detail = command.ready || !command.why ? command.what : *command.why;
      kept.push_back({command.name, {}, command.takes, detail});
    }
    auto entries = core_ui::lists::command_entries(kept, folded);
    // A bot command that is not ready inserts nothing; its detail says why.
    for (std::size_t i = 0; i < bots.size(); ++i)
      if (!bots[i]->ready)
        entries[entries.size() - bots.size() + i].insert.clear();
    for (auto& entry : entries)
      out.push_back(from_kit(std::move(entry)));
    return out;
  }
  const BuiltIn* found = nullptr;
  for (const auto& row : built_ins()) {
    if (row.name == word || std::find(row.aliases.begin(), row.aliases.end(), word) != row.aliases.end()) {
      found = &row;
      break;
    }
  }
  if (!found || !found->takes_person || split_word(*rest).second)
    return out;
  for (auto& entry : mention_candidates(zel, space_composer, *rest)) {
    if (!entry.mention || entry.mark == 2)
      continue;
    entry.insert = fmt::format("{} {}", word, entry.insert);
    entry.mention.reset();
    out.push_back(std::move(entry));
  }
  return out;
}

std::vector<ShortlistEntry> emoji(const Zel& zel, bool space_composer, std::string_view query) {
  const zel_model::Domain* domain = composer_domain(zel, space_composer);
  const std::string folded = core_search::fold(query);
  if (!domain || folded.empty())
    return {};
  std::map<std::string, std::string> table;
  for (const auto& e : domain->emoji)
    table[e.name] = fmt::format("{}/api/emoji/{}", zel.server_base, e.file);
  std::vector<ShortlistEntry> out;
  for (const auto& [name, address] : table) {
    if (!folded_prefix(folded, name))
      continue;
    ShortlistEntry entry;
    entry.insert = fmt::format("{}: ", name);
    entry.label = fmt::format(":{}:", name);
    entry.picture = address;
    out.push_back(std::move(entry));
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.label < b.label; });
  return out;
}

}  // namespace

std::vector<ShortlistEntry> mention_candidates(const Zel& zel, bool space_composer, std::string_view query) {
  const zel_model::Domain* domain = composer_domain(zel, space_composer);
  if (!domain)
    return {};
  const std::int64_t me = zel.my_id().value_or(0);
  struct Scored {
    std::uint8_t score;
    const zel_model::Who* who;
  };
  std::vector<Scored> scored;
  for (const auto& who : domain->people) {
    if (who.id == me)
      continue;
    const std::uint8_t score = core_search::match_score(query, who.name);
    if (score != core_search::kNoMatch)
      scored.push_back({score, &who});
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const Scored& a, const Scored& b) { return a.score < b.score; });

  std::vector<core_ui::lists::PersonRef> people;
  people.reserve(scored.size());
  for (const auto& [score, who] : scored)
    people.push_back({who->name, who->id});
  const auto detail_of = [&](std::int64_t id) -> std::optional<std::string> {
    const zel_model::Person* record = zel.find_person(id);
    if (!record)
      return std::nullopt;
    std::string detail;
    for (const std::string* part : {&record->job, &record->email}) {
      if (part->empty())
        continue;
      if (!detail.empty())
        detail += ", ";
      detail += *part;
    }
    return detail;
  };
  const auto presence_of = [&](std::int64_t id) -> std::uint8_t { return is_online(zel, id) ? 1 : 0; };
  std::vector<ShortlistEntry> out;
  for (auto& entry : core_ui::lists::people_entries(people, detail_of, presence_of))
    out.push_back(from_kit(std::move(entry)));
  const std::string folded = core_search::fold(query);
  for (const auto& name : zel.responders) {
    if (!folded_prefix(folded, name))
      continue;
    ShortlistEntry entry;
    entry.insert = fmt::format("{} ", name);
    entry.label = name;
    entry.mark = 0;
    out.push_back(std::move(entry));
  }
  for (const auto& team : domain->teams) {
    if (team.name.find(' ') != std::string::npos || !folded_prefix(folded, team.name))
      continue;
    ShortlistEntry entry;
    entry.insert = fmt::format("{} ", team.name);
    entry.label = team.name;
    entry.detail = tr("tým");
    out.push_back(std::move(entry));
  }
  for (std::string_view word : {"všichni", "tady"}) {
    if (!folded_prefix(folded, word))
      continue;
    ShortlistEntry entry;
    entry.insert = fmt::format("{} ", word);
    entry.label = std::string(word);
    entry.mark = 0;
    out.push_back(std::move(entry));
  }
  return out;
}

std::vector<ShortlistEntry> shortlist(const Zel& zel,
                                      bool space_composer,
                                      std::string_view trigger,
                                      std::string_view query) {
  if (trigger == "!") {
    const std::string folded = core_search::fold(query);
    std::vector<ShortlistEntry> out;
    for (std::string_view word : {"důležité", "oznámení"}) {
      if (!folded_prefix(folded, word))
        continue;
      ShortlistEntry entry;
      entry.insert = fmt::format("{} ", word);
      entry.label = std::string(word);
      entry.detail = tr("everyone in the channel, even those not following the thread");
      out.push_back(std::move(entry));
    }
    return out;
  }
  if (trigger == "/")
    return commands(zel, space_composer, query);
  if (trigger == "@")
    return mention_candidates(zel, space_composer, query);
  return emoji(zel, space_composer, query);
}

}  // namespace zel_app::ui
