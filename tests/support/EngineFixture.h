/*
 * Steps a headless engine by whole frames for tests.
 */
#pragma once

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

// A fresh headless engine per test.
class EngineTest : public ::testing::Test {
protected:
    engine::HeadlessBackend backend;
    // Declared after backend, so it is built later and destroyed first.
    engine::Engine engine{backend};

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame();
    }
};
