#pragma once

#include "core/StrapValues.h"

#include <QStringView>

#include <optional>

// The tester's reply line, for example
//   W=05.67M=OK, L=30.12M=OK, R=50.45M=OK, 00.75M<W<10.00M, 00.75M<F<99.98M
// 71 characters (more are ignored): three readings, two status texts and the
// tester's own limits, all values in megohms in one form, dd.dd (the 100
// megohm range) or ddd.d (the 1000 megohm range).
struct TesterReading {
    // Read whatever the validity rules find; 0 where a field holds no number.
    StrapValues straps;
    // True for the dd.dd form, and for a line whose literals or decimal points fail the rules.
    bool twoDecimalReadings = true;
    // False: a communication failure.
    bool valid = false;
    // Whether the tester measured the strap ("M=--": no); nullopt when the
    // status text is none of the four, which also fails the line.
    std::optional<bool> wristMeasured;
    std::optional<bool> footMeasured;
};

TesterReading ReadTesterReadingLine(QStringView line);
