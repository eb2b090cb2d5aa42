#pragma once

#include <QHash>
#include <QString>

// The texts employees read, in eight blocks of 100 ids, English from 101. A
// text is found by its English id plus the language offset.
class StringTable {
public:
    // Loads the table from the program's resources.
    StringTable();

    // The text of an id; empty when the table has no such id.
    QString text(int id) const;

private:
    QHash<int, QString> texts_;
};

// A text of the table as a window shows it: without the CR LF that ends every
// Chinese text, also where texts were put together. A one-line label would
// otherwise hold two lines and, centred, cut off the top of the first.
QString WithoutTableLineBreaks(QString text);
