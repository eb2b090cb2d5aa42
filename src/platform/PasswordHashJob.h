#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Clock;
class Timer;

// A password to hash, with the row it came from, so that the hash goes back only
// to a row that still holds the same plain value.
struct PasswordToHash {
    qint32 row = 0;
    QString plain;
    QString stored; // the hashed form, once the job is done
};

// Hashes passwords on worker threads, leaving the user-interface thread free: an
// older file can hold thousands of plain passwords, a minute of hashing.
class PasswordHashJob {
public:
    explicit PasswordHashJob(Clock& clock);
    // Stops the workers after the hash each is on and waits for them.
    ~PasswordHashJob();
    PasswordHashJob(const PasswordHashJob&) = delete;
    PasswordHashJob& operator=(const PasswordHashJob&) = delete;

    // Stops a job under way, then hashes each plain value. When every value is
    // hashed, finished runs on the user-interface thread, from a timer.
    void start(std::vector<PasswordToHash> passwords, int iterations, std::function<void()> finished);
    // A job was started and its hashes are not taken yet.
    bool pending() const;
    // Waits for the workers and hands over every password with its hash; the job
    // is then idle. Empty when nothing was pending.
    std::vector<PasswordToHash> take();
    // Returns when every value is hashed, leaving the job pending, for a caller
    // that must know the next poll finds it done.
    void waitForWorkers();
    // Drops the job under way: the workers stop after the hash each is on.
    void stop();

private:
    struct Work;
    void poll();

    Clock& clock_;
    std::unique_ptr<Timer> timer_;
    std::unique_ptr<Work> work_;
    std::function<void()> finished_;
};
