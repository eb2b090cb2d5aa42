#pragma once

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

// Jobs done on a few threads of their own, their results taken back in the order the
// jobs were given, so that a long file parsed a piece at a time on several cores
// reads as it does on one. The work runs on several threads at once: it must share
// nothing mutable. Jobs are given and results taken by one thread, the owner's.
template <typename Job, typename Result>
class OrderedWorkers {
public:
    OrderedWorkers(int threads, std::function<Result(Job&)> work) : work_(std::move(work))
    {
        threads_.reserve(size_t(std::max(threads, 0)));
        // A system that gives fewer threads, or none, leaves the jobs to the owner,
        // who does those not yet begun as it takes them.
        try {
            for (int i = 0; i < threads; ++i)
                threads_.emplace_back([this] { run(); });
        } catch (const std::system_error&) {}
    }
    // Jobs not yet begun are dropped; those under way are finished first.
    ~OrderedWorkers()
    {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
            queue_.clear();
        }
        jobGiven_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }
    OrderedWorkers(const OrderedWorkers&) = delete;
    OrderedWorkers& operator=(const OrderedWorkers&) = delete;

    void add(Job job)
    {
        Slot& slot = *given_.emplace_back(std::make_unique<Slot>(std::move(job)));
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(&slot);
        }
        jobGiven_.notify_one();
    }
    // The jobs given whose results are not taken yet.
    size_t pending() const { return given_.size(); }
    // Whether the oldest of them is done; there must be one.
    bool oldestDone() const
    {
        const std::lock_guard lock(mutex_);
        return given_.front()->done;
    }
    struct Done {
        Job job; // as the work left it, its room to be used again
        Result result;
    };
    // The oldest job not taken yet and its result; there must be one. Until it is
    // done, the calling thread does the jobs not yet begun itself rather than wait
    // for workers that a busy machine may not run. What the work threw for the job
    // is thrown here.
    Done takeOldest()
    {
        Slot& slot = *given_.front();
        {
            std::unique_lock lock(mutex_);
            while (!slot.done) {
                if (queue_.empty()) {
                    jobDone_.wait(lock);
                    continue;
                }
                Slot* job = queue_.front();
                queue_.pop_front();
                lock.unlock();
                doJob(*job);
                lock.lock();
            }
        }
        if (slot.failure) {
            const std::exception_ptr failure = slot.failure;
            given_.pop_front();
            std::rethrow_exception(failure);
        }
        Done done{std::move(slot.job), std::move(*slot.result)};
        given_.pop_front();
        return done;
    }

private:
    struct Slot {
        explicit Slot(Job j) : job(std::move(j)) {}
        Job job;
        // Set under the lock, once done: the result or what the work threw.
        std::optional<Result> result;
        std::exception_ptr failure;
        bool done = false;
    };

    // A job's work, done without the lock: a job that throws (such as out of memory)
    // ends with its failure, for the owner to throw, and not the program.
    void doJob(Slot& slot)
    {
        std::optional<Result> result;
        std::exception_ptr failure;
        try {
            result.emplace(work_(slot.job));
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex_);
        slot.result = std::move(result);
        slot.failure = failure;
        slot.done = true;
    }

    void run()
    {
        for (;;) {
            Slot* slot = nullptr;
            {
                std::unique_lock lock(mutex_);
                jobGiven_.wait(lock, [&] { return closing_ || !queue_.empty(); });
                if (queue_.empty())
                    return;
                slot = queue_.front();
                queue_.pop_front();
            }
            doJob(*slot);
            jobDone_.notify_one();
        }
    }

    const std::function<Result(Job&)> work_;
    std::deque<std::unique_ptr<Slot>> given_; // the owner's alone: workers reach a slot through the queue
    mutable std::mutex mutex_;
    std::condition_variable jobGiven_;
    std::condition_variable jobDone_;
    std::deque<Slot*> queue_; // given, not yet begun
    bool closing_ = false;
    std::vector<std::thread> threads_;
};
