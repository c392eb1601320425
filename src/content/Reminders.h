#pragma once
// The texts of the reminder notifications, in their order: the day schedule uses the first two
// (noon, evening), the quit reminder any of the four.

#include <string>
#include <vector>

namespace content {

// A fresh list each call.
std::vector<std::string> ReminderTexts();

} // namespace content
