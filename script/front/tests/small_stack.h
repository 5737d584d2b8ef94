#pragma once
// Runs code on a thread with a small stack, to show that a recursive walker stays
// within what an embedding host may give it.

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

namespace tavlo_script::test {

// Runs fn on a thread with a 1 MiB stack, as small as an embedding host may give.
inline void on_small_stack(const std::function<void()>& fn) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1 << 20), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&fn)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

}  // namespace tavlo_script::test
