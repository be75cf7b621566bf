/*
 * Leaves a line of text for the spawner's calls in one list, in the order they came, with the
 * argument where it is a number. setLevelSettings is the exception: it adds no line and keeps a
 * copy of the latest settings, which levelSettings() hands out.
 */
#pragma once
// Stands in for the mechanics' EnemyManager: spawns nothing and keeps what it was asked.

#include "arena/parts/EnemySpawner.h"

#include <string>
#include <vector>

class StandInEnemyManager : public EnemySpawner {
public:
    void readLevelEnemies(int level) override {
        m_calls.push_back("readLevelEnemies " + std::to_string(level));
    }
    void onAddEnemyEv(AddEnemyEv& /*event*/) override { m_calls.emplace_back("onAddEnemyEv"); }
    void onRemoveEnemyEntityEv(Entity* /*enemy*/) override { m_calls.emplace_back("onRemoveEnemyEntityEv"); }
    void startSpawning(int count) override { m_calls.push_back("startSpawning " + std::to_string(count)); }
    void setLevelSettings(const LevelSettings& settings) override { m_settings = settings; }
    void setMaxEnemies() override { m_calls.emplace_back("setMaxEnemies"); }

    const std::vector<std::string>& calls() const { return m_calls; }
    const LevelSettings& levelSettings() const { return m_settings; }

private:
    std::vector<std::string> m_calls;
    LevelSettings m_settings;
};
