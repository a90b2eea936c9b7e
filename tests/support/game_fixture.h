#pragma once
// The real game headless: real scene and assets, a store in memory, a scripted ad service.
#include <gtest/gtest.h>

#include <memory>

#include "headless/driver.h"
#include "support/fake_ads.h"

namespace pd::testing {

struct GameTest : ::testing::Test {
    std::shared_ptr<FakeAdService> ads = std::make_shared<FakeAdService>();
    std::unique_ptr<GameDriver> game;

    void SetUp() override { boot({}); }
    // Starts the app; each restart of it gets the same fake ad service.
    void boot(DriverOptions options) {
        options.ads = [this] { return ads; };
        game = std::make_unique<GameDriver>(std::move(options));
    }
    Prefs& prefs() { return game->prefs(); }
    GameObject* find(const std::string& name) { return game->find(name); }
    GameObject& need(const std::string& name) {
        GameObject* o = game->findAny(name);
        if (!o) throw std::runtime_error("no object named " + name);
        return *o;
    }
};

}  // namespace pd::testing
