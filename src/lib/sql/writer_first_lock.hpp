// A readers-writer lock in which a waiting writer goes before the readers that come after it, so
// that a steady stream of readers cannot keep a writer out. Meets the SharedMutex requirements
// (std::shared_lock, std::unique_lock). Not recursive. Any thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace meruva {

class LacatScriitorIntai {
  public:
    void lock() {
        std::unique_lock l(m_);
        ++scriitori_in_asteptare_;
        schimbare_.wait(l, [&] { return !scrie_ && cititori_ == 0; });
        --scriitori_in_asteptare_;
        scrie_ = true;
    }
    void unlock() {
        {
            std::lock_guard l(m_);
            scrie_ = false;
        }
        schimbare_.notify_all();
    }
    void lock_shared() {
        std::unique_lock l(m_);
        schimbare_.wait(l, [&] { return !scrie_ && scriitori_in_asteptare_ == 0; });
        ++cititori_;
    }
    void unlock_shared() {
        bool ultimul;
        {
            std::lock_guard l(m_);
            ultimul = --cititori_ == 0;
        }
        if (ultimul) schimbare_.notify_all();
    }

  private:
    std::mutex m_;
    std::condition_variable schimbare_;
    std::size_t cititori_ = 0;
    std::size_t scriitori_in_asteptare_ = 0;
    bool scrie_ = false;
};

}  // namespace meruva
