// libFuzzer target for the parser engine with the shipped expression grammar: arbitrary text is
// parsed (with the tree trimmed or in full, by the first byte), every node of a tree is visited
// through the late-bound calls the evaluator makes, and the evaluator computes the text. A parse
// that fails, an empty value or a VbError from a tree query are the expected outcomes; a crash,
// undefined behaviour, a tree whose nodes are not each reached exactly once, or a VbError out of
// the evaluator is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "expr/expr_parser.h"
#include "expr/grammar_file.h"
#include "grammar/engine.h"
#include "runtime/convert.h"
#include "runtime/dispatch.h"

namespace {

using namespace xal;

Variant ById(const ObjectRef& e, int32_t id, std::vector<Variant> args, MemberKind kind = MemberKind::Method) {
  return Invoke(e, id, kind, args);
}

// Visits every node once, without recursion; aborts when the tree is not a tree.
void Walk(const ObjectRef& e, int32_t nodeCount) {
  std::vector<char> seen(static_cast<size_t>(nodeCount) + 1);
  std::vector<int32_t> todo{1};
  int32_t visited = 0;
  while (!todo.empty()) {
    const int32_t node = todo.back();
    todo.pop_back();
    if (node < 1 || node > nodeCount || seen[static_cast<size_t>(node)]) std::abort();
    seen[static_cast<size_t>(node)] = 1;
    ++visited;
    (void)ById(e, 21, {Variant(node)});
    (void)ById(e, 22, {Variant(node)});
    const bool terminal = CBool(ById(e, 25, {Variant(node)}));
    const int32_t n = CLng(ById(e, 20, {Variant(node)}));
    if (terminal && n != 0) std::abort();
    for (int32_t i = 0; i < n; ++i) todo.push_back(CLng(ById(e, 19, {Variant(node), Variant(i)})));
  }
  if (visited != nodeCount) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ObjectRef engine = [] {
    ObjectRef e = CreateObject("GrammarEngine");
    if (!CBool(ById(e, 5, {Variant(GrammarFilePath())}))) std::abort();  // the grammar must load
    return e;
  }();
  static Ref<ExprParser> parser = [] {
    auto p = MakeRef<ExprParser>();
    if (!p->Init(nullptr, nullptr)) std::abort();
    return p;
  }();
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  ById(engine, 1, {Variant((data[0] & 1) != 0)}, MemberKind::Put);
  if (CBool(ById(engine, 6, {Variant(text)})))
    Walk(engine, std::static_pointer_cast<grammar::GrammarEngine>(engine)->NodeCount());
  try {
    (void)parser->Evaluate(text);
  } catch (...) {
    std::abort();  // the evaluator must turn every failure into an empty value
  }
  return 0;
}
