#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/crowd/AnimalStatus.h"
#include "game/crowd/Penguin.h"
#include "game/flow/GameConstants.h"
#include "game/flow/RestartableObject.h"
#include "game/pool/PoolingObject.h"

namespace engine::core {
class Scene;
class Transform;
}  // namespace engine::core

namespace FloeRunner {

/// A crowd of pooled penguins handled as one thing: a scene object "animalsPack" whose children
/// stand on concentric rings. It counts them against a maximum (at most what the pool can hand
/// out) and reports every change, grows by taking penguins from the pool that walk to their
/// places, throws penguins off in a pack of their own that flies away, flies whole to another
/// pack and merges into it, and cheers. It owns the penguins it holds, so that a penguin the
/// pool recycles for someone else leaves it.
class AnimalsPack : public RestartableObject, public PoolingObject::Holder {
public:
    /// Sets the global crowd dispersion, one value for all packs (0 until set; the end of a run
    /// sets it back to 0).
    static void ApplyAnimalsDispersion(float x);
    static float AnimalsDispersion() { return s_animalsDispersion; }

    /// A new pack of `animalsCount` penguins from the pool (at most `maxCount`, which is cut to
    /// 0 .. MAX_POOLED_PENGUINS) in `scene`, under `host` (null: at the top level) keeping its
    /// world placement; callers place it.
    static AnimalsPack& Create(engine::core::Scene& scene, int animalsCount, int maxCount,
                               engine::core::Transform* host);
    /// Create, for a crowd made while a run sails: it is one of the spare crowds made before
    /// the run (SpareCrowds) when one is left.
    static AnimalsPack& CreateInRun(engine::core::Scene& scene, int animalsCount, int maxCount,
                                    engine::core::Transform* host);
    /// A new pack at the world origin holding `animals`, which keep their world placement (a
    /// spare crowd when one is left).
    static AnimalsPack& Create(engine::core::Scene& scene,
                               const std::vector<engine::core::Ref<Penguin>>& animals);
    /// A new pack (a spare crowd when one is left), placed where `origin` is, that takes over
    /// all of its penguins; `origin` is left with a count of 0 and stops working.
    static AnimalsPack& TransferAnimals(AnimalsPack& origin);

    /// Raised with the change of the count (new minus old) whenever it changes.
    engine::core::Event<int> ChangeCountEvent;
    /// Raised with the new Percent whenever the count changes.
    engine::core::Event<float> ChangePercentEvent;

    int Count() const { return _count; }
    /// Stores the count; when it changes, raises ChangeCountEvent, then ChangePercentEvent.
    void SetCount(int v);
    int MaxCount() const { return _maxCount; }
    /// A new maximum, cut to 0 .. MAX_POOLED_PENGUINS; no penguin moves and nobody is told.
    void SetMaxCount(int x) { _maxCount = UsableMax(x); }
    /// Count / MaxCount, or 0 when MaxCount is 0.
    float Percent() const;
    AnimalStatus Status() const { return _status; }

    /// The penguins, in the order of their places.
    const std::vector<engine::core::Ref<Penguin>>& Animals() const { return _animals; }
    /// Where each penguin walks to, in the pack's frame, while Repositioning or FlyOut.
    const std::vector<glm::vec3>& NewPositions() const { return _newPositions; }
    float DispersionCf() const { return _dispersionCf; }

    /// FlyTo(target, 1).
    void FlyTo(AnimalsPack* target) { FlyTo(target, 1.0f); }
    /// Flies the whole pack in a straight line to `target` in 1 / (6 x speedCf) seconds; there
    /// it merges into the target (or gives its penguins back when the target is gone).
    void FlyTo(AnimalsPack* target, float speedCf);
    /// Sends every penguin flying away, 10 x (dir + a random unit vector + up to 5 up) from
    /// where it stands; the pack is destroyed once all have arrived.
    void FlyOut(const glm::vec3& dir);
    /// Merges `ap` into this pack: as many new penguins as it holds (up to the maximum); its own
    /// go back to the pool and it is destroyed. Returns the new count.
    virtual int AddPack(AnimalsPack& ap);
    /// Adds up to `x` penguins, cut to the free room; they appear near the centre and walk to
    /// their places, and about a quarter of the others move too. Returns the new count.
    virtual int ChangeAnimalsCount(int x);
    /// Throws `x` penguins off in a pack of their own that flies out along `hitVector`; for
    /// fewer than all, the first penguin is never among them.
    void DropAnimals(int x, const glm::vec3& hitVector);
    /// Gives every penguin back to the pool and destroys the pack.
    void ClearAndDestroy();
    /// Makes every penguin walk so that the crowd moves by `newPos` minus the pack's position.
    void RepositionAll(const glm::vec3& newPos);
    /// Every penguin cheers.
    void MakeJoy();
    /// Factors on the x and z of ring places, used by the next layout.
    void SetCrowdScale(float x, float z);
    /// The pack's own factor on the global dispersion; an Idle crowd spreads out again at once.
    void SetDispersionCf(float x);

    void LevelChanged(LevelSettings* ls) override;
    /// Gives the penguins back to the pool before the level object that may hold the pack goes.
    void OnLevelDestroyed() override;
    /// The pool took `object` for another holder: if the crowd holds it, it leaves the crowd
    /// (and its place), and the count falls by one, told as any loss is.
    void LoseToPool(PoolingObject& object) override;

    /// Declares `_xCrowdScale`, `_zCrowdScale`, `_dispersionCf`, and the run-time state.
    static void Reflect(engine::assets::TypeBuilder<AnimalsPack>& type);

protected:
    /// Fills a new pack: the count and maximum, and the penguins on their places, each turned
    /// at random.
    void Prepare(int count, int maxCount);
    /// Walks or flies the crowd, by status, unless paused or stopped.
    void Update() override;
    /// The pause flag, then a flying crowd disappears.
    void LevelRestart() override;

private:
    friend class SpareCrowds;

    /// With `spare`, a spare crowd when one is ready (SpareCrowds); otherwise a new pack.
    static AnimalsPack& CreateEmpty(engine::core::Scene& scene, bool spare);
    static AnimalsPack& Make(engine::core::Scene& scene, int animalsCount, int maxCount,
                             engine::core::Transform* host, bool spare);
    /// A new pack with room for the most penguins a crowd can hold, otherwise as new.
    static AnimalsPack& MakeSpare(engine::core::Scene& scene);
    /// `maxCount` within what a crowd can hold: 0 to the pool's most penguins.
    static int UsableMax(int maxCount);
    /// Adds `count` penguins from the pool, owned by this pack, to the end of the crowd; the
    /// index of the first of them.
    std::size_t TakePenguins(int count);
    /// Puts every penguin under the pack, keeping its world placement, and makes the pack its
    /// owner.
    void AdoptAnimals();
    /// The ring places of `count` penguins at the pack's dispersion times `dispersionCf`.
    static void Layout(int count, float dispersionCf, std::vector<glm::vec3>& places);
    /// Penguins that the count speaks for and the array holds.
    std::size_t Held() const;
    /// Moves every penguin toward its new place by frame time x 0.6 x speedCf; true when all
    /// have arrived (the crowd is Idle then).
    bool Reposition(float speedCf);
    void Fly();
    /// A flying crowd disappears when the level restarts or changes.
    void CheckForExistability();

    static inline float s_animalsDispersion = 0.0f;

    float _xCrowdScale = 1.0f;
    float _zCrowdScale = 1.0f;
    float _dispersionCf = 1.0f;
    AnimalStatus _status = AnimalStatus::Empty;
    std::vector<engine::core::Ref<Penguin>> _animals;
    std::vector<glm::vec3> _newPositions;
    // Kept between uses, so that a growing crowd allocates nothing.
    std::vector<glm::vec3> _places;
    std::vector<PoolingObject*> _taken;
    std::vector<std::size_t> _dropOrder;
    std::vector<engine::core::Ref<Penguin>> _chosen;
    engine::core::Ref<AnimalsPack> _targetPack;
    glm::vec3 _savedVector{0.0f};
    float _statusProgress = 0.0f;
    float _flySpeedCf = 1.0f;
    int _count = 0;
    int _maxCount = GameConstants::MAX_ANIMALS_COUNT;
    bool _isActive = false;
};

}  // namespace FloeRunner
