#include "core/GameHelper.h"

#include "platform/runtime/WallClock.h"

int32_t GameHelper::CurrentTimeInSecond() {
    return int32_t(qz::WallClock::LocalSeconds());
}

int32_t GameHelper::GetDayNow() {
    return CurrentTimeInSecond() / 86400;
}
