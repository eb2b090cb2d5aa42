#pragma once

#include <QString>

// One running copy of the program per main window title, titles compared
// without regard to case. A claim lasts while its object lives.
class SingleInstance {
public:
    virtual ~SingleInstance() = default;

    // True when no other running copy holds this title; the title is then this copy's.
    virtual bool claim(const QString& windowTitle) = 0;
};
