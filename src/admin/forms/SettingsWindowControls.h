#pragma once

#include <QBoxLayout>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <tuple>
#include <utility>

// A control of a settings window under its design name; the window's layout places it.
// The arguments are the control's own, before its parent.
template <typename Control, typename... Arguments>
Control* NamedControl(QWidget* parent, const char* name, Arguments&&... arguments)
{
    auto* control = new Control(std::forward<Arguments>(arguments)..., parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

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
