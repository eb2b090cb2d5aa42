#pragma once

#include <QWidget>

class QLabel;

// The notice shown, modeless, while start-up probes the default printer.
class PrinterCheckForm final : public QWidget {
    Q_OBJECT

public:
    explicit PrinterCheckForm(QWidget* parent = nullptr);

    QLabel* Label1;
};
