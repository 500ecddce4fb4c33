#include "zel/app/tasks/download.h"

#include "zel/model/net/download.h"

namespace zel_app::tasks {

void save_to_downloads(std::string name,
                       std::string bytes,
                       std::filesystem::path folder,
                       ::ui::Context<ui::state::Zel>& cx) {
  auto job =
      cx->background().spawn([name = std::move(name), bytes = std::move(bytes), folder = std::move(folder)] {
        zel_model::net::NetContext context;
        context.downloads = folder;
        return zel_model::net::transfer::save_to_downloads(context, name, bytes);
      });
  cx.spawn([job = std::move(job)](::ui::WeakEntity<ui::state::Zel> weak,
                                  ::ui::AsyncApp app) mutable -> ::ui::Task<void> {
      auto saved = co_await std::move(job);
      if (!saved)
        co_return;
      (void)weak.update(app, [&](ui::state::Zel& zel, ::ui::Context<ui::state::Zel>& cx) {
        zel.finish_download(*saved, cx);
      });
    }).detach();
}

}  // namespace zel_app::tasks
