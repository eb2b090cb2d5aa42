#pragma once

// The three readings of a test and the four limits its straps are judged by, in
// megohms: of the current test, of a reply line as read and of a judged reply.
struct StrapValues {
    float WristResistance = 0;
    float LeftFootResistance = 0;
    float RightFootResistance = 0;
    float WristMinLimit = 0;
    float WristMaxLimit = 0;
    float FootMinLimit = 0;
    float FootMaxLimit = 0;
};
