#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine::assets {
struct ComponentEntry;
class ComponentType;
struct TemplateNode;
}  // namespace engine::assets
namespace engine::core {
class Component;
class Scene;
class Transform;
}  // namespace engine::core
namespace engine::physics {
class Collider;
}
namespace FloeRunner {
class LevelSettings;
}

namespace floerunner::tools {

class TemplateFaults;

/// A loaded level as the game places its copy (the root at the origin, unturned): the world
/// positions of its objects, the trigger colliders of its spots, gates, icebergs and geysers,
/// and its settings. Only transforms and colliders are made, in a scene of its own in which
/// nothing wakes, so no game code runs. A level too large for the game is counted, not placed.
class LevelLayout {
public:
    enum class Kind { Spot, Gate, Iceberg, Geyser };
    /// "spot", "gate", "iceberg" or "geyser".
    static std::string_view KindName(Kind kind);

    /// A spot, gate, iceberg or geyser of the level.
    struct Mark {
        Kind kind;
        std::string name;
        /// Pointer into the file of the object's position, or of the object of the file that
        /// placed it (it may be inside a placed template).
        std::string pointer;
        /// World position, in track units.
        glm::vec3 position;
        /// The first collider on its object (the one its trigger is), or null.
        const engine::physics::Collider* trigger;
    };

    /// The finish platform that the level's settings name.
    struct Platform {
        std::string name;
        /// Pointer into the file of its position or of its object.
        std::string pointer;
        /// World position, in track units.
        glm::vec3 position;
    };

    /// Lays out what `level` loaded (its Loaded() set and not a scene).
    explicit LevelLayout(const TemplateFaults& level);
    ~LevelLayout();
    LevelLayout(const LevelLayout&) = delete;
    LevelLayout& operator=(const LevelLayout&) = delete;

    /// Objects of the level, every object of its placed templates counted.
    int Objects() const { return _objects; }
    /// Colliders of the level, counted the same way.
    int Colliders() const { return _colliders; }
    /// False when the level holds more objects or colliders than the game places: then only
    /// the counts are set.
    bool Placed() const { return _scene != nullptr; }

    /// Every spot, gate, iceberg and geyser, in the order of the file.
    const std::vector<Mark>& Marks() const { return _marks; }
    /// The LevelSettings on the root with the values the level sets (references left unset),
    /// or null when the root has none.
    const FloeRunner::LevelSettings* Settings() const;
    /// Pointer into the file of the value or the component entry where the settings' field
    /// `name` is set; the entry's (or the root's) when this file does not set it.
    std::string SettingPointer(std::string_view name) const;
    /// The object that `_finalPlatform` names; none when it names none.
    const std::optional<Platform>& FinalPlatform() const { return _platform; }
    /// Pointers of the objects below the root that hold a LevelSettings too.
    const std::vector<std::string>& StraySettings() const { return _straySettings; }

private:
    using Pointer = nlohmann::json::json_pointer;
    /// Where an object of the file is written, for the faults of its objects.
    struct Origin {
        Pointer at;
        bool hasPosition;
    };

    bool IsCollider(const engine::assets::ComponentType& type);
    void Count(const engine::assets::TemplateNode& node);
    /// Makes the object of `node` under `parent`; `own` is its object in the file (null when
    /// it comes from a placed template), at `at`.
    void Place(const engine::assets::TemplateNode& node, engine::core::Transform* parent,
               const nlohmann::json* own, const Pointer& at);
    /// Pointer into the file of the object of `transform`, of its position when `position`
    /// and the file gives it one.
    std::string PointerOf(const engine::core::Transform& transform, bool position) const;
    void FindPlatform();

    const TemplateFaults* _level;
    int _objects = 0;
    int _colliders = 0;
    std::map<const engine::assets::ComponentType*, bool> _isCollider;
    std::unique_ptr<engine::core::Scene> _scene;
    engine::core::Transform* _root = nullptr;
    std::unordered_map<const engine::core::Transform*, Origin> _origins;
    std::vector<Mark> _marks;
    std::unique_ptr<engine::core::Component> _settings;
    // The root's LevelSettings as loaded, and its entry in the file.
    const engine::assets::ComponentEntry* _settingsValues = nullptr;
    std::optional<Pointer> _settingsEntry;
    std::optional<Platform> _platform;
    std::vector<std::string> _straySettings;
};

}  // namespace floerunner::tools
