#include "engine/platform/driver_thread.h"

#include <SDL2/SDL_thread.h>

#include <atomic>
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
    /// Read by any thread that asks whether it is this one.
    std::atomic<std::thread::id> id;

    void Loop() {
        std::unique_lock lock(mutex);
        while (true) {
            asked.wait(lock, [this] { return stopping || !jobs.empty(); });
            // SDL keeps data for each thread that calls it, which it gives back by itself only for its own.
            if (stopping) return SDL_TLSCleanup();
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
        Settle(number);
        RethrowFailure();
    }

    void Settle(uint64_t number) {
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return stopping || ran >= number; });
    }

    uint64_t Posted() {
        const std::lock_guard lock(mutex);
        return posted;
    }

    void RethrowFailure() {
        const std::lock_guard lock(mutex);
        if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    }

    /// As the program ends the thread stops, since the driver's libraries may be ending too.
    void Start() {
        thread = std::thread(&Worker::Loop, this);
        id = thread.get_id();
        std::atexit([] { worker.Stop(); });
    }

    /// Lets the job that runs finish and drops the rest.
    void Stop() {
        std::deque<Job> dropped;
        {
            const std::lock_guard lock(mutex);
            stopping = true;
            dropped.swap(jobs);
            asked.notify_one();
            done.notify_all();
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
    Worker::worker.WaitFor(Worker::worker.Posted());
}

void Settle() {
    Worker::worker.Settle(Worker::worker.Posted());
}

void RethrowFailure() {
    Worker::worker.RethrowFailure();
}

bool IsCurrent() {
    return std::this_thread::get_id() == Worker::worker.id.load();
}

}  // namespace gm::DriverThread
