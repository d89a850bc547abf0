/*
 * Runs the user data manager's star count; both local totals are dropped.
 */
#include "app/EndingLaunch.h"

#include "persistence/UserDataManager.h"

namespace orbeat {

void EndingLaunch::Prepare() {
    int green = 0;
    int yellow = 0;
    UserDataManager::Ins()->GetAllStarsCount(green, yellow);
}

} // namespace orbeat
