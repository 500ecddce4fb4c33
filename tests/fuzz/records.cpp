// The service's reply records: the first byte picks the reader, the rest is the reply body.

#include "tests/fuzz/round_trip.h"
#include "zel/model/replies.h"

namespace {

template <class T>
void reply(zel_model::Reply<T> (*reader)(std::string_view), std::string_view body) {
  if (auto read = reader(body))
    fuzz::written_reads_again(*read);
}

}  // namespace

ZEL_FUZZ_TARGET(records) {
  if (input.empty())
    return;
  const unsigned pick = static_cast<unsigned char>(input.front());
  const std::string_view body = input.substr(1);
  using namespace zel_model;
  switch (pick % 31) {
    case 0:
      return reply(read_me, body);
    case 1:
      return reply(read_settings, body);
    case 2:
      return reply(read_conversation, body);
    case 3:
      return reply(read_chat, body);
    case 4:
      return reply(read_rows, body);
    case 5:
      return reply(read_feed, body);
    case 6:
      return reply(read_places, body);
    case 7:
      return reply(read_file_hits, body);
    case 8:
      return reply(read_people, body);
    case 9:
      return reply(read_hits, body);
    case 10:
      return reply(read_activity, body);
    case 11:
      return reply(read_call_records, body);
    case 12:
      return reply(read_pinned, body);
    case 13:
      return reply(read_card, body);
    case 14:
      return reply(read_agenda, body);
    case 15:
      return reply(read_free_busy, body);
    case 16:
      return reply(read_occurrences, body);
    case 17:
      return reply(read_game, body);
    case 18:
      return reply(read_filed, body);
    case 19:
      return reply(read_devices, body);
    case 20:
      return reply(read_versions, body);
    case 21:
      return reply(read_commands, body);
    case 22:
      return reply(read_members, body);
    case 23:
      return reply(read_team_listings, body);
    case 24:
      return reply(read_team_channels, body);
    case 25:
      return reply(read_deleted_channels, body);
    case 26:
      return reply(read_channel_weeks, body);
    case 27:
      return reply(read_tabs, body);
    case 28:
      return reply(read_channels, body);
    case 29:
      return reply(read_hooks, body);
    default:
      return reply(read_out_hooks, body);
  }
}
