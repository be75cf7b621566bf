/*
 * Lets tests see what catalogue code asks of the graphics side without drawing anything.
 * FakeWubGraphics puts one ModelLog per model both in its list and in the FakeModel it hands out,
 * so calls made on the model show up in the list. ScopedFakeGraphics installs the maker and has to
 * outlive the code that uses it.
 */
#pragma once
// A graphics maker for the catalogue tests: its models record rotation and animation requests,
// its textures their folder, its pictures the paths they loaded.

#include "core/catalogue/WubGraphics.h"

#include <memory>
#include <string>
#include <vector>

namespace catalogue_test {

// Shared between model and maker, so a test can still read it after the model is gone.
struct ModelLog {
    std::string folder;
    std::string file;
    int loads {0};
    Vec3d axis;
    std::vector<double> rotations;
    bool animated {false};
    bool playing {false};
    int starts {0};
    int stops {0};
};

class FakeModel : public WubModel {
public:
    explicit FakeModel(std::shared_ptr<ModelLog> log) : m_log(std::move(log)) {}
    int load() override {
        ++m_log->loads;
        return 0;
    }
    void setAutoRotation(const Vec3d& axis, double anglePerFrame) override {
        m_log->axis = axis;
        m_log->rotations.push_back(anglePerFrame);
    }
    bool hasAnimation() const override { return m_log->animated; }
    bool isAnimationPlaying() const override { return m_log->playing; }
    void startAnimation() override {
        ++m_log->starts;
        m_log->playing = true;
    }
    void stopAnimation() override {
        ++m_log->stops;
        m_log->playing = false;
    }

private:
    std::shared_ptr<ModelLog> m_log;
};

class FakeTextures : public TypeTextures {
public:
    void setFolder(const std::string& folder) override { this->folder = folder; }
    std::string folder;
};

class FakePicture : public GamePicture {
public:
    bool load(const std::string& path) override {
        loaded = path;
        return true;
    }
    std::string loaded;
};

class FakeWubGraphics : public WubGraphics {
public:
    // The models made next are animated when this is set.
    bool animatedModels {false};
    std::vector<std::shared_ptr<ModelLog>> models;

    std::unique_ptr<TypeTextures> makeTextures() override { return std::make_unique<FakeTextures>(); }
    std::unique_ptr<WubModel> makeModel(const std::string& folder, const std::string& file,
                                        TypeTextures&) override {
        auto log = std::make_shared<ModelLog>();
        log->folder = folder;
        log->file = file;
        // Copied when the model is made: changing animatedModels later does not reach earlier
        // models, but setting the flag in their log does.
        log->animated = animatedModels;
        models.push_back(log);
        return std::make_unique<FakeModel>(log);
    }
    std::unique_ptr<GamePicture> makePicture() override { return std::make_unique<FakePicture>(); }
};

// Installs a FakeWubGraphics for the lifetime of the object.
class ScopedFakeGraphics {
public:
    ScopedFakeGraphics() {
        auto graphics = std::make_unique<FakeWubGraphics>();
        // The raw pointer is taken before ownership moves to WubGraphics, and is valid only while
        // this maker stays installed.
        m_graphics = graphics.get();
        WubGraphics::install(std::move(graphics));
    }
    ScopedFakeGraphics(const ScopedFakeGraphics&) = delete;
    ScopedFakeGraphics& operator=(const ScopedFakeGraphics&) = delete;
    // Hands over null and not a maker installed earlier, so an inner scope would not bring back an
    // outer one.
    ~ScopedFakeGraphics() { WubGraphics::install(nullptr); }
    FakeWubGraphics& operator*() const { return *m_graphics; }
    FakeWubGraphics* operator->() const { return m_graphics; }

private:
    FakeWubGraphics* m_graphics {nullptr};
};

} // namespace catalogue_test
