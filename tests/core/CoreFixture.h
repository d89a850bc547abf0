#pragma once

#include "support/HeadlessGame.h"

// A fresh headless game with the game's content registered and a data folder of the test's own.
class CoreTest : public support::HeadlessGame {
protected:
    CoreTest() : HeadlessGame("core") {}
};
