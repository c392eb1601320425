#pragma once
// Runtime permissions ("android.permission.CAMERA", ...). A desktop has no permission dialog, so
// the player's answer is a setting of the run: granted unless refused (--refuse-permissions, or
// the scripted step {"permissions": false}). A granted permission stays granted for the run, as
// on a phone; a refused one is asked again next time.

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace qz {

class Permissions {
public:
    using Answer = std::function<void(bool granted)>;

    bool HasUserAuthorized(const std::string& permission) const { return granted_.count(permission) > 0; }
    // Asks the player; `answer` runs with the outcome before Request returns (no dialog here).
    void Request(const std::string& permission, const Answer& answer);

    // How the player answers from now on.
    void SetPlayerGrants(bool grants) { playerGrants_ = grants; }
    bool PlayerGrants() const { return playerGrants_; }
    // Every permission asked for, in order (tests and the dump).
    const std::vector<std::string>& Asked() const { return asked_; }

private:
    bool playerGrants_ = true;
    std::set<std::string> granted_;
    std::vector<std::string> asked_;
};

} // namespace qz
