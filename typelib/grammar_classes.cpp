// Type-library entry of the parser engine. Its callers bind by dispatch id, so every member has
// the fixed id they use; the property's get and put share id 1.
#include "grammar/engine.h"
#include "runtime/binding.h"

namespace xal {
namespace {

void RegisterGrammarEngine() {
  using E = grammar::GrammarEngine;
  ClassBuilder<E>("GrammarEngine").Creatable()
      .Get<&E::TrimReductions>("TrimReductions").Id(1)
      .Put<&E::SetTrimReductions>("TrimReductions", {Param("Value")}).Id(1)
      .Method<&E::LoadCompiledGrammar>("LoadCompiledGrammar", {Param("Path")}).Id(5)
      .Method<&E::Parse>("Parse", {Param("Text")}).Id(6)
      .Method<&E::SetStartSymbol>("SetStartSymbol", {Param("Name")}).Id(7)
      .Method<&E::Child>("Child", {Param("Node"), Param("Index")}).Id(19)
      .Method<&E::ChildCount>("ChildCount", {Param("Node")}).Id(20)
      .Method<&E::SymbolName>("SymbolName", {Param("Node")}).Id(21)
      .Method<&E::TokenText>("TokenText", {Param("Node")}).Id(22)
      .Method<&E::IsTerminal>("IsTerminal", {Param("Node")}).Id(25);
}

const bool kRegistered = (RegisterGrammarEngine(), true);

}  // namespace
}  // namespace xal
