// zel-demo-service: the local stand-in of the service with a seeded
// organisation, for trying the client out. It serves HTTPS with a CA of its
// own on 127.0.0.1, writes its address and CA into the given folder, and
// pushes live events (someone typing, a message arriving, people coming and
// going) every few seconds until it is stopped.
//
//   zel-demo-service --folder DIR [--enrol] [--every SECONDS] [--now UNIX-SECONDS] [--log] [--rooms N M]
//                    [--page N]
//
// --every 0 pushes nothing; --now dates the seeded week (tests take pictures of it);
// --log prints every request's method and target and every frame the client sends on the live socket
// as they arrive; --rooms N M adds N rooms of M
// messages each (for measuring a big account); --page N answers a chat N messages at a time (40).
// --enrol signs the demo user in on this computer (the device key and the
// stored session go where the client looks for them), so that the client
// starts signed in.
//
// Without it the client shows its sign-in window: the demo user signs in with
// the address ema@marvask.example and the password in ZEL_DEMO_PASSWORD, or,
// when that is not set, a new random one that is written to DIR/password
// (readable by this user only). ZEL_DEMO_CODE, when set, is the code the
// second step asks for.

#include <openssl/rand.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/client/device.h"
#include "lib/base/file.h"
#include "tests/service/demo/organisation.h"
#include "tests/service/demo/routes.h"
#include "tests/service/demo/seed.h"
#include "tests/service/identity.h"
#include "tests/service/service.h"
#include "tests/service/sign_in.h"
#include "tests/service/sockets.h"

namespace {

std::string random_hex(std::size_t bytes) {
  std::string raw(bytes, '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes));
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : raw) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

int usage() {
  std::fprintf(stderr,
               "usage: zel-demo-service --folder DIR [--enrol] [--every SECONDS] [--now UNIX-SECONDS] "
               "[--log] [--rooms N M] [--page N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder;
  bool enrol = false;
  bool log = false;
  int page = 40;
  int rooms = 0;
  int per_room = 0;
  int every = 3;
  std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--folder" && i + 1 < argc) {
      folder = argv[++i];
    } else if (arg == "--enrol") {
      enrol = true;
    } else if (arg == "--log") {
      log = true;
    } else if (arg == "--page" && i + 1 < argc) {
      page = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--rooms" && i + 2 < argc) {
      rooms = std::max(0, std::atoi(argv[++i]));
      per_room = std::max(0, std::atoi(argv[++i]));
    } else if (arg == "--every" && i + 1 < argc) {
      every = std::max(0, std::atoi(argv[++i]));
    } else if (arg == "--now" && i + 1 < argc) {
      now = std::atoll(argv[++i]);
    } else {
      return usage();
    }
  }
  if (folder.empty())
    return usage();

  // Stopped by a signal; block them before any thread starts so only sigwait sees them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  std::error_code error;
  std::filesystem::create_directories(folder, error);
  test_service::Service service(test_service::Options{test_service::Tls::Modern, folder / "ca", true});
  const std::int64_t started = now;
  auto organisation = std::make_shared<demo::Organisation>(now, rooms, per_room);
  demo::register_demo_routes(service, organisation, static_cast<std::size_t>(page));

  const auto& people = demo::demo_seed().people;
  const auto& me = *std::find_if(people.begin(), people.end(),
                                 [](const auto& p) { return p.id == demo::Organisation::kMe; });
  std::string password;
  if (const char* given = std::getenv("ZEL_DEMO_PASSWORD"); given && *given) {
    password = given;
  } else {
    password = random_hex(12);
    if (auto written = base::write_file_atomic(folder / "password", password + "\n", 0600); !written) {
      std::fprintf(stderr, "cannot write %s: %s\n", (folder / "password").c_str(), written.error().c_str());
      return 1;
    }
  }
  std::optional<std::string> code;
  if (const char* given = std::getenv("ZEL_DEMO_CODE"); given && *given)
    code = given;
  service.sign_in().add_account(
      {me.email, password, me.name, code, 0, "", std::to_string(me.id), me.email, "en"});

  const std::string device_id = "dev-" + random_hex(16);
  const std::string refresh = random_hex(32);
  const std::string session = service.identity().add_session(device_id, refresh);
  if (enrol) {
    auto device = core_client::device::Device::open(core_client::http::Client::make(),
                                                    service.base() + "/core", service.base(), "zel");
    if (!device) {
      std::fprintf(stderr, "the demo user could not be signed in: %s\n", device.error().c_str());
      return 1;
    }
    const std::string name(demo::demo_seed().name_of(demo::Organisation::kMe));
    if (!(*device)->store->save(service.base(),
                                core_client::Held{device_id, session, refresh, name, started})) {
      std::fprintf(stderr, "the demo user could not be signed in: the session was not stored\n");
      return 1;
    }
  }
  if (auto written = base::write_file_atomic(folder / "base", service.base()); !written) {
    std::fprintf(stderr, "cannot write %s: %s\n", (folder / "base").c_str(), written.error().c_str());
    return 1;
  }
  std::printf("demo service on %s, CA in %s\n", service.base().c_str(), service.ca().ca_file.c_str());
  std::fflush(stdout);

  std::atomic<bool> running{true};
  std::mutex mutex;
  std::condition_variable wake;
  std::thread pusher([&] {
    if (every == 0)
      return;
    const auto chats = organisation->chat_spaces();
    const auto people = organisation->colleagues();
    const auto& lines = demo::demo_seed().lines;
    std::size_t tick = 0;
    std::unique_lock lock(mutex);
    while (!wake.wait_for(lock, std::chrono::seconds(every), [&] { return !running.load(); })) {
      const std::size_t round = tick / 3;
      const std::int64_t space = chats[round % chats.size()];
      const std::int64_t who = people[round % people.size()];
      switch (tick % 3) {
        case 0:
          if (auto frame = organisation->typing(space, who))
            service.sockets().push("/ws", *frame);
          break;
        case 1: {
          const auto at = static_cast<std::int64_t>(std::time(nullptr));
          if (auto frames =
                  organisation->write(who, space, std::nullopt, lines[(round * 7) % lines.size()], at)) {
            for (auto& frame : *frames)
              service.sockets().push("/ws", frame);
          }
          break;
        }
        default:
          service.sockets().push("/ws",
                                 organisation->presence(people[(round + 3) % people.size()], round % 2 == 0));
          break;
      }
      ++tick;
    }
  });

  // The service remembers every request; a long demo would keep them all, so they are let go here.
  std::thread requests([&] {
    std::size_t printed = 0;
    std::size_t printed_frames = 0;
    std::unique_lock lock(mutex);
    while (!wake.wait_for(lock, std::chrono::milliseconds(200), [&] { return !running.load(); })) {
      const auto seen = service.requests();
      for (std::size_t i = printed; log && i < seen.size(); ++i) {
        std::printf("%s %s\n", seen[i].method.c_str(), seen[i].target.c_str());
      }
      // What the client said on the live socket (typing, presence); a frame that carries a token is
      // named by its kind alone.
      const auto frames = log ? service.sockets().frames("/ws") : std::vector<std::string>();
      for (std::size_t i = printed_frames; i < frames.size(); ++i) {
        const bool secret = frames[i].find("\"token\"") != std::string::npos;
        std::printf("WS %s\n", secret ? frames[i].substr(0, frames[i].find(',')).append("}").c_str()
                                      : frames[i].c_str());
      }
      printed_frames = frames.size();
      std::fflush(stdout);
      printed = seen.size();
      if (printed > 5000) {
        service.clear_requests();
        printed = 0;
      }
    }
  });

  int signal = 0;
  sigwait(&stop, &signal);
  {
    std::lock_guard lock(mutex);
    running = false;
  }
  wake.notify_all();
  pusher.join();
  requests.join();
  return 0;
}
