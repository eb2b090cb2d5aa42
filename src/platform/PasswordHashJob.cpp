#include "platform/PasswordHashJob.h"

#include "platform/Clock.h"
#include "platform/PasswordHash.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Often enough that the file is written soon after the last hash, seldom enough to cost nothing.
constexpr int PollMilliseconds = 250;
constexpr int WorkerNiceness = 10;

} // namespace

struct PasswordHashJob::Work {
    std::vector<PasswordToHash> passwords;
    int iterations = 0;
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::atomic<bool> stopping{false};
    std::vector<std::thread> workers;

    void hashSome()
    {
        for (size_t i = next++; i < passwords.size() && !stopping; i = next++) {
            PasswordToHash& p = passwords[i];
            p.stored = StoredPasswordForm(p.plain, iterations);
            ++done;
        }
    }
    bool finished() const { return done == passwords.size(); }
    void join()
    {
        for (std::thread& worker : workers)
            worker.join();
        workers.clear();
    }
};

PasswordHashJob::PasswordHashJob(Clock& clock) : clock_(clock) {}

PasswordHashJob::~PasswordHashJob()
{
    stop();
}

void PasswordHashJob::start(std::vector<PasswordToHash> passwords, int iterations, std::function<void()> finished)
{
    stop();
    if (passwords.empty())
        return;
    work_ = std::make_unique<Work>();
    work_->passwords = std::move(passwords);
    work_->iterations = iterations;
    // One core is left to the windows and the test point.
    const size_t cores = std::max(std::thread::hardware_concurrency(), 2u);
    const size_t workers = std::min(cores - 1, work_->passwords.size());
    for (size_t i = 0; i < workers; ++i)
        work_->workers.emplace_back([work = work_.get()] {
            // Below the windows and the test point, which must not wait for a core.
            ::setpriority(PRIO_PROCESS, ::gettid(), WorkerNiceness);
            work->hashSome();
        });
    finished_ = std::move(finished);
    if (!timer_) {
        timer_ = clock_.createTimer();
        timer_->setTimeoutHandler([this] { poll(); });
    }
    timer_->restart(PollMilliseconds);
}

bool PasswordHashJob::pending() const
{
    return work_ != nullptr;
}

std::vector<PasswordToHash> PasswordHashJob::take()
{
    if (!work_)
        return {};
    if (timer_)
        timer_->stop();
    work_->join();
    std::vector<PasswordToHash> passwords = std::move(work_->passwords);
    work_.reset();
    finished_ = nullptr;
    return passwords;
}

void PasswordHashJob::waitForWorkers()
{
    if (work_)
        work_->join();
}

void PasswordHashJob::stop()
{
    if (!work_)
        return;
    if (timer_)
        timer_->stop();
    work_->stopping = true;
    work_->join();
    work_.reset();
    finished_ = nullptr;
}

// The handler may decline for now (it leaves the job pending, and the timer asks
// again) or take the hashes, which ends the job and its handler: hence the copy.
void PasswordHashJob::poll()
{
    if (!work_ || !work_->finished())
        return;
    const std::function<void()> finished = finished_;
    if (finished)
        finished();
}
