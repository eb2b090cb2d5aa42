#pragma once

#include "reports/ReportWindows.h"

class QWidget;
struct Program;

// The report commands' windows on the screen, over the main window.
class WidgetReportWindows final : public ReportWindows {
public:
    WidgetReportWindows(Program& program, QWidget* parent);

    void showViewer(const ViewerContent& content) override;
    void GetIndividualName(const PickerPreparation& preparation) override;
    std::optional<PrintChoice> askPrintCopies(PrintOrientation current) override;

private:
    Program& program_;
    QWidget* parent_;
};
