/*
 * Keeps one process-wide development flag, off until SetDevelopment turns it on.
 */
#include "platform/runtime/BuildKind.h"

namespace qz::Build {
namespace {
bool g_development = false;
}

bool IsDevelopment() {
    return g_development;
}
void SetDevelopment(bool development) {
    g_development = development;
}

} // namespace qz::Build
