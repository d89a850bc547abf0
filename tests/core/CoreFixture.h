#pragma once

#include "content/Content.h"

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

// A fresh headless engine with the game's content registered.
class CoreTest : public ::testing::Test {
protected:
    CoreTest() { orbeat::Content::RegisterAll(); }
    engine::HeadlessBackend backend;
    engine::Engine engine{backend};

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
};
