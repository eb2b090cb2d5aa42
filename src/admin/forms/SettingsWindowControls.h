#pragma once

#include "forms/FormDesign.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <tuple>
#include <utility>

// The "OK" and "Cancel" buttons side by side at the foot of a settings window, in that order.
inline std::pair<QPushButton*, QPushButton*> AddOkCancelRow(QWidget* window, QBoxLayout* layout,
                                                            const char* okName = "OKBut",
                                                            const char* cancelName = "CancelBut")
{
    auto* row = new QHBoxLayout;
    const std::pair buttons{NamedControl<QPushButton>(window, okName, QStringLiteral("OK")),
                            NamedControl<QPushButton>(window, cancelName, QStringLiteral("Cancel"))};
    row->addWidget(buttons.first);
    row->addWidget(buttons.second);
    layout->addLayout(row);
    return buttons;
}
