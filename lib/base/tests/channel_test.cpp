#include "lib/base/channel.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Channel, DeliversInOrderFromManySendersAndEndsWhenAllAreGone) {
  auto [tx, rx] = base::channel<int>();
  std::vector<std::thread> senders;
  for (int s = 0; s < 4; ++s) {
    senders.emplace_back([tx = tx, s] {
      for (int i = 0; i < 1000; ++i)
        tx.send(s * 1000 + i);
    });
  }
  { auto drop = std::move(tx); }
  std::vector<int> last(4, -1);
  int count = 0;
  while (auto v = rx.recv()) {
    int s = *v / 1000;
    EXPECT_GT(*v, last[s]);
    last[s] = *v;
    ++count;
  }
  for (auto& t : senders)
    t.join();
  EXPECT_EQ(count, 4000);
}

TEST(Channel, SendFailsOnceTheReceiverIsGone) {
  auto [tx, rx] = base::channel<std::string>();
  EXPECT_TRUE(tx.send("one"));
  { auto drop = std::move(rx); }
  EXPECT_FALSE(tx.send("two"));
  EXPECT_FALSE(tx.connected());
}
