#pragma once
// The runtime: scenes and their objects, the frame loop and its clocks, timed calls, routines,
// messages, templates and the platform services. One per game (tests make their own).
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"

namespace tb {

struct FrameTime {
    double time = 0;  // scaled game time since start
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
};

struct ScreenInfo {
    int width = 1280;  // the drawable size in pixels
    int height = 720;
    int resolutionWidth = 1280;  // the display's resolution
    int resolutionHeight = 720;
};

// Hooks for the platform layers that run inside a frame (input, animation, drawing, captures).
enum class FramePhase { Input, Animate, Draw, EndOfFrame, PostFrame };

class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // ---- objects
    // A new object under `parent`, or a root of the scene being built (else the active scene).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Destroys the object and its children at the end of the frame.
    void destroy(GameObject* object);
    void keepAcrossLoads(GameObject* object);
    GameObject* findByName(std::string_view name) const;  // active objects only
    GameObject* findWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <typename T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // The first component that is a T (a class, or an interface a component implements), inactive
    // objects included, skipping components on their way out; null when there is none.
    template <typename T>
    T* findFirst() const;
    // Calls fn for every object of the live scenes, depth first, roots in creation order.
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    // The first object in that order for which pred is true, or null. The walk stops there and
    // copies nothing, so pred must not change the tree (lookups run this on every object).
    GameObject* findObjectWhere(const std::function<bool(GameObject&)>& pred) const;

    // Objects created while a build scope lives get their wake and enable calls when it ends,
    // after the builder has set their fields, as a loaded scene would.
    class BuildScope {
      public:
        explicit BuildScope(Runtime& rt);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        Runtime& rt_;
    };

    // ---- scenes
    void registerScene(std::string name, int buildIndex, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    bool hasScene(int buildIndex) const;
    // Replaces every object not kept across loads. Inside a frame it happens at the frame's end.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(int buildIndex);
    Scene& activeScene() { return *active_; }
    Scene& keptScene() { return *kept_; }

    // ---- object templates ("create from the template named X")
    using TemplateBuilder = std::function<GameObject*(Runtime&, GameObject* parent)>;
    void registerTemplate(std::string name, TemplateBuilder builder);
    bool hasTemplate(std::string_view name) const;
    // nullptr and an error line when there is no such template.
    GameObject* instantiate(std::string_view templateName, GameObject* parent = nullptr);

    // ---- the frame
    // Runs one frame of dt seconds (virtual clock in tests, measured in the app).
    void step(double dt);
    // Runs whole frames at `fps` until `seconds` have passed.
    void advance(double seconds, double fps = 60);
    const FrameTime& time() const { return time_; }
    void setTimeScale(float scale) { time_.timeScale = scale; }
    bool inFrame() const { return inFrame_; }

    int addFrameHook(FramePhase phase, std::function<void()> fn);
    void removeFrameHook(int id);

    // ---- application settings the game sets and the backends read
    int targetFrameRate = -1;  // -1: the platform's default
    int sleepTimeout = -1;     // -1: never sleep (keep the screen awake), -2: the system's
    ScreenInfo screen;
    Random& random() { return random_; }

    // Frees cached resources nothing refers to (texture caches register here).
    void unloadUnusedAssets();
    int addUnloadHook(std::function<void()> fn);

    // ---- messages
    // Calls the named operation on every behaviour of the object. False when none had it.
    bool sendMessage(GameObject& target, std::string_view name, const std::any& arg = {},
                     bool requireReceiver = false);
    // The same for the object and all its active descendants.
    bool broadcastMessage(GameObject& target, std::string_view name, const std::any& arg = {},
                          bool requireReceiver = false);
    // Calls an operation on the named object's behaviours; used by the script mode and
    // notifications. Logs and returns false when object or operation is missing.
    bool callOperation(std::string_view objectName, std::string_view op, const std::any& arg = {});

    // ---- services and cross-thread hand-off
    Services& services() { return services_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    // Keeps a helper (a service made on first use) alive until the runtime goes; helpers go
    // first, while the runtime is still whole.
    void adopt(std::shared_ptr<void> helper) { adopted_.push_back(std::move(helper)); }
    // This runtime's own instance of T (a part's hook table, an override, a registration), made
    // on first use and gone with the runtime. What would otherwise be process-wide lives here, so
    // two runtimes in one process never see each other's. T must be default-constructible.
    template <typename T>
    T& service();

    // ---- used by Behaviour
    void invoke(Behaviour& b, OpId op, double delay, double interval);
    void cancelInvoke(Behaviour& b, OpId op, bool all);
    bool isInvoking(const Behaviour& b, OpId op, bool any) const;
    RoutineHandle startRoutine(Behaviour* owner, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutinesOf(Behaviour* owner);
    std::size_t routineCount() const;

    // Bumped whenever anything drawn may have changed.
    std::uint64_t changeCounter() const { return changes_; }
    void markChanged() { ++changes_; }
    // Bumped whenever an interface rect may have to move or resize: a rect's own values, the
    // position of an object with a rect, a parent, an activity or a component changed. The
    // interface layout walks its trees only after it moved.
    std::uint64_t layoutCounter() const { return layoutChanges_; }
    void markLayoutChanged() { ++layoutChanges_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;

    struct TimedCall {
        Behaviour* target;
        OpId op;
        double due;
        double interval;  // < 0: once
        std::uint64_t seq;
        bool cancelled = false;
    };
    struct RoutineEntry {
        RoutineState state;
        Routine root;
    };
    struct SceneInfo {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    struct PendingAsync {
        std::shared_ptr<AsyncSceneLoad> op;
        std::unique_ptr<Scene> scene;
        std::unique_ptr<SceneBuild> build;  // steps may refer to it, so it lives with them
        std::size_t next = 0;
    };

    void registerComponent(Component& c);
    void deliverActivation(Component& c);
    void flushPendingActivation(Scene& scene);
    void runStartPhase();
    void runRoutines(bool endOfFrame);
    void runTimedCalls();
    void runHooks(FramePhase phase);
    void processDestroyed();
    void destroyNow(GameObject* object);
    void forgetBehaviour(Behaviour* b);
    void stepAsyncLoad();
    void activateScene(std::unique_ptr<Scene> scene);
    const SceneInfo* sceneByName(std::string_view name) const;
    const SceneInfo* sceneByIndex(int index) const;
    std::unique_ptr<Scene> buildScene(const SceneInfo& info, std::unique_ptr<SceneBuild>* buildOut);
    void runBuildStep(Scene& scene, const std::function<void()>& fn);
    void syncRoutineClock();

    std::vector<std::shared_ptr<void>> adopted_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> owned_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    Scene* buildTarget_ = nullptr;
    int buildDepth_ = 0;

    std::vector<Behaviour*> behaviours_;  // creation order; null where destroyed
    std::vector<GameObject*> destroyQueue_;
    std::vector<TimedCall> timed_;
    std::uint64_t timedSeq_ = 0;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::uint64_t routineSeq_ = 0;

    std::vector<SceneInfo> scenes_;
    std::string pendingLoad_;
    std::unique_ptr<PendingAsync> async_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;

    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    int hookSeq_ = 0;
    std::vector<std::pair<int, std::function<void()>>> unloadHooks_;

    FrameTime time_;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    // Wakes and enables being delivered: an object destroyed from one (a duplicate removing
    // itself) is freed later, not under the callback still running on it.
    int activationDepth_ = 0;
    Random random_;
    RoutineClock routineClock_;  // what this runtime's routines read when they start a wait
    Services services_;
    MainThreadQueue mainThread_;
    std::uint64_t changes_ = 1;
    std::uint64_t layoutChanges_ = 1;
};

// ---- templates of GameObject and Runtime

template <typename T, typename... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
}

// A cast that fails walks the whole class graph comparing type names, and every lookup tries it
// on each component of each object it passes; whether it can succeed depends only on the
// component's own type, so each thread remembers that per type and casts only where it will work.
template <typename T>
T* componentAs(Component* c) {
    if (!c) return nullptr;
    thread_local std::unordered_map<const std::type_info*, bool> castable;
    const std::type_info* type = &typeid(*c);
    auto it = castable.find(type);
    if (it == castable.end()) it = castable.emplace(type, dynamic_cast<T*>(c) != nullptr).first;
    return it->second ? dynamic_cast<T*>(c) : nullptr;
}

template <typename T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
        if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <typename T>
T* Runtime::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    findObjectWhere([&](GameObject& o) {
        T* t = o.getComponent<T>();
        if (!t || (!includeInactive && !o.activeInHierarchy())) return false;
        found = t;
        return true;
    });
    return found;
}

template <typename T>
T* Runtime::findFirst() const {
    T* found = nullptr;
    findObjectWhere([&](GameObject& o) {
        for (const auto& c : o.components())
            if (auto* t = componentAs<T>(c.get()); t && !c->isDestroying()) {
                found = t;
                return true;
            }
        return false;
    });
    return found;
}

template <typename T>
T& Runtime::service() {
    std::shared_ptr<void>& slot = owned_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
}

template <typename T>
std::vector<T*> Runtime::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    forEachObject([&](GameObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return;
        for (auto* t : o.getComponents<T>()) out.push_back(t);
    });
    return out;
}

}  // namespace tb
