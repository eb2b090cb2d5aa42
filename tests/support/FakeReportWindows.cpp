/*
 * Plays the person at the report windows from three queues, one each for picker, printer dialog
 * and viewer. Each window opened takes the front answer of its queue and acts on the program's
 * report selection or returns the choice. What was shown is recorded first, so a window without an
 * answer is still seen by the test.
 */
#include "support/FakeReportWindows.h"

#include "core/Program.h"
#include "reports/EmployeePicker.h"

#include <gtest/gtest.h>

FakeReportWindows::~FakeReportWindows()
{
    if (!pickerAnswers_.empty() || !printAnswers_.empty() || !viewerActions_.empty())
        ADD_FAILURE() << "report window answers queued but never used: " << pickerAnswers_.size() << " picker, "
                      << printAnswers_.size() << " printer dialog, " << viewerActions_.size() << " viewer";
}

void FakeReportWindows::answerPicker(PickerButton button, const QString& text, int listPosition)
{
    pickerAnswers_.push_back({button, text, listPosition});
}

void FakeReportWindows::showViewer(const ViewerContent& content)
{
    // The macro name is copied now, as the program may change it once the viewer is closed.
    viewers.push_back({content, program_.settings.PrintMacroName});
    if (viewerActions_.empty())
        return;
    // Taken off the queue before it runs, so the action may itself open another viewer or queue
    // more.
    const auto action = viewerActions_.front();
    viewerActions_.pop_front();
    action(content);
}

void FakeReportWindows::GetIndividualName(const PickerPreparation& preparation)
{
    pickers.push_back(preparation);
    // The selection stays as it was when no answer is queued.
    if (pickerAnswers_.empty()) {
        ADD_FAILURE() << "the employee picker opened with no answer queued";
        return;
    }
    const PickerAnswer answer = pickerAnswers_.front();
    pickerAnswers_.pop_front();
    ReportSelection& selection = program_.reportSelection;
    const EmployeeTable& table = program_.employees;
    switch (answer.button) {
    case PickerButton::All: EmployeePickerAll(selection); break;
    case PickerButton::Cancel: EmployeePickerCancel(selection); break;
    case PickerButton::Ok: EmployeePickerOk(selection, table, answer.text, answer.listPosition); break;
    case PickerButton::OkAsOpened: {
        // With first-entry selection and a filled table this is the first employee's name at
        // position 0, otherwise an empty text at position -1.
        const bool first = preparation.selectFirstEntry && table.EmployeeCount > 0;
        EmployeePickerOk(selection, table, first ? table[0].EmployeeFullName : QString(), first ? 0 : -1);
        break;
    }
    }
}

std::optional<PrintChoice> FakeReportWindows::askPrintCopies(PrintOrientation)
{
    ++printDialogs;
    if (printAnswers_.empty()) {
        ADD_FAILURE() << "the printer dialog opened with no answer queued";
        return std::nullopt;
    }
    // A queued nullopt is a valid answer and returns without a test failure, unlike an empty
    // queue.
    const std::optional<PrintChoice> answer = printAnswers_.front();
    printAnswers_.pop_front();
    return answer;
}
