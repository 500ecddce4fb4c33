#include "zel/app/ui/shortlist.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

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
    for (const auto& row : built_ins()) {
      const bool by_name = folded_prefix(folded, row.name);
      std::optional<std::string_view> alias;
      if (!by_name) {
        for (auto a : row.aliases) {
          if (folded_prefix(folded, a)) {
            alias = a;
            break;
          }
        }
        if (!alias)
          continue;
      }
      ShortlistEntry entry;
      entry.insert = fmt::format("{} ", row.name);
      entry.label = std::string(row.name);
      entry.hint = std::string(row.hint);
      entry.detail = alias ? fmt::format("{}: {}", *alias, row.what) : std::string(row.what);
      out.push_back(std::move(entry));
    }
    for (const auto& command : zel.bot_commands) {
      if (!folded_prefix(folded, command.name))
        continue;
      ShortlistEntry entry;
      entry.insert = command.ready ? fmt::format("{} ", command.name) : std::string();
      entry.label = command.name;
      entry.hint = command.takes;
      entry.detail = command.ready ? command.what : command.why.value_or(command.what);
      out.push_back(std::move(entry));
    }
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

  std::vector<ShortlistEntry> out;
  for (const auto& [score, who] : scored) {
    ShortlistEntry entry;
    entry.insert = fmt::format("{} ", who->name);
    entry.label = who->name;
    if (const zel_model::Person* record = zel.find_person(who->id)) {
      std::string detail;
      for (const std::string* part : {&record->job, &record->email}) {
        if (part->empty())
          continue;
        if (!detail.empty())
          detail += ", ";
        detail += *part;
      }
      entry.detail = std::move(detail);
    }
    std::string_view name = who->name;
    while (name.starts_with('@'))
      name.remove_prefix(1);
    entry.mention = std::pair{std::to_string(who->id), std::string(name)};
    entry.mark = is_online(zel, who->id) ? 1 : 0;
    out.push_back(std::move(entry));
  }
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
