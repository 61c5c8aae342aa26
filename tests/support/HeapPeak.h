#pragma once
// The heap's growth while something runs, for the tests that bound the memory an
// input may cost (a hostile answer, an oversized request body, an endless line):
// HeapPeak samples the bytes the allocator has handed out every millisecond on a
// thread of its own, from its making until growth() is asked (memory blown up by
// an input stays up far longer than that). Under AddressSanitizer its own
// allocator's figure is read.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator statistics (its header is not installed with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

// Bytes the allocator has handed out and not yet taken back.
inline size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

// The most the heap grew over its level at the start while this lives, read
// every millisecond on a thread of its own (memory blown up by an answer stays
// up far longer than that).
class HeapPeak {
public:
    HeapPeak() : start_(heapInUse()), peak_(start_), thread_([this] { watch(); }) {}
    ~HeapPeak() { stop(); }
    size_t growth() {
        stop();
        return peak_ > start_ ? peak_ - start_ : 0;
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!done_) {
            peak_ = std::max(peak_, heapInUse());
            wake_.wait_for(lock, std::chrono::milliseconds(1));
        }
        peak_ = std::max(peak_, heapInUse());
    }
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    const size_t start_;
    size_t peak_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

