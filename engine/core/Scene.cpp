/*
 * Keeps a scene's objects in a vector of owning slots: removal leaves an empty slot, so the other
 * objects keep their sceneIndex_ until Compact closes the gaps.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    ForEachObject([&](GameObject& go) {
        if (!go.transform().parent() && !go.isDestroyed()) roots.push_back(&go);
    });
    return roots;
}

void Scene::Add(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    ++count_;
    if (Engine* e = Engine::TryCurrent()) e->NoteStructureChange();
}

std::unique_ptr<GameObject> Scene::Remove(GameObject& object) {
    // The slot stays behind as null, so a ForEachObject loop in progress skips it and loses no
    // place.
    std::unique_ptr<GameObject> owned = std::move(objects_.at(object.sceneIndex_));
    ++holes_;
    --count_;
    object.scene_ = nullptr;
    if (Engine* e = Engine::TryCurrent()) e->NoteStructureChange();
    return owned;
}

// Order is preserved: slots A, null, C become A, C, and C's sceneIndex_ drops from 2 to 1.
void Scene::Compact() {
    if (!holes_) return;
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        objects_[r]->sceneIndex_ = w;
        if (w != r) objects_[w] = std::move(objects_[r]);
        ++w;
    }
    objects_.resize(w);
    holes_ = 0;
}

} // namespace engine
