#pragma once
// Components live on scene objects. Behaviours are components with the lifecycle callbacks, named
// operations, timed calls and routines that the game logic is written in.
#include <any>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Ops.h"
#include "platform/core/Routine.h"

namespace tb {

class GameObject;
class Runtime;

class Component : public Object {
  public:
    GameObject& gameObject() const { return *owner_; }
    Runtime& runtime() const;

    // A disabled behaviour gets no update calls; plain components use it as "off" too.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

  protected:
    // Hooks for platform components (renderers, widgets) that must track their own activity.
    virtual void onActivated() {}
    virtual void onDeactivated() {}
    virtual void onRemoved() {}
    // True for components whose object takes part in the interface layout (a rect): moving such
    // an object tells the layout.
    virtual bool takesPartInLayout() const { return false; }

  private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;  // onActivated delivered and not yet undone
};

class Behaviour : public Component {
  public:
    // Lifecycle, in the runtime's frame order. Each is optional.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Named operations: what buttons, timed calls, messages and scripts call.
    const OpTable& ops() const { return ops_; }
    // Calls an operation by name; a missing name writes an error line naming it and does nothing.
    bool call(std::string_view name, const std::any& arg = {});
    bool hasOp(std::string_view name) const { return ops_.find(name) != nullptr; }

    // Timed calls by name, owned by this behaviour.
    void invoke(std::string_view name, double delaySeconds);
    void invokeRepeating(std::string_view name, double firstDelay, double interval);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

    // Routines: run to their first wait at once; stop when this behaviour's object goes inactive
    // or is destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Sends a named message to this behaviour's object, as the object-level call would.
    void sendMessage(std::string_view name, const std::any& arg = {}, bool requireReceiver = false);

    bool started() const { return started_; }
    virtual std::string_view typeName() const { return "Behaviour"; }

  protected:
    OpTable ops_;

    void onActivated() override;
    void onDeactivated() override;

  private:
    friend class Runtime;
    friend class GameObject;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
};

}  // namespace tb
