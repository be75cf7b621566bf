#pragma once
// Swaps the texture of one material slot every second step, looping through its frames without
// end, whatever time passes between the steps.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SceneMesh;
class TextureHolder;
struct MaterialSlot;

class TextureFlipbook {
public:
    struct Key {
        std::uint32_t number {0};
        std::string textureName;
        std::shared_ptr<TextureHolder> texture;
    };

    TextureFlipbook(SceneMesh* mesh, MaterialSlot* slot) : m_mesh(mesh), m_slot(slot) {}

    // Keys come numbered 0 .. frame count - 1, in order.
    void addKey(Key key) { m_keys.push_back(std::move(key)); }
    int frameCount() const { return static_cast<int>(m_keys.size()); }
    std::size_t currentKey() const { return m_current; }
    SceneMesh* mesh() const { return m_mesh; }

    // The step is not used: the book turns with the calls. Always 1.
    int advance(float step);

private:
    void show(std::size_t key);

    SceneMesh* m_mesh {nullptr};
    MaterialSlot* m_slot {nullptr};
    std::vector<Key> m_keys;
    float m_steps {0};
    std::size_t m_current {0};
};
