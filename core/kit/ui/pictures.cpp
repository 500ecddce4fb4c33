#include "core/kit/ui/pictures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "core/kit/ui/face.h"
#include "core/kit/ui/runtime.h"
#include "lib/base/check.h"
#include "lib/ui/window.h"

namespace core_ui::face {
namespace {

// The cache is the UI thread's alone; a nested use is a fault of the caller.
class Borrow {
 public:
  explicit Borrow(bool& flag) : flag_(flag) {
    BASE_CHECK(!flag_) << "the picture cache is already in use";
    flag_ = true;
  }
  ~Borrow() { flag_ = false; }
  Borrow(const Borrow&) = delete;
  Borrow& operator=(const Borrow&) = delete;

 private:
  bool& flag_;
};

FaceCache* installed(ui::App& app) {
  return app.has_global<FaceCache>() ? &app.global_mut<FaceCache>() : nullptr;
}

std::uint32_t device_pixels(float size) {
  const double twice = std::ceil(static_cast<double>(size) * 2);
  if (!(twice > 0))
    return 0;
  return twice >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())
             ? std::numeric_limits<std::uint32_t>::max()
             : static_cast<std::uint32_t>(twice);
}

// Icon tiles by the icon's bytes and the side in device pixels.
using TileKey = std::pair<std::string, std::uint32_t>;
using TileProbe = std::pair<std::string_view, std::uint32_t>;
struct TileLess {
  using is_transparent = void;
  static TileProbe probe(const TileKey& k) { return {k.first, k.second}; }
  static TileProbe probe(const TileProbe& k) { return k; }
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return probe(a) < probe(b);
  }
};

}  // namespace

void FaceCache::install(ui::App& app, SizeClass size_class, Fetcher fetcher) {
  FaceCache cache;
  cache.size_class_ = std::move(size_class);
  cache.fetcher_ = std::move(fetcher);
  app.set_global(std::move(cache));
}

std::uint32_t FaceCache::size_class_of(float size) const {
  return size_class_ ? size_class_(device_pixels(size)) : 0;
}

std::shared_ptr<const ui::Image> FaceCache::get_or_fetch(std::string_view key, float size, ui::App& app) {
  FaceCache* cache = installed(app);
  if (!cache || !cache->size_class_ || !cache->fetcher_)
    return nullptr;
  Borrow borrow(cache->borrowed_);
  const std::uint32_t size_class = cache->size_class_of(size);
  auto found = cache->entries_.find(std::pair{std::string(key), size_class});
  if (found != cache->entries_.end()) {
    if (const auto* ready = std::get_if<Ready>(&found->second))
      return ready->picture;
    return nullptr;
  }
  const std::uint64_t generation = ++cache->generation_;
  cache->entries_.emplace(std::pair{std::string(key), size_class}, Pending{generation});
  auto fetch = runtime::Runtime::of(app).spawn([fetcher = cache->fetcher_, key = std::string(key),
                                                size_class]() -> std::shared_ptr<const ui::Image> {
    auto bytes = fetcher(key, size_class);
    if (!bytes)
      return nullptr;
    auto decoded = ui::Image::decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    return decoded ? std::shared_ptr<const ui::Image>(std::move(*decoded)) : nullptr;
  });
  app.spawn([fetch = std::move(fetch), key = std::string(key), size_class,
             generation](ui::AsyncApp cx) mutable -> ui::Task<void> {
       auto picture = co_await std::move(fetch);
       ui::App* app = cx.app();
       FaceCache* cache = app ? installed(*app) : nullptr;
       if (!cache)
         co_return;
       Entry outcome = Failed{};
       if (picture && *picture)
         outcome = Ready{std::move(*picture)};
       cache->complete(key, size_class, generation, std::move(outcome), *app);
     })
      .detach();
  return nullptr;
}

void FaceCache::complete(const std::string& key,
                         std::uint32_t size_class,
                         std::uint64_t generation,
                         Entry outcome,
                         ui::App& app) {
  {
    Borrow borrow(borrowed_);
    auto found = entries_.find(std::pair{key, size_class});
    // A fetch of a forgotten entry (maybe fetched again since) comes too late.
    const auto* pending = found == entries_.end() ? nullptr : std::get_if<Pending>(&found->second);
    if (!pending || pending->generation != generation)
      return;
    found->second = std::move(outcome);
  }
  app.refresh_windows();
}

void FaceCache::forget(std::string_view key, ui::App& app) {
  if (FaceCache* cache = installed(app)) {
    Borrow borrow(cache->borrowed_);
    std::erase_if(cache->entries_, [&](const auto& entry) { return entry.first.first == key; });
  }
  app.refresh_windows();
}

const FaceCache::Entry* FaceCache::entry(const ui::App& app, std::string_view key, std::uint32_t size_class) {
  if (!app.has_global<FaceCache>())
    return nullptr;
  const auto& entries = app.global<FaceCache>().entries_;
  auto found = entries.find(std::pair{std::string(key), size_class});
  return found == entries.end() ? nullptr : &found->second;
}

ui::AnyElement face_or_initials(const std::optional<std::string>& key,
                                std::string_view name,
                                float side,
                                ui::App& app) {
  if (key) {
    if (auto picture = FaceCache::get_or_fetch(*key, side, app))
      return ui::AnyElement(ui::img(std::move(picture)).size(ui::px(side)).flex_none().cover());
  }
  return initials_avatar(name, side);
}

ui::AnyElement face(std::optional<std::string> key, std::string name, float side) {
  class Face final : public ui::Element {
   public:
    Face(std::optional<std::string> key, std::string name, float side)
        : key_(std::move(key)), name_(std::move(name)), side_(side) {}
    ui::LayoutId request_layout(ui::Window& window, ui::App& app) override {
      child_ = face_or_initials(key_, name_, side_, app);
      return child_.request_layout(window, app);
    }
    void prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override {
      child_.prepaint(bounds.origin - window.layout_bounds(child_.layout_id()).origin, window, app);
    }
    void paint(const ui::Bounds&, ui::Window& window, ui::App& app) override { child_.paint(window, app); }

   private:
    std::optional<std::string> key_;
    std::string name_;
    float side_;
    ui::AnyElement child_;
  };
  return Face(std::move(key), std::move(name), side);
}

std::shared_ptr<const ui::Image> display_picture(const ui::Image& decoded) {
  constexpr double kLargest = 960;
  const int width = decoded.width();
  const int height = decoded.height();
  if (width <= 0 || height <= 0) {
    const std::uint8_t clear[4] = {0, 0, 0, 0};
    return ui::Image::from_rgba(1, 1, clear);
  }
  if (width <= kLargest && height <= kLargest) {
    const auto rgba = decoded.to_rgba();
    return ui::Image::from_rgba(width, height, rgba);
  }
  const double scale = std::min(kLargest / width, kLargest / height);
  const int to_width = std::max(1, static_cast<int>(std::lround(width * scale)));
  const int to_height = std::max(1, static_cast<int>(std::lround(height * scale)));
  return decoded.resized(to_width, to_height, ui::ResizeFilter::Triangle);
}

std::shared_ptr<const ui::Image> app_icon_image(std::span<const std::uint8_t> icon, float side, float scale) {
  const auto pixels = static_cast<std::uint32_t>(std::max(1L, std::lround(side * scale)));
  // Keyed by the bytes themselves rather than where they lie, so that bytes
  // freed and replaced by other bytes at the same place never get an old tile.
  static std::mutex lock;
  static auto* tiles = new std::map<TileKey, std::shared_ptr<const ui::Image>, TileLess>;
  const TileProbe key{std::string_view(reinterpret_cast<const char*>(icon.data()), icon.size()), pixels};
  {
    std::lock_guard hold(lock);
    if (auto found = tiles->find(key); found != tiles->end())
      return found->second;
  }
  auto decoded = ui::Image::decode(icon);
  BASE_CHECK(decoded.has_value()) << "the app's icon decodes";
  // The resampling works on premultiplied pixels, so clear edges take no colour from their neighbours.
  std::shared_ptr<const ui::Image> tile =
      (*decoded)->resized(static_cast<int>(pixels), static_cast<int>(pixels), ui::ResizeFilter::Lanczos3);
  std::lock_guard hold(lock);
  return tiles->try_emplace(TileKey{key.first, pixels}, std::move(tile)).first->second;
}

ui::AnyElement app_icon_tile(std::span<const std::uint8_t> icon, float side, float scale) {
  return ui::AnyElement(ui::img(app_icon_image(icon, side, scale)).size(ui::px(side)).flex_none());
}

}  // namespace core_ui::face
