/*
 * Turns a parsed template into live objects in a scene. The public functions differ in how they
 * place and return the roots, and Copy does the work for them. Copier walks the template nodes
 * twice, first creating objects and components, then feeding the stored JSON values to the field
 * readers; the second walk is matched to the first by position. CopyContext serves those readers
 * by resolving reference paths to the new objects.
 */
#include "engine/assets/Instantiate.h"

#include <algorithm>

#include "engine/assets/ComponentType.h"
#include "engine/assets/FieldError.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"

namespace engine::assets {

using core::GameObject;
using core::Transform;

namespace {

// References resolve among the copies just made: below one root, or, for a scene, among all of
// its roots by the first name of the path.
class CopyContext final : public ReadContext {
public:
    // A null root means that paths start with the name of one of the roots. The vector is kept by
    // pointer, so it must outlive the context.
    CopyContext(GameObject* root, const std::vector<GameObject*>& roots)
        : _root(root), _roots(&roots) {}
    bool Checking() const override { return false; }
    GameObject* FindObject(std::string_view path) const override {
        if (_root) {
            Transform* t = _root->GetTransform().Find(path);
            return t ? &t->GetGameObject() : nullptr;
        }
        const auto slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        // If two roots share a name, the first is taken. For "Ship/Hull", the root "Ship" is found
        // here and "Hull" is then searched for below it.
        auto it = std::find_if(_roots->begin(), _roots->end(),
                               [&](GameObject* g) { return g->Name() == first; });
        if (it == _roots->end()) {
            return nullptr;
        }
        if (slash == std::string_view::npos) {
            return *it;
        }
        Transform* t = (*it)->GetTransform().Find(path.substr(slash + 1));
        return t ? &t->GetGameObject() : nullptr;
    }
    // The codecs in FieldCodec.h ask this only when Checking() is true, which it never is here.
    bool WillHave(std::string_view, bool (*)(const core::Component&)) const override {
        return false;
    }

private:
    GameObject* _root;
    const std::vector<GameObject*>* _roots;
};

class Copier {
public:
    explicit Copier(core::Scene& scene) : _scene(&scene) {}

    // Makes the object tree; nothing wakes meanwhile (the scene's waking is held).
    GameObject& Build(const TemplateNode& node, Transform* parent) {
        GameObject& object = _scene->CreateGameObject(node.name, parent);
        object.SetActive(node.active);
        object.SetTag(node.tag);
        Transform& t = object.GetTransform();
        t.SetLocalPosition(node.position);
        t.SetLocalRotation(node.rotation);
        t.SetLocalScale(node.scale);
        for (const ComponentEntry& declared : node.components) {
            // SetFields pairs components with their entries by index, so they must be added in the
            // order the node declares them.
            object.AddComponent(declared.type->Create());
        }
        for (const TemplateNode& child : node.children) {
            Build(child, &t);
        }
        return object;
    }

    void SetFields(const TemplateNode& node, GameObject& object,
                   const std::vector<GameObject*>& roots, bool isScene) {
        for (std::size_t i = 0; i < node.components.size(); ++i) {
            core::Component& component = *object.Components()[i];
            for (const FieldValue& v : node.components[i].values) {
                // References in a value may be relative to an ancestor: contextUp counts the
                // parents to climb, so 0 resolves from this object and 2 from its grandparent.
                GameObject* contextRoot = &object;
                for (int up = 0; up < v.contextUp && contextRoot; ++up) {
                    Transform* p = contextRoot->GetTransform().Parent();
                    contextRoot = p ? &p->GetGameObject() : nullptr;
                }
                // Climbing past the top leaves null. A scene keeps it, which selects the search by
                // root name; any other template falls back to its first root.
                if (!contextRoot && !isScene) {
                    contextRoot = roots.front();
                }
                CopyContext context(contextRoot, roots);
                try {
                    v.field->Read(v.value, component, context);
                } catch (const FieldError& e) {
                    // A bad value costs that one field: the fault is logged with its file and
                    // pointer, and the remaining fields are still set.
                    core::Log::Error(*v.file + ": " + v.pointer.String() + e.SubPointer() + ": " +
                                     e.what());
                }
            }
        }
        const auto& children = object.GetTransform().Children();
        // Relies on Children() listing the copies in the order Build made them.
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            SetFields(node.children[i], children[i]->GetGameObject(), roots, isScene);
        }
    }

private:
    core::Scene* _scene;
};

// Builds every root, sets the fields once all objects exist (references may point forward),
// places the roots, then lets their components wake: every object of the copy is in place and
// findable before the first Awake runs.
template <class Place>
std::vector<GameObject*> Copy(core::Scene& scene, const Template& source, Transform* parent,
                              Place place) {
    Copier copier(scene);
    std::vector<GameObject*> roots;
    scene.SuspendWaking();
    for (const TemplateNode& node : source.Roots()) {
        roots.push_back(&copier.Build(node, parent));
    }
    for (std::size_t i = 0; i < roots.size(); ++i) {
        copier.SetFields(source.Roots()[i], *roots[i], roots, source.IsScene());
        place(*roots[i]);
    }
    scene.ResumeWaking(roots);
    return roots;
}

}  // namespace

GameObject& Instantiate(core::Scene& scene, const Template& source, Transform* parent) {
    // The template must have at least one root, since front() of an empty vector is undefined.
    return *Copy(scene, source, parent, [](GameObject&) {}).front();
}

GameObject& Instantiate(core::Scene& scene, const Template& source, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
    return *Copy(scene, source, parent, [&](GameObject& root) {
                // The world position and rotation replace the template's own, while its local
                // scale stays as built.
                root.GetTransform().SetPosition(position);
                root.GetTransform().SetRotation(rotation);
            }).front();
}

std::vector<GameObject*> InstantiateAll(core::Scene& scene, const Template& source) {
    return Copy(scene, source, nullptr, [](GameObject&) {});
}

}  // namespace engine::assets
