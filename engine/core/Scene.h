#pragma once
// Scene: the set of game objects loaded together. The engine holds the active scene and a scene
// for DontDestroyOnLoad objects; SceneManager switches the active one.
#include <memory>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"

namespace engine {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t objectCount() const { return count_; }
    // Every live object of the scene in creation order (roots and children).
    template <class F> void ForEachObject(F&& f) const {
        for (size_t i = 0; i < objects_.size(); ++i)
            if (GameObject* go = objects_[i].get()) f(*go);
    }

private:
    friend class Engine;
    friend class GameObject;
    void Add(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Remove(GameObject& object);
    void Compact();

    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t count_ = 0;
    size_t holes_ = 0;
};

} // namespace engine
