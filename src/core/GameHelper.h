#pragma once
// Clock values of the device's local wall clock.

#include <cstdint>

class GameHelper {
public:
    // Whole seconds from 1970-01-01 00:00:00 to the local date and time, as a wall-clock value.
    static int32_t CurrentTimeInSecond();
    // The day number: CurrentTimeInSecond / 86400, truncated; changes at local midnight.
    static int32_t GetDayNow();
    // Adds one to a stored counter when the sum fits; a counter already at its largest keeps its
    // value, with a warning naming it. True when it grew.
    static bool CountOneMore(int32_t& counter, const char* name);
};
