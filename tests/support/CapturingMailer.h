#pragma once

#include "platform/Mailer.h"

#include <vector>

// Sends nothing: keeps every message the program handed over, for the test to read.
class CapturingMailer final : public Mailer {
public:
    // The test's side: every send from now on is refused with this reason (empty: accepted).
    void refuseWith(QString reason) { refusal_ = std::move(reason); }
    const std::vector<MailMessage>& sent() const { return sent_; }
    void clear() { sent_.clear(); }

    // The program's side: a refused message is not kept.
    bool send(const MailMessage& message) override
    {
        if (!refusal_.isEmpty())
            return false;
        sent_.push_back(message);
        return true;
    }
    QString errorText() const override { return refusal_; }

private:
    QString refusal_;
    std::vector<MailMessage> sent_;
};
