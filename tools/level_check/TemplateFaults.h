#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"

namespace floerunner::tools {

class FaultList;

/// Every fault that the engine's template loader finds in one template text, not only the first
/// one it stops at: the text is loaded again and again, each time with the value of the last
/// fault taken out (the member, the list entry or the whole field value), until it loads. Faults
/// come in the loader's order, with its messages, and with pointers into the file as written.
/// A fault that cannot be taken out (bad JSON, a document that is no object, a fault of a
/// placed template that this text causes) ends the search.
///
/// Each load reads the whole text and copies the templates it places: kMaxBytesLoaded bounds
/// the time a large file with many faults costs, the fault list's cap the number of loads of a
/// small one.
class TemplateFaults {
public:
    /// Most bytes of JSON loaded in all while faults are taken out, the templates placed counted
    /// each time (a shipped level comes to about 30 KiB).
    static constexpr std::size_t kMaxBytesLoaded = 64u << 20;

    /// Looks for the faults of `text`, read from `file` (named in the faults of placed
    /// templates), adding them to `faults`. Nested templates resolve through Resources, whose
    /// roots and components must be set up.
    TemplateFaults(std::string_view text, const std::string& file, FaultList& faults);

    /// The text loads as it is.
    bool Clean() const { return _clean; }
    /// What loaded once the faulty values were taken out; null when nothing did.
    const engine::assets::Template* Loaded() const { return _loaded ? &*_loaded : nullptr; }
    /// The document Loaded was made from, with the faulty values taken out.
    const nlohmann::json& Document() const { return _document; }
    /// The pointer into the file as written of the value at `pointer` in Document.
    std::string InFile(const std::string& pointer) const;

private:
    using Pointer = nlohmann::json::json_pointer;

    /// Faults of the nested templates placed by the object `node` at `at` and below it; their
    /// "template" (and "overrides") taken out; true when any was.
    bool CheckPlaced(nlohmann::json& node, const Pointer& at, FaultList& faults);
    /// Loads the document until it loads or no more can be taken out; `text` is the file's own
    /// text, none when the document no longer is what it says.
    void LoadUntilClean(std::optional<std::string_view> text, const std::string& file,
                        FaultList& faults);
    /// Takes out the value whose fault the loader names at `pointer`; false when nothing can be.
    bool TakeOut(const std::string& pointer);
    /// Removes element `index` of `list`, the array at `at`, and notes it for InFile.
    void RemoveElement(nlohmann::json& list, const Pointer& at, std::size_t index);

    nlohmann::json _document;
    // Original indices of the elements removed from each array, by the array's pointer in the
    // file; sorted.
    std::map<std::string, std::vector<std::size_t>> _removed;
    // JSON bytes of the templates placed by the file, each counted every time it is placed.
    std::size_t _placedBytes = 0;
    std::optional<engine::assets::Template> _loaded;
    bool _clean = false;
};

}  // namespace floerunner::tools
