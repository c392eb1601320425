/*
 * Settles a permission request at once from an earlier grant or the player setting, storing a
 * grant before `answer` runs so that the callback already sees it.
 */
#include "platform/device/Permissions.h"

#include "platform/runtime/Log.h"

namespace qz {

void Permissions::Request(const std::string& permission, const Answer& answer) {
    asked_.push_back(permission);
    bool granted = HasUserAuthorized(permission) || playerGrants_;
    if (granted) granted_.insert(permission);
    Log::Info("permission {} {}", permission, granted ? "granted" : "refused by the player");
    if (answer) answer(granted);
}

} // namespace qz
