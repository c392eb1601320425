#pragma once
// What kind of build is running. A build handed to players is a release build; a development
// build (set from the command line or by a test) is one the developers run, and analytics keep
// its typed reports out of the numbers. There is no authoring editor on this platform.

namespace qz::Build {

// False unless SetDevelopment(true) was called.
bool IsDevelopment();
void SetDevelopment(bool development);
// Always false here: the game never runs inside an editor.
inline constexpr bool IsEditor() {
    return false;
}
// Neither a development build nor inside the editor.
inline bool IsRelease() {
    return !IsDevelopment() && !IsEditor();
}

} // namespace qz::Build
