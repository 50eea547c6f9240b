/*
 * Runs a tree of game objects frame by frame: builds and swaps scenes, wakes components, steps
 * behaviours, routines and timed calls, and frees what was destroyed. Objects belong to one of two
 * running scenes, the active one and the kept one that outlives loads. While step runs, destroy
 * and loadScene only queue their work for a later point of the frame; outside it they normally act
 * at once. Activation is likewise held back while a build is open. Callbacks may change the lists
 * being walked, so many loops use indexes, copies or flags instead of erasing in place.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace tb {

// The pointers do not carry ownership; the scene keeps it. Objects marked for destruction are
// still included.
std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->parent()) out.push_back(o.get());
    return out;
}

// Both scenes are live from the start, so objects created before the first load activate like
// later ones.
Runtime::Runtime()
    : active_(std::make_unique<Scene>("", -1)), kept_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    active_->live_ = true;
    kept_->live_ = true;
    syncRoutineClock();
}

Runtime::~Runtime() {
    // Nothing is done at shutdown beyond tearing down; no game callbacks run. Routines first:
    // their frames may hold handles into objects.
    routines_.clear();
    timed_.clear();
    behaviours_.clear();
    adopted_.clear();
    async_.reset();
    active_.reset();
    kept_.reset();
    owned_.clear();
}

// ---------------------------------------------------------------- objects

GameObject& Runtime::createObject(std::string name, GameObject* parent) {
    // A child joins its parent's scene. A root goes to the scene being built, if there is one, and
    // otherwise to the active scene.
    Scene* scene = parent ? parent->scene_ : (buildTarget_ ? buildTarget_ : active_.get());
    auto obj = std::make_unique<GameObject>(*this, scene, std::move(name));
    GameObject& ref = *obj;
    scene->objects_.push_back(std::move(obj));
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    markChanged();
    return ref;
}

// In a live scene with no build open the component activates at once. Otherwise it waits in the
// scene's pending list as a Ref, which reads as empty if the component is destroyed before the
// flush. Behaviours also join behaviours_, the list that step walks.
void Runtime::registerComponent(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) behaviours_.push_back(b);
    Scene* scene = c.owner_->scene_;
    if (scene && scene->live_ && buildDepth_ == 0) {
        deliverActivation(c);
    } else if (scene) {
        scene->pendingActivation_.push_back(Ref<Component>(&c));
    }
}

// Compares the state a component should have with live_ and calls back only on a change, so a
// repeated call does nothing. live_ is set before the callback so that a nested call does not
// activate it twice.
void Runtime::deliverActivation(Component& c) {
    Scene* scene = c.owner_->scene_;
    if (!scene || !scene->live_) return;
    // Still waiting in a build scope: the scope's end delivers it.
    for (auto& p : scene->pendingActivation_)
        if (p.get() == &c) return;
    const bool want = c.enabled_ && !c.destroying_ && c.owner_->activeInHierarchy() && !c.owner_->destroying_;
    if (want && !c.live_) {
        c.live_ = true;
        // While the depth is above zero, destroy only queues. A component that destroys its own
        // object as it wakes is therefore not freed inside its own callback.
        ++activationDepth_;
        c.onActivated();
        --activationDepth_;
    } else if (!want && c.live_) {
        c.live_ = false;
        c.onDeactivated();
    }
}

void Runtime::flushPendingActivation(Scene& scene) {
    // Wakes may create more objects; keep going until nothing waits.
    while (!scene.pendingActivation_.empty()) {
        // The batch has to leave the list before delivery, because deliverActivation refuses a
        // component that is still pending.
        auto batch = std::move(scene.pendingActivation_);
        scene.pendingActivation_.clear();
        for (auto& ref : batch)
            if (Component* c = ref.get()) deliverActivation(*c);
    }
}

Runtime::BuildScope::BuildScope(Runtime& rt) : rt_(rt) {
    ++rt_.buildDepth_;
}

// Only the outermost scope flushes, so objects made by nested instantiate calls wake once the
// whole tree stands. A scope that closes inside a build step flushes nothing, since the step
// itself keeps the depth above zero.
Runtime::BuildScope::~BuildScope() {
    if (--rt_.buildDepth_ == 0) {
        rt_.flushPendingActivation(*rt_.active_);
        rt_.flushPendingActivation(*rt_.kept_);
    }
}

// Marks the whole subtree right away, which makes each Ref into it read as empty, while the memory
// stays until destroyNow. A second request for the same object is ignored.
void Runtime::destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (auto& c : o->components_) c->destroying_ = true;
        for (auto* ch : o->children_) stack.push_back(ch);
    }
    // Only the top is queued, as destroyNow collects the subtree again. A child queued before its
    // parent is freed first and detached, so the parent's turn no longer meets it.
    destroyQueue_.push_back(object);
    if (!inFrame_ && activationDepth_ == 0) processDestroyed();
}

// Callbacks run by destroyNow may queue further objects, so batches are taken until the queue
// stays empty.
void Runtime::processDestroyed() {
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : queue) destroyNow(o);
    }
}

void Runtime::destroyNow(GameObject* object) {
    // Collect the subtree, then: disable, destroy callbacks, detach, free.
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto* ch : o->children_) stack.push_back(ch);
    }
    // The whole subtree is deactivated before the first onDestroy, so no component in it is still
    // live when those callbacks begin.
    for (GameObject* o : all)
        for (auto& c : o->components_)
            if (c->live_) {
                c->live_ = false;
                c->onDeactivated();
            }
    for (GameObject* o : all)
        for (auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                // A behaviour that was not awoken gets no onDestroy, but it still has to be
                // forgotten.
                if (b->awoken_) b->onDestroy();
                forgetBehaviour(b);
            }
            c->onRemoved();
        }
    if (object->parent_) std::erase(object->parent_->children_, object);
    object->parent_ = nullptr;
    for (GameObject* o : all) {
        // From here on a Ref sees an expired token and returns null without looking at the object,
        // which lets it outlast the memory.
        o->expire();
        for (auto& c : o->components_) c->expire();
        Scene* s = o->scene_;
        if (!s) continue;
        auto it =
            std::find_if(s->objects_.begin(), s->objects_.end(), [o](const auto& p) { return p.get() == o; });
        if (it != s->objects_.end()) {
            // The scene's list owns the objects, and children_ holds plain pointers. Each object
            // of the subtree is therefore freed on its own turn, at the end of this block, after
            // it has left the list.
            std::unique_ptr<GameObject> dying = std::move(*it);
            s->objects_.erase(it);
            dying->children_.clear();
        }
    }
    markChanged();
}

// Slots are nulled, not erased, because step may be walking behaviours_ by index; it erases them
// at the end of the frame. Timed calls are only flagged for the same reason, and runTimedCalls
// sweeps them.
void Runtime::forgetBehaviour(Behaviour* b) {
    for (auto& p : behaviours_)
        if (p == b) p = nullptr;
    for (auto& t : timed_)
        if (t.target == b) t.cancelled = true;
    stopRoutinesOf(b);
}

void Runtime::keepAcrossLoads(GameObject* object) {
    if (!object) return;
    if (object->parent_) {
        Log::errorf("only root objects can be kept across scene loads ({})", object->name_);
        return;
    }
    // activateScene destroys the roots of the active scene only, so what belongs to the kept scene
    // survives it.
    if (object->scene_ == kept_.get()) return;
    object->setSceneRecursive(kept_.get());
}

// Visits parents before children and the active scene before the kept one. Inactive objects are
// included, but an object being destroyed hides its whole subtree.
void Runtime::forEachObject(const std::function<void(GameObject&)>& fn) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.destroying_) return;
        fn(o);
        // Copied, because fn may add or remove children.
        auto kids = o.children_;
        for (auto* c : kids) walk(*c);
    };
    for (Scene* s : {active_.get(), kept_.get()}) {
        auto roots = s->roots();
        for (auto* r : roots) walk(*r);
    }
}

// Depth-first like forEachObject, but stops at the first match. Roots and children are pushed in
// reverse so that they are tried in order: children a, b go on as b, a, and a comes off first.
GameObject* Runtime::findObjectWhere(const std::function<bool(GameObject&)>& pred) const {
    std::vector<GameObject*> stack;
    for (Scene* s : {active_.get(), kept_.get()}) {
        auto roots = s->roots();
        stack.assign(roots.rbegin(), roots.rend());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (o->destroying_) continue;
            if (pred(*o)) return o;
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
        }
    }
    return nullptr;
}

// A plain name matches only an object active in the hierarchy. With a slash, the first part is
// found that way and the rest is looked up below it: "hud/panel/title" finds hud, then asks it for
// "panel/title". No other object called hud is tried if that fails.
GameObject* Runtime::findByName(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        auto slash = name.find('/');
        GameObject* first = findByName(name.substr(0, slash));
        return first ? first->findDescendant(name.substr(slash + 1), false) : nullptr;
    }
    return findObjectWhere([&](GameObject& o) { return o.name() == name && o.activeInHierarchy(); });
}

GameObject* Runtime::findWithTag(std::string_view tag) const {
    return findObjectWhere([&](GameObject& o) { return o.tag() == tag && o.activeInHierarchy(); });
}

std::vector<GameObject*> Runtime::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
    });
    return out;
}

// ---------------------------------------------------------------- scenes

void Runtime::registerScene(std::string name, int buildIndex, SceneBuilder builder) {
    for (auto& s : scenes_)
        if (s.name == name) {
            s.buildIndex = buildIndex;
            s.builder = std::move(builder);
            return;
        }
    scenes_.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool Runtime::hasScene(std::string_view name) const {
    return sceneByName(name) != nullptr;
}
bool Runtime::hasScene(int buildIndex) const {
    return sceneByIndex(buildIndex) != nullptr;
}

const Runtime::SceneInfo* Runtime::sceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

const Runtime::SceneInfo* Runtime::sceneByIndex(int index) const {
    for (auto& s : scenes_)
        if (s.buildIndex == index) return &s;
    return nullptr;
}

// Roots created inside fn go to this scene, and the raised depth keeps new components asleep. The
// earlier target is put back so that build steps can nest.
void Runtime::runBuildStep(Scene& scene, const std::function<void()>& fn) {
    Scene* saved = buildTarget_;
    buildTarget_ = &scene;
    ++buildDepth_;
    fn();
    --buildDepth_;
    buildTarget_ = saved;
}

// Runs the builder at once, which may leave further steps in the SceneBuild. With buildOut the
// caller receives those steps to run later; without it they all run here. Nothing wakes until
// activateScene.
std::unique_ptr<Scene> Runtime::buildScene(const SceneInfo& info, std::unique_ptr<SceneBuild>* buildOut) {
    auto scene = std::make_unique<Scene>(info.name, info.buildIndex);
    auto build = std::make_unique<SceneBuild>(*this, *scene);
    runBuildStep(*scene, [&] { info.builder(*build); });
    if (buildOut) {
        *buildOut = std::move(build);
    } else {
        for (std::size_t i = 0; i < build->steps.size(); ++i) runBuildStep(*scene, build->steps[i]);
    }
    return scene;
}

void Runtime::activateScene(std::unique_ptr<Scene> scene) {
    // Everything not kept goes; the new scene's objects then wake in creation order.
    for (auto* root : active_->roots()) destroy(root);
    // Called directly because destroy only queues during a frame, and the old scene's objects must
    // get their callbacks before the scene is replaced.
    processDestroyed();
    active_ = std::move(scene);
    // Must precede the flush: deliverActivation does nothing for a scene that is not live.
    active_->live_ = true;
    flushPendingActivation(*active_);
    markChanged();
}

bool Runtime::loadScene(std::string_view name) {
    const SceneInfo* info = sceneByName(name);
    if (!info) {
        Log::errorf("Scene '{}' couldn't be loaded because it has not been added to the build", name);
        return false;
    }
    // During a frame, true means accepted, not loaded. A later request in the same frame
    // overwrites this one.
    if (inFrame_) {
        pendingLoad_ = info->name;
        return true;
    }
    activateScene(buildScene(*info, nullptr));
    return true;
}

bool Runtime::loadScene(int buildIndex) {
    const SceneInfo* info = sceneByIndex(buildIndex);
    if (!info) {
        Log::errorf("Scene with build index {} couldn't be loaded: no such scene", buildIndex);
        return false;
    }
    return loadScene(info->name);
}

// Holds one background load at a time: while it is pending, a request for any known scene logs an
// error and returns the operation already under way. The builder runs here, on the calling thread;
// stepAsyncLoad then runs its steps one per frame.
std::shared_ptr<AsyncSceneLoad> Runtime::loadSceneAsync(std::string_view name) {
    const SceneInfo* info = sceneByName(name);
    if (!info) {
        Log::errorf("Scene '{}' couldn't be loaded because it has not been added to the build", name);
        return nullptr;
    }
    if (async_) {
        Log::errorf("Scene '{}' is already loading in the background", async_->op->name_);
        return async_->op;
    }
    auto pending = std::make_unique<PendingAsync>();
    pending->op = std::make_shared<AsyncSceneLoad>();
    pending->op->name_ = info->name;
    pending->scene = buildScene(*info, &pending->build);
    auto op = pending->op;
    async_ = std::move(pending);
    return op;
}

std::shared_ptr<AsyncSceneLoad> Runtime::loadSceneAsync(int buildIndex) {
    const SceneInfo* info = sceneByIndex(buildIndex);
    if (!info) {
        Log::errorf("Scene with build index {} couldn't be loaded: no such scene", buildIndex);
        return nullptr;
    }
    return loadSceneAsync(info->name);
}

// With three steps, progress reads 0.3, 0.6 and 0.9 over three frames, and the scene activates in
// the third if allowSceneActivation is set. Otherwise it stays at 0.9 until the flag is set. A
// scene without steps reaches 0.9 on the first pass.
void Runtime::stepAsyncLoad() {
    if (!async_) return;
    auto& a = *async_;
    const auto& steps = a.build->steps;
    if (a.next < steps.size()) {
        runBuildStep(*a.scene, steps[a.next]);
        ++a.next;
    }
    const float total = static_cast<float>(std::max<std::size_t>(steps.size(), 1));
    // Exactly 0.9 once every step ran: 0.9f * n / n can round to just below it, and waiters
    // compare with 0.9.
    a.op->progress_ = a.next >= steps.size() ? 0.9f : 0.9f * static_cast<float>(a.next) / total;
    if (a.next >= steps.size() && a.op->allowSceneActivation) {
        // The operation and scene are taken out and async_ is cleared before activation, so a
        // waking component can start another background load. done_ is set only after the new
        // objects have woken.
        auto op = a.op;
        auto scene = std::move(a.scene);
        async_.reset();
        activateScene(std::move(scene));
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

// ---------------------------------------------------------------- templates

void Runtime::registerTemplate(std::string name, TemplateBuilder builder) {
    templates_[std::move(name)] = std::move(builder);
}

bool Runtime::hasTemplate(std::string_view name) const {
    return templates_.find(name) != templates_.end();
}

GameObject* Runtime::instantiate(std::string_view templateName, GameObject* parent) {
    auto it = templates_.find(templateName);
    if (it == templates_.end()) {
        Log::errorf("no object template named '{}'", templateName);
        return nullptr;
    }
    // Holds activation back until the builder returns, so components wake with the whole object in
    // place. With no outer build open, that happens before the caller receives the pointer.
    BuildScope scope(*this);
    return it->second(*this, parent);
}

// ---------------------------------------------------------------- the frame

void Runtime::syncRoutineClock() {
    routineClock_.time = time_.time;
    routineClock_.realTime = time_.realtimeSinceStartup;
    routineClock_.frame = time_.frameCount;
}

// Advances the clocks before anything else, so all phases see the same time. timeScale affects
// time, deltaTime and the fixed steps but not the unscaled clocks: a dt of 0.02 at scale 0.5 adds
// 0.02 to unscaledTime and 0.01 to time. A negative dt counts as zero.
void Runtime::step(double dt) {
    if (dt < 0) dt = 0;
    inFrame_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.deltaTime = static_cast<float>(dt * time_.timeScale);
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup += dt;
    time_.time += dt * time_.timeScale;
    syncRoutineClock();

    mainThread_.drain();
    stepAsyncLoad();
    runHooks(FramePhase::Input);

    // The remainder carries over to the next frame: with a fixedDeltaTime of 0.02, a scaled dt of
    // 0.05 gives two fixed updates and leaves 0.01.
    fixedAccumulator_ += dt * time_.timeScale;
    // Guard against float drift making the last whole step a hair short.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        const std::size_t n = behaviours_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            // Fixed updates come before the start phase, so a new behaviour gets its first one in
            // a frame after its start.
            if (b && b->started_ && b->live_) b->fixedUpdate();
        }
    }

    runStartPhase();
    {
        // Behaviours added during this pass lie beyond n and wait for the next frame. Indexes hold
        // because removal only nulls a slot.
        const std::size_t n = behaviours_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && b->live_) b->update();
        }
    }
    runRoutines(false);
    runTimedCalls();
    runHooks(FramePhase::Animate);
    runHooks(FramePhase::Draw);
    runRoutines(true);
    runHooks(FramePhase::EndOfFrame);

    processDestroyed();
    // The frame's last loadScene request is carried out here, once the phases are over and
    // destroyed objects are gone.
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        if (const SceneInfo* info = sceneByName(name)) {
            inFrame_ = false;
            activateScene(buildScene(*info, nullptr));
            inFrame_ = true;
        }
    }
    // Drops the slots nulled by forgetBehaviour, now that no pass over the list is running.
    std::erase(behaviours_, nullptr);
    runHooks(FramePhase::PostFrame);
    inFrame_ = false;
}

void Runtime::advance(double seconds, double fps) {
    if (fps <= 0) fps = 60;
    const double dt = 1.0 / fps;
    const auto frames = static_cast<long long>(std::llround(seconds * fps));
    for (long long i = 0; i < frames; ++i) step(dt);
}

void Runtime::runStartPhase() {
    // Starts may add behaviours that also start in this frame.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        // A behaviour that is not live is passed over and starts in a later frame, once it is.
        if (b && !b->started_ && b->live_) {
            b->started_ = true;
            b->start();
        }
    }
}

int Runtime::addFrameHook(FramePhase phase, std::function<void()> fn) {
    // The counter is shared with the unload hooks, so an id is not used for both kinds.
    hooks_.push_back({++hookSeq_, phase, std::move(fn)});
    return hookSeq_;
}

// Only blanks the function, which keeps indexes valid if a hook calls this during runHooks; the
// entry is swept at the end of that pass.
void Runtime::removeFrameHook(int id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;
}

void Runtime::runHooks(FramePhase phase) {
    // Hooks added by a running hook are not reached in this pass.
    const std::size_t n = hooks_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (hooks_[i].phase == phase && hooks_[i].fn) {
            auto fn = hooks_[i].fn;  // the hook may remove itself
            fn();
        }
    std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
}

void Runtime::unloadUnusedAssets() {
    for (auto& [id, fn] : unloadHooks_)
        if (fn) fn();
}

int Runtime::addUnloadHook(std::function<void()> fn) {
    unloadHooks_.emplace_back(++hookSeq_, std::move(fn));
    return hookSeq_;
}

// ---------------------------------------------------------------- timed calls

void Runtime::invoke(Behaviour& b, OpId op, double delay, double interval) {
    timed_.push_back({&b, op, time_.time + std::max(0.0, delay), interval, ++timedSeq_});
}

void Runtime::cancelInvoke(Behaviour& b, OpId op, bool all) {
    for (auto& t : timed_)
        if (t.target == &b && (all || t.op == op)) t.cancelled = true;
}

bool Runtime::isInvoking(const Behaviour& b, OpId op, bool any) const {
    for (auto& t : timed_)
        if (!t.cancelled && t.target == &b && (any || t.op == op)) return true;
    return false;
}

void Runtime::runTimedCalls() {
    // Due calls run in due order; a repeating call runs at most once per frame.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < timed_.size(); ++i)
        if (!timed_[i].cancelled && timed_[i].due <= time_.time + 1e-9) due.push_back(i);
    std::sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        return timed_[a].due != timed_[b].due ? timed_[a].due < timed_[b].due : timed_[a].seq < timed_[b].seq;
    });
    // A call may add entries and so move the others in memory, so each one is found again by its
    // number. One cancelled by an earlier call of this frame is skipped.
    std::vector<std::uint64_t> seqs;
    for (auto i : due) seqs.push_back(timed_[i].seq);
    for (auto seq : seqs) {
        auto it =
            std::find_if(timed_.begin(), timed_.end(), [seq](const TimedCall& t) { return t.seq == seq; });
        if (it == timed_.end() || it->cancelled) continue;
        Behaviour* target = it->target;
        const OpId op = it->op;
        if (it->interval < 0) {
            // Flagged before the call, so isInvoking no longer counts it inside the callback,
            // which may schedule itself anew.
            it->cancelled = true;
        } else {
            // Counting from the due time avoids drift: with interval 1, a call due at 2.0 and run
            // at 2.3 comes next at 3.0. Missed repeats are dropped: run at 4.5 instead, it comes
            // next at 5.5.
            it->due += it->interval;
            if (it->due <= time_.time) it->due = time_.time + it->interval;
        }
        if (const Operation* o = target->ops().find(op)) {
            o->call({});
        } else {
            Log::errorf("Trying to Invoke method: {}.{} couldn't be called.", target->typeName(), opName(op));
        }
    }
    std::erase_if(timed_, [](const TimedCall& t) { return t.cancelled; });
}

// ---------------------------------------------------------------- routines

RoutineHandle Runtime::startRoutine(Behaviour* owner, Routine routine) {
    if (!routine.handle()) return {};
    if (owner && !owner->gameObject().activeInHierarchy()) {
        Log::errorf("Coroutine couldn't be started because the game object '{}' is inactive!",
                    owner->gameObject().name());
        return {};
    }
    // Allocated on its own because the promise keeps a pointer to the state, which must not move
    // when routines_ grows.
    auto entry = std::make_unique<RoutineEntry>();
    entry->state.id = ++routineSeq_;
    entry->state.owner = owner;
    entry->state.clock = &routineClock_;
    entry->root = std::move(routine);
    entry->root.handle().promise().state = &entry->state;
    entry->state.leaf = entry->root.handle();
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    syncRoutineClock();
    // Runs at once up to its first wait.
    e.state.running = true;
    e.state.leaf.resume();
    e.state.running = false;
    const RoutineHandle handle{e.state.id};
    // The routine ended or was stopped during its first run. Its frame goes now, the entry at the
    // next runRoutines, and the handle returned is still nonzero.
    if (e.state.done || e.state.stopped) {
        e.state.done = true;
        e.root = Routine();
    }
    return handle;
}

void Runtime::stopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : routines_)
        if (e->state.id == handle.id && !e->state.done) {
            e->state.stopped = true;
            // A coroutine's frame cannot be destroyed while it executes. A running routine is only
            // flagged, and the code that resumed it destroys the frame once it suspends.
            if (!e->state.running) {
                e->state.done = true;
                e->root = Routine();  // destroys the frames (and child routines) now
            }
        }
}

void Runtime::stopRoutinesOf(Behaviour* owner) {
    for (auto& e : routines_)
        if (e->state.owner == owner && !e->state.done) stopRoutine(RoutineHandle{e->state.id});
}

std::size_t Runtime::routineCount() const {
    std::size_t n = 0;
    for (auto& e : routines_)
        if (!e->state.done) ++n;
    return n;
}

// Runs twice a frame: the first pass handles every wait but EndOfFrame, the second only that one.
// Routines started meanwhile lie beyond n and have already run to their first wait.
void Runtime::runRoutines(bool endOfFrame) {
    syncRoutineClock();
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        RoutineState& s = e.state;
        if (s.done || s.stopped) continue;
        bool ready = false;
        switch (s.wait) {
            case WaitKind::Seconds:
                ready = !endOfFrame && time_.time + 1e-9 >= s.until;
                break;
            case WaitKind::RealSeconds:
                ready = !endOfFrame && time_.realtimeSinceStartup + 1e-9 >= s.until;
                break;
            case WaitKind::NextFrame:
                // A routine that began waiting in frame 7 resumes in frame 8, not later in frame
                // 7.
                ready = !endOfFrame && time_.frameCount > s.frame;
                break;
            case WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case WaitKind::Until:
                ready = !endOfFrame && (!s.condition || s.condition());
                break;
            case WaitKind::None:
                ready = !endOfFrame;
                break;
        }
        if (!ready) continue;
        // Cleared before resuming, because the routine's next wait writes these same fields from
        // inside resume.
        s.wait = WaitKind::None;
        s.condition = nullptr;
        s.running = true;
        s.leaf.resume();
        s.running = false;
        if (s.done || s.stopped) {
            s.done = true;
            e.root = Routine();
        }
    }
    std::erase_if(routines_, [](const auto& e) { return e->state.done; });
}

// ---------------------------------------------------------------- messages

bool Runtime::sendMessage(GameObject& target, std::string_view name, const std::any& arg,
                          bool requireReceiver) {
    bool handled = false;
    if (target.activeInHierarchy()) {
        const OpId id = opId(name);
        // Gathered first, since an operation may add components to the target while the message is
        // being delivered.
        std::vector<Behaviour*> receivers;
        for (auto& c : target.components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.push_back(b);
        for (Behaviour* b : receivers)
            if (const Operation* op = b->ops().find(id)) {
                op->call(arg);
                // Counts as handled once the operation exists, even if the argument did not fit.
                handled = true;
            }
    }
    if (!handled && requireReceiver) Log::errorf("SendMessage {} has no receiver!", name);
    return handled;
}

// Goes depth-first from the target, parents before children, and an inactive object cuts off its
// subtree. Children are read after their parent's own message, so a child added by it is reached
// too.
bool Runtime::broadcastMessage(GameObject& target, std::string_view name, const std::any& arg,
                               bool requireReceiver) {
    bool handled = false;
    std::vector<GameObject*> stack{&target};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        // The call stands to the left of ||, so it still runs once handled is true.
        handled = sendMessage(*o, name, arg, false) || handled;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    if (!handled && requireReceiver) Log::errorf("BroadcastMessage {} has no receiver!", name);
    return handled;
}

// Calls only the first behaviour on the object that has the operation, whereas sendMessage reaches
// each one that does. A missing object or operation is logged and gives false.
bool Runtime::callOperation(std::string_view objectName, std::string_view op, const std::any& arg) {
    GameObject* o = findByName(objectName);
    if (!o) {
        Log::errorf("no active object named '{}'", objectName);
        return false;
    }
    const OpId id = opId(op);
    for (auto& c : o->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()))
            if (b->ops().find(id)) return b->call(op, arg);
    Log::errorf("{} has no operation '{}'", objectName, op);
    return false;
}

}  // namespace tb
