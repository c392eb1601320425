#pragma once
// The device's local wall clock: seconds from 1970-01-01 00:00:00 to the local date and time,
// read as if it were a time in a zone without offset. Tests and scripts can set it; once set it
// advances with the engine's unscaled time, so a virtual run stays deterministic.

#include <cstdint>
#include <optional>
#include <string>

namespace qz::WallClock {

int64_t LocalSeconds();
// Sets the clock to a local wall-clock value from now on.
void Set(int64_t localSeconds);
// Back to the machine's clock.
void UseSystem();
// "YYYY-MM-DDTHH:MM:SS" to local seconds; empty when the text is not such a time.
std::optional<int64_t> Parse(const std::string& text);
std::string Format(int64_t localSeconds);

} // namespace qz::WallClock
