#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace tb {

class Runtime;

// Owns its objects. The runtime has the active scene, the scene of objects kept across loads, and
// at most one scene being built in the background.
class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Root objects in creation order.
    std::vector<GameObject*> roots() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    bool live() const { return live_; }

  private:
    friend class Runtime;
    friend class GameObject;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Ref<Component>> pendingActivation_;
};

// What a scene builder gets: the runtime to create objects with, and a way to split the work into
// steps so that a background load spreads it over frames.
class SceneBuild {
  public:
    SceneBuild(Runtime& rt, Scene& scene) : runtime(rt), scene(scene) {}
    Runtime& runtime;
    Scene& scene;
    void step(std::function<void()> fn) { steps.push_back(std::move(fn)); }
    std::vector<std::function<void()>> steps;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

// The background load's progress, as the loading screen reads it.
class AsyncSceneLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return name_; }

  private:
    friend class Runtime;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
};

}  // namespace tb
