/*
 * Records the hooks a component receives, in order, so a test can compare them with what it
 * expects. A tick hook updates its counters, then writes its entry, then runs the test's action if
 * one is set. The journal belongs to the test and has to outlive the probe, whose OnDestroy still
 * writes to it.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine::core::testing {

/// A component that writes "<name>.<Hook>" into a shared journal for every hook it receives, and
/// can run a test's action inside any of them.
class Probe : public Component {
public:
    Probe(std::vector<std::string>& journal, std::string name)
        : _journal(&journal), _name(std::move(name)) {}

    // An active object wakes its component inside AddComponent, too early for an onAwake set on
    // the returned probe.
    std::function<void()> onAwake, onStart, onUpdate, onFixedUpdate, onLateUpdate, onDestroy;
    int updates = 0;
    int fixedUpdates = 0;
    float lastFixedDeltaTime = 0.0f;

protected:
    void Awake() override { Note("Awake", onAwake); }
    void Start() override { Note("Start", onStart); }
    void FixedUpdate() override {
        ++fixedUpdates;
        // Inside a physics step this is the step's length, not the frame's.
        lastFixedDeltaTime = Time::DeltaTime();
        Note("FixedUpdate", onFixedUpdate);
    }
    void Update() override {
        ++updates;
        Note("Update", onUpdate);
    }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override {
        _journal->push_back(_name + ".Pause(" + (paused ? "true" : "false") + ")");
    }
    void OnApplicationQuit() override { _journal->push_back(_name + ".Quit"); }

private:
    void Note(const char* hook, const std::function<void()>& action) {
        // Written before the action, so entries the action causes come after it.
        _journal->push_back(_name + "." + hook);
        if (action) {
            action();
        }
    }
    std::vector<std::string>* _journal;
    std::string _name;
};

}  // namespace engine::core::testing
