#pragma once

// What a component's header needs to declare `static void describe(TypeBuilder<T>&)` and to name
// its enumerations (`EnumNames<E>`): the reflection templates by name only, so the header carries
// neither the JSON library nor the type registry. The .cpp that writes describe() includes
// TypeRegistry.h.
namespace wf {

template <class T>
class TypeBuilder;

// Enumerations read as their integer value or as one of the names a type lists in
// `static constexpr std::array<const char*, N> kNames` on a traits struct EnumNames<E>.
template <class E>
struct EnumNames;

// How one field type reads from and writes to JSON (specialisations in TypeRegistry.h or in the
// .cpp of the component that has the field). A field type used by several components may declare
// its specialisation in its header with JsonFwd.h and this LoadContext.
template <class V, class Enable = void>
struct FieldCodec;
class LoadContext;

}  // namespace wf
