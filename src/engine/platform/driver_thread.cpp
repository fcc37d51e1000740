#include "engine/platform/driver_thread.h"

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace gm::DriverThread {
namespace {

struct Worker {
    std::mutex mutex;
    std::condition_variable asked;
    std::condition_variable done;
    std::deque<Job> jobs;
    /// Counts the jobs asked for and those that have run, so that a wait knows when its own have.
    uint64_t posted = 0;
    uint64_t ran = 0;
    std::exception_ptr failure;
    bool stopping = false;
    std::thread thread;

    void Loop() {
        std::unique_lock lock(mutex);
        while (true) {
            asked.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return;
            Job job = std::move(jobs.front());
            jobs.pop_front();
            lock.unlock();
            std::exception_ptr thrown;
            try {
                job();
            } catch (...) {
                thrown = std::current_exception();
            }
            job = nullptr;
            lock.lock();
            if (thrown && !failure) failure = thrown;
            ++ran;
            done.notify_all();
        }
    }

    /// The queue's number of the job, once it is queued; none once the thread has stopped.
    uint64_t Queue(Job job) {
        const std::lock_guard lock(mutex);
        if (stopping) return 0;
        if (!thread.joinable()) Start();
        jobs.push_back(std::move(job));
        asked.notify_one();
        return ++posted;
    }

    void WaitFor(uint64_t number) {
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return ran >= number; });
        if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    }

    /// The thread stops as the program ends, after the jobs of objects that ended before it, and before the
    /// driver's own libraries end.
    void Start() {
        thread = std::thread(&Worker::Loop, this);
        std::atexit([] { worker.Stop(); });
    }

    void Stop() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
            asked.notify_one();
        }
        thread.join();
    }

    static Worker& worker;
};

/// Never destroyed: objects that end with the program still ask it to let go of their textures.
Worker& Worker::worker = *new Worker;

}  // namespace

void Post(Job job) {
    Worker::worker.Queue(std::move(job));
}

void Run(const Job& job) {
    if (IsCurrent()) return job();
    std::exception_ptr thrown;
    const uint64_t number = Worker::worker.Queue([&job, &thrown] {
        try {
            job();
        } catch (...) {
            thrown = std::current_exception();
        }
    });
    if (number == 0) return;
    Worker::worker.WaitFor(number);
    if (thrown) std::rethrow_exception(thrown);
}

void Wait() {
    uint64_t number = 0;
    {
        const std::lock_guard lock(Worker::worker.mutex);
        number = Worker::worker.posted;
    }
    Worker::worker.WaitFor(number);
}

bool IsCurrent() {
    return std::this_thread::get_id() == Worker::worker.thread.get_id();
}

}  // namespace gm::DriverThread
