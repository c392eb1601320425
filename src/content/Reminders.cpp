/*
 * Builds the list anew on every call, so a caller can reorder or trim its copy without affecting
 * the next caller.
 */
#include "content/Reminders.h"

namespace content {

std::vector<std::string> ReminderTexts() {
    return {
        "The delicious boba is waiting for you! Come join the fun!",
        "One cup of tea a day keeps the doctor away! Drink away!",
        "Boba teas are best to have with friends! Drink up!",
        "Create your own signature boba drink now!",
    };
}

} // namespace content
