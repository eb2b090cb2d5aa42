#pragma once

#include <QGridLayout>
#include <QLabel>

// A label under its design name in a cell of a grid, for windows whose design
// gives their rows and columns rather than places in twips.
inline QLabel* AddGridLabel(QGridLayout* grid, const char* name, int row, int column, const QString& text = QString(),
                            int columnSpan = 1)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    grid->addWidget(label, row, column, 1, columnSpan);
    return label;
}
