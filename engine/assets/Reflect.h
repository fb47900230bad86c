#pragma once

// What a component or record header needs to declare its static Reflect. The source file that
// defines Reflect includes TypeBuilder.h or StructFields.h; keeping those (and with them the JSON
// library) out of headers keeps every file that merely uses a component quick to compile.

namespace engine::assets {

template <class C>
class TypeBuilder;

template <class S>
class StructFields;

}  // namespace engine::assets
