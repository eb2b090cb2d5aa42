#pragma once

#include "reports/ReportWindows.h"

#include <deque>
#include <functional>
#include <vector>

struct Program;

// The report commands' windows as a script: the test queues what the person
// does in the picker and the printer dialog; every viewer shown is recorded.
// A window opened with nothing queued for it, and answers never used, fail the test.
class FakeReportWindows final : public ReportWindows {
public:
    enum class PickerButton { All, Cancel, Ok, OkAsOpened };

    explicit FakeReportWindows(Program& program) : program_(program) {}
    ~FakeReportWindows() override;

    // OK takes the typed text and list position; OkAsOpened presses OK on what the picker opened with.
    void answerPicker(PickerButton button, const QString& text = QString(), int listPosition = -1);
    void answerPrintDialog(std::optional<PrintChoice> choice) { printAnswers_.push_back(choice); }
    // What the person does while the next viewer is open, before closing it.
    void whileViewerOpen(std::function<void(const ViewerContent&)> action) { viewerActions_.push_back(action); }

    struct ShownViewer {
        ViewerContent content;
        // The print macro named while it was open.
        QString printMacroName;
    };
    std::vector<ShownViewer> viewers;
    std::vector<PickerPreparation> pickers;
    int printDialogs = 0;

    void showViewer(const ViewerContent& content) override;
    void GetIndividualName(const PickerPreparation& preparation) override;
    std::optional<PrintChoice> askPrintCopies(PrintOrientation current) override;

private:
    struct PickerAnswer {
        PickerButton button;
        QString text;
        int listPosition;
    };

    Program& program_;
    std::deque<PickerAnswer> pickerAnswers_;
    std::deque<std::optional<PrintChoice>> printAnswers_;
    std::deque<std::function<void(const ViewerContent&)>> viewerActions_;
};
