#pragma once

// Message catalogues, the language in force and the look-up of translated texts.
//
// Every user-facing text is written in the code in its source language (Czech
// for nearly all texts) and that text is its message id. Show a text through
// `tr`: the translation when the catalogue in force has one, else the id.
// Texts with values use named placeholders ("{e}", "{version}", "{}" for the
// positional ones named "0", "1", ...):
//
//   core_i18n::tr("nečitelná odpověď: {e}", {{"e", reason}})
//
// All operations may be called from any thread.

#include <expected>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace core_i18n {

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// One language's messages: message id to a translation held in `texts`. A loaded catalogue is
// kept for the process's life, so the translations it hands out never end.
struct Catalog {
  std::unordered_map<std::string, std::string_view, TextHash, std::equal_to<>> messages;
  std::vector<std::unique_ptr<const std::string>> texts;
};

// A language and the PO text of its catalogue.
using CatalogSource = std::pair<std::string, std::string>;

// Reads a PO text; the error is "PO parse error: {}" or "the catalog does not read".
std::expected<Catalog, std::string> parse_catalog(std::string_view text);

// Merges one catalogue into the store under the normalised language; a later
// catalogue of the same language overrides an earlier one message by message.
std::expected<void, std::string> load_catalog(std::string_view language, std::string_view text);

// Loads each pair in order; a pair that fails is logged and skipped.
void load_catalogs(std::span<const CatalogSource> catalogs);

// An absent code, or one empty after normalisation, clears the choice.
void set_language(std::optional<std::string_view> code);
void set_fallback_language(std::string_view code);

// The language whose catalogue is in force: the chosen one (else the system's)
// when it has a catalogue, else the fallback when it has one.
std::optional<std::string_view> language();
std::optional<std::string_view> fallback_language();
// The user's first preferred UI language, captured once when the store is made.
std::optional<std::string_view> system_language();

// "cs-CZ" gives "cs", "en_US.UTF-8" gives "en".
std::string normalize_language(std::string_view code);
// An immortal copy of the code; equal codes give the same copy.
std::string_view intern_language(std::string_view code);

// The translation of a message id in the catalogue in force, if any.
std::optional<std::string_view> translate(std::string_view id);

struct Arg {
  std::string_view name;
  std::string value;
};

// Puts argument values into the named placeholders of a template; leaves
// whatever it cannot fill unchanged. Never fails.
std::string fill_placeholders(std::string_view text, std::span<const Arg> args);

// What the UI shows for a message id: its translation, else the id itself.
std::string_view tr(std::string_view id);
// The same for a text with values: the translation (or the id) with its placeholders filled.
std::string tr(std::string_view id, std::initializer_list<Arg> args);

// The catalogues the program carries: the kit's words (Czech id to English)
// and the app's membership and status notices (English id to English).
std::vector<CatalogSource> kit_catalogs();
std::vector<CatalogSource> app_catalogs();

// The kit's start-up: the kit's catalogues whose language is the fallback or
// one of the app's, then the app's, then the fallback and the user's setting.
void start(std::span<const CatalogSource> app,
           std::string_view fallback,
           std::optional<std::string_view> setting);

}  // namespace core_i18n
