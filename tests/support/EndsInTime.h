#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

// Whether `work` ended within `limit`. It runs on a thread of its own, so a call that waits for ever
// fails the test instead of hanging it; such a thread is left behind for the process's end.
inline bool EndsInTime(std::function<void()> work, std::chrono::milliseconds limit)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([work = std::move(work), done] {
        work();
        done->set_value();
    }).detach();
    return ended.wait_for(limit) == std::future_status::ready;
}
