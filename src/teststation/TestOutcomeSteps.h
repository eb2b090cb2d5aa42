#pragma once

#include <QString>

#include <optional>

struct Program;
struct Settings;
struct TestOutcome;

// What the test window makes of a judged reply: the instruction shown, the
// note that every reading lies inside its limits, and what follows (the stay
// after a good reading, or a retest).

// Colours as the window design writes them, &H00BBGGRR&.
namespace InstructionColor {
inline constexpr quint32 Waiting = 0x000080FF; // orange, before the reply
inline constexpr quint32 Pass = 0x0000FF00;
inline constexpr quint32 Failure = 0x000000FF;
} // namespace InstructionColor

// The instruction title and text, their background, the text's font size in
// points, and whether nine alarm beeps go with them.
struct TestInstruction {
    QString title;
    QString text;
    quint32 color = InstructionColor::Failure;
    int fontSize = 12;
    bool alarm = true;

    bool operator==(const TestInstruction&) const = default;
};

// A failure instruction: red, with the alarm, in 12 points unless the text
// runs to 100 characters or more (10 points).
TestInstruction FailureInstruction(const QString& text, const QString& title);

// The instruction of a judged reply in the employee's language: the pass in
// green, one failure by its own texts, several failures as one text with a
// part per failed strap, a communication failure as such.
TestInstruction OutcomeInstruction(const Program& program, const TestOutcome& outcome);

// "Foot Straps are good also." or, for an employee who wears foot straps only,
// "Wrist Strap is good also.", when the note is shown (ShowNonRequiredStrapResults)
// and every reading, used or not, lies inside its limits (high limits excluded).
std::optional<QString> AllGoodNote(const Settings& settings, const TestOutcome& outcome);

// What follows the outcome. A pass prints the pass tag first; then, with
// NoMonitorFlag 0, the result stays in view for GoodReadingSeconds and the window
// closes; with NoMonitorFlag -1 (and after every failure) a retest is prepared
// and the window closes after SecondsToRetest without a new reply; with any
// other NoMonitorFlag the close timer runs on as the reception last set it.
struct TestFollowUp {
    enum class Step { GoodReadingStay, CloseTimerAsSet, Retest };

    Step step = Step::Retest;
    bool printPassTag = false;
    // The close timer's new interval (not for CloseTimerAsSet).
    int closeMilliseconds = 0;

    bool operator==(const TestFollowUp&) const = default;
};

TestFollowUp FollowUpOf(const Settings& settings, const TestOutcome& outcome);
