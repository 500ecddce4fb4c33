// The conversations group's handlers of files shared in conversations: sharing, attaching, opening and
// saving.
#include "zel/model/net/conversation_handlers.h"

namespace zel_model::net::cmd::conversations {

Outcome Handlers::operator()(c::ShareFiles& k) {
  std::vector<std::filesystem::path> paths;
  for (const auto& file : k.files)
    paths.push_back(file.path);
  auto posted =
      transfer::post_files_to_space(run.context, run.base, run.who, k.space, k.text, paths, run.state.emit);
  if (!posted)
    return failure(posted.error());
  if (!*posted)
    return {};
  return std::move(**posted);
}

Outcome Handlers::operator()(c::AttachFile& k) {
  auto sent = transfer::send_file(run.context, run.base, "api/threads/" + run.id(k.thread) + "/attach",
                                  run.who, k.file.path, k.file.caption, {0, k.thread}, run.state.emit);
  if (!sent)
    return failure(sent.error());
  return {};
}

Outcome Handlers::operator()(c::OpenFile& k) {
  auto path = transfer::download_to_folder(run.context, run.base, k.file, k.name);
  if (!path)
    return failure(path.error());
  return NetEvent{ev::FileReadyToOpen{path->string()}};
}

Outcome Handlers::operator()(c::SaveFile& k) {
  auto path = transfer::download_to_folder(run.context, run.base, k.file, k.name);
  if (!path)
    return failure(path.error());
  return NetEvent{ev::FileSaved{path->string()}};
}

Outcome Handlers::operator()(c::LoadFiles&) {
  return load<std::vector<zel_model::Filed>>(run, run.url("/api/files"),
                                             [](auto list) { return ev::FilesLoaded{std::move(list)}; });
}

Outcome Handlers::operator()(c::LoadSpaceFiles& k) {
  return load<std::vector<zel_model::Filed>>(
      run, run.url("/api/spaces/" + run.id(k.space) + "/files" + run.who_query()), [&](auto list) {
        return ev::SpaceFiles{std::move(list), k.space};
      });
}

}  // namespace zel_model::net::cmd::conversations
