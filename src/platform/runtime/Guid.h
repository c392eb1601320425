#pragma once
// Random version-4 GUIDs in their 36-character text form: lowercase hexadecimal digits in groups
// of 8-4-4-4-12 joined by hyphens.

#include <cstdint>
#include <string>

namespace qz {

std::string NewGuid();
// Restarts the GUIDs from `seed`, so that two runs seeded alike make the same ids (replays and
// their dumps match). Unseeded, they come from the system's random device.
void SeedGuids(uint64_t seed);

} // namespace qz
