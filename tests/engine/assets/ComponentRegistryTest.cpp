/*
 * Exercises how a ComponentRegistry takes in component types: repeating an identical registration
 * changes nothing, while a clash of names throws std::logic_error and leaves the earlier entry in
 * place. The small types at the top carry the clashes in their Reflect functions, and a table
 * pairs each clash with the call that triggers it and the expected message. Each test builds its
 * own registry, so no entry carries over from one case to the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <typeindex>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/StructFields.h"
#include "engine/core/Component.h"

namespace engine::assets {
namespace {

using ::testing::HasSubstr;

class Hull : public core::Component {
public:
    static void Reflect(TypeBuilder<Hull>& type) { type.Field("speed", &Hull::speed); }
    float speed = 0.0f;
};

// Declares no Reflect of its own, so in its case the taken name "Hull" is what clashes.
class Sail : public core::Component {};

// Declares "speed" for templates and again as state.
class Doubled : public core::Component {
public:
    static void Reflect(TypeBuilder<Doubled>& type) {
        // The two declarations bind different members; sharing the name alone is enough to be
        // refused.
        type.Field("speed", &Doubled::speed).State("speed", &Doubled::spin);
    }
    float speed = 0.0f;
    float spin = 0.0f;
};

// Declares again a name that its base declares.
class Keel : public Hull {
public:
    // Base<Hull>() brings in Hull's "speed" first, so binding drift under that name collides with
    // an inherited field.
    static void Reflect(TypeBuilder<Keel>& type) { type.Base<Hull>().Field("speed", &Keel::drift); }
    float drift = 0.0f;
};

class Bell : public core::Component {
public:
    static void Reflect(TypeBuilder<Bell>& type) {
        type.Method("Ring", &Bell::Ring).Method("Ring", &Bell::Ring);
    }
    void Ring() {}
};

struct Knot {
    int turns = 0;
    // Takes StructFields instead of TypeBuilder because this is a record inside a component, not a
    // component.
    static void Reflect(StructFields<Knot>& fields) {
        fields.Field("turns", &Knot::turns).State("turns", &Knot::turns);
    }
};

TEST(ComponentRegistryTest, RegisteringATypeAgainUnderItsNameChangesNothing) {
    ComponentRegistry registry;
    registry.Add<Hull>("Hull");
    const ComponentType* first = registry.Find("Hull");
    registry.Add<Hull>("Hull");
    // The same address shows that the entry was not rebuilt, and the count of 1 below that "speed"
    // was not appended again.
    EXPECT_EQ(registry.Find("Hull"), first);
    EXPECT_EQ(first->Fields().size(), 1u);
}

struct BadRegistration {
    const char* label;
    void (*add)(ComponentRegistry&);
    const char* message;
    std::string rejectedName;  // must stay unregistered unless it is "Hull"
};

class BadRegistrationTest : public ::testing::TestWithParam<BadRegistration> {};

TEST_P(BadRegistrationTest, ThrowsWithTheNamesAndKeepsTheFirstRegistration) {
    ComponentRegistry registry;
    registry.Add<Hull>("Hull");
    try {
        GetParam().add(registry);
        // FAIL returns from the test, so the lookups below run only after a throw.
        FAIL() << "registered";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
    const ComponentType* hull = registry.Find("Hull");
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->Type(), std::type_index(typeid(Hull)));
    // Lookup by instance must agree with lookup by name; after the "Boat" case the type still
    // leads to its first name.
    EXPECT_EQ(registry.Find(Hull()), hull);
    // "Hull" is skipped because the line above the cases registered it rightfully.
    if (GetParam().rejectedName != "Hull") {
        EXPECT_EQ(registry.Find(GetParam().rejectedName), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadRegistrationTest,
    ::testing::Values(
        BadRegistration{"AnotherTypeUnderATakenName",
                        [](ComponentRegistry& r) { r.Add<Sail>("Hull"); },
                        "component type name \"Hull\" is registered for two types", "Hull"},
        BadRegistration{"ATypeUnderASecondName", [](ComponentRegistry& r) { r.Add<Hull>("Boat"); },
                        "one component type is registered as both \"Hull\" and \"Boat\"", "Boat"},
        BadRegistration{"AFieldNameTwice", [](ComponentRegistry& r) { r.Add<Doubled>("Doubled"); },
                        "component type \"Doubled\" declares two fields named \"speed\"",
                        "Doubled"},
        BadRegistration{"ABaseFieldNameAgain", [](ComponentRegistry& r) { r.Add<Keel>("Keel"); },
                        "component type \"Keel\" declares two fields named \"speed\"", "Keel"},
        BadRegistration{"AnOperationNameTwice", [](ComponentRegistry& r) { r.Add<Bell>("Bell"); },
                        "component type \"Bell\" declares two operations named \"Ring\"", "Bell"},
        BadRegistration{"ARecordFieldNameTwice",
                        [](ComponentRegistry&) { StructFields<Knot>::Get(); },
                        "declares two fields named \"turns\"", "Hull"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine::assets
