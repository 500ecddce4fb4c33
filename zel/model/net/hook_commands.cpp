// The conversations group's handlers of the incoming and outgoing webhooks of a space.
#include "zel/model/net/conversation_handlers.h"

namespace zel_model::net::cmd::conversations {

Outcome Handlers::operator()(c::LoadHooks& k) {
  return hooks(k.space);
}

Outcome Handlers::operator()(c::CreateHook& k) {
  return hook_address(run,
                      transfer::post_json(run.context, run.url("/api/spaces/" + run.id(k.space) + "/hooks"),
                                          object({{"name", k.name}})),
                      k.name, "token", k.space, false);
}

Outcome Handlers::operator()(c::RenameHook& k) {
  auto reply = transfer::post_json(run.context, run.url("/api/hooks/" + run.id(k.hook) + "/name"),
                                   object({{"name", k.name}}));
  if (!reply)
    return failure(reply.error());
  return hooks(k.space);
}

Outcome Handlers::operator()(c::DeleteHook& k) {
  return remove_then_load<std::vector<zel_model::Hook>>(run, run.url("/api/hooks/" + run.id(k.hook)),
                                                        run.url("/api/spaces/" + run.id(k.space) + "/hooks"),
                                                        [&](auto list) {
                                                          return ev::SpaceHooks{std::move(list), k.space};
                                                        });
}

Outcome Handlers::operator()(c::RotateHook& k) {
  return hook_address(
      run, transfer::post_json(run.context, run.url("/api/hooks/" + run.id(k.hook) + "/rotate"), object()),
      k.name, "token", k.space, false);
}

Outcome Handlers::operator()(c::LoadOutHooks& k) {
  return out_hooks(k.space);
}

Outcome Handlers::operator()(c::CreateOutHook& k) {
  return hook_address(
      run,
      transfer::post_json(run.context, run.url("/api/spaces/" + run.id(k.space) + "/outhooks"),
                          object({{"url", k.url}})),
      k.url, "secret", k.space, true);
}

Outcome Handlers::operator()(c::DeleteOutHook& k) {
  return remove_then_load<std::vector<zel_model::OutHook>>(
      run, run.url("/api/outhooks/" + run.id(k.hook)),
      run.url("/api/spaces/" + run.id(k.space) + "/outhooks"), [&](auto list) {
        return ev::SpaceOutHooks{std::move(list), k.space};
      });
}

}  // namespace zel_model::net::cmd::conversations
