#pragma once
// Random version-4 GUIDs in their 36-character text form: lowercase hexadecimal digits in groups
// of 8-4-4-4-12 joined by hyphens.

#include <string>

namespace qz {

std::string NewGuid();

} // namespace qz
