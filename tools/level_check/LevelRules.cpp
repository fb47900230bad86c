/*
 * Judges a loaded level by the rules of the track and adds a fault for each breach it finds. Check
 * turns scenes away, lays the level out and compares the counts with the limits; only a placed
 * layout goes on to the track, overlap and finish checks, which work on its marks, settings and
 * platform. The fault list is input as well as output: Refused looks in it for values the loader
 * has already turned down, so that no rule judges a default in their place.
 */
#include "tools/level_check/LevelRules.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <glm/geometric.hpp>

#include "engine/assets/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/flow/GameConstants.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSettings.h"
#include "tools/level_check/FaultList.h"
#include "tools/level_check/LevelLayout.h"
#include "tools/level_check/TemplateFaults.h"

namespace floerunner::tools {

namespace {

using Mark = LevelLayout::Mark;
using FloeRunner::GameConstants;

// Uses the stream's default of six significant digits: 12.5 stays 12.5, and 1234567 becomes
// 1.23457e+06.
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The pointer of `name` in the file: a value at `at`, or a member of the object at `at`.
std::string MemberPointer(const std::string& at, const std::string& name) {
    // For "position", both "/children/2" and "/children/2/position" give "/children/2/position".
    // The slash in the test keeps a member such as "my_length" from passing for "_length".
    return EndsWith(at, "/" + name) ? at : at + "/" + name;
}

// A value that the loader refused was taken out, and the default that stands in for it says
// nothing of the level: the rules that read it wait until it is fixed.
bool Refused(const FaultList& faults, const std::string& at, const std::string& name) {
    return faults.HasAtOrBelow(MemberPointer(at, name));
}

std::string Named(const Mark& mark) {
    return std::string(LevelLayout::KindName(mark.kind)) + " \"" + mark.name + "\"";
}

// Where a spot or gate takes the ship: its trigger's world box, and for a sphere the ball
// itself, so that two balls side by side on a diagonal are not taken for touching.
struct Area {
    // Index into Marks(), kept because the areas are sorted along the track and the order of the
    // file is needed again for the fault.
    std::size_t mark;
    engine::physics::Aabb box;
    bool ball;
    // Half the box's size on x, which for a ball is its radius; Overlap reads it only for balls.
    float radius;
};

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Touching is not overlapping. Two balls of radius 1 whose centres differ by 1.5 on x and on z are
// about 2.12 apart, more than 2, so they are clear of each other although their boxes overlap.
bool Overlap(const Area& a, const Area& b) {
    if (a.ball && b.ball) {
        return glm::distance(a.box.Center(), b.box.Center()) < a.radius + b.radius;
    }
    if (a.ball || b.ball) {
        const Area& ball = a.ball ? a : b;
        const Area& box = a.ball ? b : a;
        const glm::vec3 centre = ball.box.Center();
        // The ball reaches the box when the box's nearest point is closer to the centre than the
        // radius.
        return glm::distance(box.box.ClosestPoint(centre), centre) < ball.radius;
    }
    for (int axis = 0; axis < 3; ++axis) {
        // One axis that separates the boxes is enough. Ranges 0 to 2 and 2 to 4 only share a face
        // and count as separate.
        if (!(a.box.min[axis] < b.box.max[axis] && b.box.min[axis] < a.box.max[axis])) {
            return false;
        }
    }
    return true;
}

void CheckTrack(const LevelLayout& layout, FaultList& faults) {
    const FloeRunner::LevelSettings* settings = layout.Settings();
    // Without a usable length only the rule about the end of the track is dropped; the others
    // still run.
    const bool knownLength =
        settings && !Refused(faults, layout.SettingPointer("_length"), "_length");
    for (const Mark& mark : layout.Marks()) {
        if (Refused(faults, mark.pointer, "position")) {
            continue;
        }
        const glm::vec3& p = mark.position;
        // Must come before the range tests, since NaN compares false with everything and would
        // pass them all. The height y plays no part.
        if (!std::isfinite(p.x) || !std::isfinite(p.z)) {
            faults.Add(mark.pointer, Named(mark) + " has no place on the track: x = " +
                                         Number(p.x) + ", z = " + Number(p.z));
            continue;
        }
        // Both edges belong to the road, as do z = 0 and z = _length below. The two tests are
        // independent, so one mark can get a fault for x and another for z.
        if (std::abs(p.x) > GameConstants::ROAD_WIDTH) {
            faults.Add(mark.pointer, Named(mark) + " is off the track: x = " + Number(p.x) +
                                         ", beyond the road's edges at x = ±" +
                                         Number(GameConstants::ROAD_WIDTH));
        }
        if (p.z < 0.0f) {
            faults.Add(mark.pointer, Named(mark) + " is before the start of the track: z = " +
                                         Number(p.z) + " < 0");
        } else if (knownLength && p.z > settings->Length()) {
            faults.Add(mark.pointer, Named(mark) + " is past the end of the track: z = " +
                                         Number(p.z) + " > _length " + Number(settings->Length()));
        }
    }
}

void CheckOverlaps(const LevelLayout& layout, FaultList& faults) {
    const std::vector<Mark>& marks = layout.Marks();
    std::vector<Area> areas;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const Mark& mark = marks[i];
        // Icebergs and geysers are left out, and so is a mark without a collider, which has no
        // area to compare.
        if ((mark.kind != LevelLayout::Kind::Spot && mark.kind != LevelLayout::Kind::Gate) ||
            !mark.trigger) {
            continue;
        }
        const engine::physics::Aabb box = mark.trigger->Bounds();
        if (!Finite(box.min) || !Finite(box.max) || Refused(faults, mark.pointer, "position")) {
            continue;  // off the track and said so, or placed where it was not meant to be
        }
        // Only spheres get the exact test; a collider of another shape is compared by its world
        // box.
        const bool ball = dynamic_cast<const engine::physics::SphereCollider*>(mark.trigger);
        areas.push_back(Area{i, box, ball, box.Extents().x});
    }
    // Along the track: each area meets only those that begin before it ends. The layout holds
    // at most as many areas as the game takes colliders.
    std::sort(areas.begin(), areas.end(), [](const Area& a, const Area& b) {
        // Equal starts are ordered by mark, because std::sort is not stable and the faults should
        // come in a fixed order. The finite test above matters here too: a NaN would break the
        // ordering.
        return a.box.min.z < b.box.min.z || (a.box.min.z == b.box.min.z && a.mark < b.mark);
    });
    for (std::size_t i = 0; i < areas.size(); ++i) {
        // Stops at the first area that begins at or behind this one's end, since all later ones
        // begin no earlier. With areas from 0 to 4, 3 to 5 and 6 to 8, the first is compared with
        // the second only.
        for (std::size_t j = i + 1; j < areas.size() && areas[j].box.min.z < areas[i].box.max.z;
             ++j) {
            if (!Overlap(areas[i], areas[j])) {
                continue;
            }
            // The fault goes to the mark later in the layout's order and names the earlier one,
            // whichever comes first along the track.
            const Mark& first = marks[std::min(areas[i].mark, areas[j].mark)];
            const Mark& second = marks[std::max(areas[i].mark, areas[j].mark)];
            // A false from Add ends the whole check. This bounds the work when many triggers share
            // one place: 100 of them make 4950 pairs.
            if (!faults.Add(second.pointer, "the trigger of " + Named(second) +
                                                " overlaps that of " + Named(first) + " (" +
                                                first.pointer + "): the ship takes both at once")) {
                return;
            }
        }
    }
}

// Needs a layout that has settings, since it reads them at once; Check calls it only then.
void CheckFinish(const LevelLayout& layout, FaultList& faults) {
    const float length = layout.Settings()->Length();
    const std::string lengthAt = layout.SettingPointer("_length");
    const bool knownLength = !Refused(faults, lengthAt, "_length");
    // Written as a negation so that a NaN length is a fault too.
    if (knownLength && !(length > 0.0f)) {
        faults.Add(lengthAt, "_length is " + Number(length) + ": a track must be longer than 0");
    }
    const auto& platform = layout.FinalPlatform();
    if (!platform) {
        // A reference to nothing is the loader's fault, at the field, already listed.
        const std::string at = layout.SettingPointer("_finalPlatform");
        if (!Refused(faults, at, "_finalPlatform")) {
            faults.Add(at, "no finish platform: LevelSettings._finalPlatform names no object");
        }
        return;
    }
    // A platform exactly at _length passes, while one with a NaN position does not.
    if (knownLength && !Refused(faults, platform->pointer, "position") &&
        !(platform->position.z >= length)) {
        faults.Add(platform->pointer, "the finish platform \"" + platform->name +
                                          "\" stands at z = " + Number(platform->position.z) +
                                          ", before the end of the track at _length " +
                                          Number(length));
    }
}

std::string More(int count, const char* what, int most) {
    return "holds " + std::to_string(count) + " " + what +
           " (every object of its placed templates counted), more than the " +
           std::to_string(most) + " a level may have: the game refuses it";
}

}  // namespace

bool LevelRules::Check(const TemplateFaults& level, FaultList& faults) {
    // A scene has no single root to lay out, so it must be turned away before the layout is built.
    if (level.Loaded()->IsScene()) {
        faults.Add("/objects", "a level is one object with LevelSettings, not a scene");
        return false;
    }
    const LevelLayout layout(level);
    // Both counts are tested before any return, so a level over both limits gets both faults.
    if (layout.Objects() > FloeRunner::LevelManager::MAX_LEVEL_OBJECTS) {
        faults.Add("",
                   More(layout.Objects(), "objects", FloeRunner::LevelManager::MAX_LEVEL_OBJECTS));
    }
    if (layout.Colliders() > FloeRunner::LevelManager::MAX_LEVEL_COLLIDERS) {
        faults.Add("", More(layout.Colliders(), "colliders",
                            FloeRunner::LevelManager::MAX_LEVEL_COLLIDERS));
    }
    // An unplaced layout has no settings either, so going on would wrongly report them as missing.
    if (!layout.Placed()) {
        return false;
    }
    if (!layout.Settings()) {
        faults.Add("", "the level's root has no LevelSettings: the game refuses it");
    }
    for (const std::string& pointer : layout.StraySettings()) {
        faults.Add(pointer, "LevelSettings below the level's root: the game reads only the root's");
    }
    CheckTrack(layout, faults);
    CheckOverlaps(layout, faults);
    if (layout.Settings()) {
        CheckFinish(layout, faults);
    }
    // Faults of track, overlap and finish do not change the result, because the game would place
    // such a level all the same.
    return layout.Settings() != nullptr;
}

}  // namespace floerunner::tools
