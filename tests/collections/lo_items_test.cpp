// LOItems: positions kept in each item's Index through adds, inserts and removals; the keyed
// collection's errors for missing and duplicate keys; the case rule of Caption and ToolTipText;
// and the weak tie from an item to its list.
#include "collections/lo_items.h"

#include <gtest/gtest.h>

#include "error_of.h"

#include <functional>

#include "runtime/dispatch.h"

namespace xal {
namespace {

using ::xal::test::ErrorOf;

// "key:index" of every item in collection order.
std::string Indices(const LOItems& list) {
  // Each entry's value is the item itself; a blank goes only between entries, so an item added
  // without a key shows as ":3".
  std::string s;
  for (const auto& e : list.items()) {
    if (!s.empty()) s += ' ';
    s += e.value->Key() + ":" + std::to_string(e.value->Index());
  }
  return s;
}

// All steps act on the same list, so each expected string holds every earlier step; removing
// position 2 from a, b, c drops c's Index from 3 to 2.
TEST(LOItems, IndicesFollowPositions) {
  auto list = MakeRef<LOItems>();
  // The lambdas capture list by reference, so every step changes the one list created above.
  const struct { const char* what; std::function<void()> act; const char* expected; } steps[] = {
      {"add a", [&] { list->Add("A", "a"); }, "a:1"}, {"add b", [&] { list->Add("B", "b"); }, "a:1 b:2"},
      {"add c", [&] { list->Add("C", "c"); }, "a:1 b:2 c:3"},
      {"remove the second", [&] { list->Remove(Variant(2)); }, "a:1 c:2"},
      {"add d before the first", [&] { list->Add("D", "d", Variant(1)); }, "d:1 a:2 c:3"},
      {"add e after key a", [&] { list->Add("E", "e", Variant::Missing(), Variant("A")); }, "d:1 a:2 e:3 c:4"},
      {"remove by key in other case", [&] { list->Remove(Variant("D")); }, "a:1 e:2 c:3"},
      {"remove the last", [&] { list->Remove(Variant(3)); }, "a:1 e:2"},
      {"add without a key", [&] { list->Add("F"); }, "a:1 e:2 :3"},
  };
  // Steps run in array order, and that order matters: "remove the last" at position 3 is c only
  // because d was removed just before.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(Indices(*list), s.expected);
  }
}

// Each row is checked against the unchanged two-item list, so a failing call must not leave a
// partial insert or removal behind.
TEST(LOItems, FailuresReachTheCallerAndChangeNothing) {
  auto list = MakeRef<LOItems>();
  list->Add("A", "a");
  list->Add("B", "b");
  // The expected values are the error numbers ErrorOf returns. Asking for Before and After
  // together gives the same number as a missing key.
  const struct { const char* what; std::function<void()> call; int expected; } rows[] = {
      {"Item of a missing key", [&] { list->Item(Variant("zz")); }, 5},
      {"Item at position 0", [&] { list->Item(Variant(0)); }, 9},
      {"Item past the end", [&] { list->Item(Variant(3)); }, 9},
      {"Item of Null", [&] { list->Item(Variant::Null()); }, 13},
      {"Remove of a missing key", [&] { list->Remove(Variant("zz")); }, 5},
      {"Remove past the end", [&] { list->Remove(Variant(3)); }, 9},
      {"Add of a key already there, other case", [&] { list->Add("X", "B"); }, 457},
      {"Add before a missing key", [&] { list->Add("X", "x", Variant("zz")); }, 5},
      {"Add with Before and After both", [&] { list->Add("X", "x", Variant(1), Variant(2)); }, 5},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Checking the indices after every row also shows that no earlier failing row left a trace.
    EXPECT_EQ(ErrorOf(r.call), r.expected);
    EXPECT_EQ(Indices(*list), "a:1 b:2");
  }
}

TEST(LOItems, ExistsNeverFails) {
  auto list = MakeRef<LOItems>();
  list->Add("A", "a");
  list->Add("Anon");  // reached by position only
  // Exists takes either a position or a key; the whole-number double 1.0 counts as position 1,
  // like the integer 1.
  const struct { Variant key; bool expected; } rows[] = {
      {Variant("a"), true}, {Variant("A"), true}, {Variant(1), true}, {Variant(1.0), true}, {Variant("b"), false},
      {Variant(""), false},       // the empty key of an item added without one
      {Variant(3), false},        // past the end
      {Variant(0), false},        // positions start at 1
      {Variant::Null(), false},   // neither a position nor a key
      {Variant(SafeArray()), false},
  };
  // Null and an array are neither a position nor a key, and they give false rather than an error.
  for (const auto& r : rows) {
    SCOPED_TRACE(DebugString(r.key));
    EXPECT_EQ(list->Exists(r.key), r.expected);
  }
}

// A new Caption or ToolTipText is kept only if it differs from the old one ignoring case, so
// "AMOUNT" keeps "Amount" and "ÕUN" keeps "Õun", while a trailing blank counts as a real change.
TEST(LOItems, CaptionAndToolTipKeepTheirSpellingForACaseOnlyChange) {
  const struct { const char* before; const char* assigned; const char* after; } rows[] = {
      {"Amount", "AMOUNT", "Amount"},  // same text ignoring case: not assigned
      {"Amount", "amount", "Amount"}, {"Õun", "ÕUN", "Õun"}, {"Amount", "Amount ", "Amount "},
      {"Amount", "Sum", "Sum"}, {"Amount", "", ""}, {"", "x", "x"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.before) + " <- " + r.assigned);
    // Each row uses a fresh item, so no spelling carries over from the previous row.
    LOItem item;
    item.SetCaption(r.before);
    item.SetToolTipText(r.before);
    item.SetCaption(r.assigned);
    item.SetToolTipText(r.assigned);
    EXPECT_EQ(item.Caption(), r.after);
    EXPECT_EQ(item.ToolTipText(), r.after);
  }
}

// The WeakRef observes the list without owning it, so it can report when the list is destroyed.
TEST(LOItems, AnItemOutlivingItsListDoesNotKeepItAlive) {
  Ref<LOItem> survivor;
  WeakRef<LOItems> watch;
  {
    // The list's only strong reference is this local one, so it dies at the closing brace unless
    // an item holds it.
    auto list = MakeRef<LOItems>();
    watch = list;
    survivor = list->Add("Name", "name");
    list->Add("Other", "other");
    EXPECT_EQ(survivor->List(), list);
  }
  EXPECT_TRUE(watch.expired());          // the item's back reference did not hold the list
  EXPECT_EQ(survivor->List(), nullptr);  // and the item knows its list is gone
  EXPECT_EQ(survivor->Caption(), "Name");
  // The item keeps the position it last had, position 1 here.
  EXPECT_EQ(survivor->Index(), 1);
}

// Remove and Clear detach items: List() becomes null, while Index keeps its last value and is not
// renumbered.
TEST(LOItems, RemovedAndClearedItemsLeaveTheList) {
  auto list = MakeRef<LOItems>();
  Ref<LOItem> a = list->Add("A", "a");
  Ref<LOItem> b = list->Add("B", "b");
  Ref<LOItem> c = list->Add("C", "c");
  list->Remove(Variant("a"));
  EXPECT_EQ(a->List(), nullptr);
  EXPECT_EQ(a->Index(), 1);
  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(b->List(), nullptr);
  EXPECT_EQ(b->Index(), 1);  // indices of items held elsewhere stay as they were
  EXPECT_EQ(c->Index(), 2);
  // After Clear the key "b" can be used again; while b was still in the list, this Add would have
  // raised 457.
  Ref<LOItem> d = list->Add("D", "b");  // the old keys are free again
  EXPECT_EQ(d->Index(), 1);
}

// The same list driven through dispatch by member name, the way a script reaches it.
TEST(LOItems, ByNameFromAScript) {
  ObjectRef list = CreateObject("LOItems");
  Variant a = Call(list, "Add", {Variant("Code"), Variant("code")});
  Call(list, "Add", {Variant("Name"), Variant("name")});
  // The third argument is Before, so Id goes in front and Code moves to position 2; Index comes
  // back as a 16-bit integer.
  Variant first = Call(list, "Add", {Variant("Id"), Variant("id"), Variant(1)});
  EXPECT_EQ(GetProperty(first.AsObject(), "Index"), Variant(int16_t{1}));
  EXPECT_EQ(GetProperty(a.AsObject(), "Index"), Variant(int16_t{2}));
  EXPECT_EQ(GetProperty(list, "Count"), Variant(3));
  std::vector<Variant> key{Variant("NAME")};
  // Member 0 is the default member, Item. "NAME" matches regardless of case and is position 3
  // after the insert (Id, Code, Name).
  EXPECT_EQ(Invoke(list, 0, MemberKind::Get, key).AsObject(), Call(list, "Item", {Variant(3)}).AsObject());
  EXPECT_EQ(ErrorOf([&] { Call(list, "Item", {Variant("missing")}); }), 5);
  EXPECT_EQ(ErrorOf([&] { Call(list, "Add", {Variant("Again"), Variant("CODE")}); }), 457);
  EXPECT_EQ(Call(list, "Exists", {Variant("missing")}), Variant(false));
  // Removing Id at position 1 moves Code down to 1.
  Call(list, "Remove", {Variant(1)});
  EXPECT_EQ(GetProperty(a.AsObject(), "Index"), Variant(int16_t{1}));

  ObjectRef item = a.AsObject();
  // Each property is put and then read back; a put may convert the value, so Skip set to 1 reads
  // True and Width reads back as a 16-bit integer.
  const struct { const char* property; Variant value; Variant expected; } rows[] = {
      {"Visible", Variant(true), Variant(true)}, {"Skip", Variant(1), Variant(true)},
      {"Width", Variant(1200), Variant(int16_t{1200})}, {"Name", Variant("fldCode"), Variant("fldCode")},
      {"Locked", Variant(true), Variant(true)}, {"Script", Variant("s"), Variant("s")},
      {"Show", Variant("sh"), Variant("sh")}, {"When", Variant("w"), Variant("w")},
      {"Valid", Variant("v"), Variant("v")}, {"AddNew", Variant("an"), Variant("an")},
      {"Delete", Variant("d"), Variant("d")}, {"Filter", Variant("f"), Variant("f")},
      {"Order", Variant("o"), Variant("o")},
      {"Caption", Variant("CODE"), Variant("Code")},  // differs in case only: unchanged
      {"Enabled", Variant(true), Variant(true)}, {"ToolTipText", Variant("Tip"), Variant("Tip")},
      {"Tag", Variant(2.5), Variant(2.5)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.property);
    PutProperty(item, r.property, r.value);
    EXPECT_EQ(GetProperty(item, r.property), r.expected);
  }
  EXPECT_EQ(ErrorOf([&] { PutProperty(item, "Index", Variant(5)); }), 438);  // read-only
  EXPECT_EQ(ErrorOf([&] { PutProperty(item, "Width", Variant(40000)); }), 6);  // Width is 16-bit
  // Id is gone, so the first element of the NewEnum array is Code, the item just changed.
  Variant all = GetProperty(list, "NewEnum");
  ASSERT_TRUE(all.IsArray());
  EXPECT_EQ(all.AsArray().Elements().front().AsObject(), item);
}

}  // namespace
}  // namespace xal
