// Finding components by type: the same objects in the same order as a walk over every component
// would give, while a query looks only at its own type.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"

using engine::Engine;

namespace {

struct Tagged {
  virtual ~Tagged() = default;
  virtual const std::string& label() const = 0;
};
// Two types and an interface that only some of each implement.
struct Alpha : engine::Component {
  explicit Alpha(std::string n) { SetName(std::move(n)); }
};
struct Beta : engine::Component {
  explicit Beta(std::string n) { SetName(std::move(n)); }
};
struct TaggedAlpha : Alpha, Tagged {
  using Alpha::Alpha;
  const std::string& label() const override { return name(); }
};
struct TaggedBeta : Beta, Tagged {
  using Beta::Beta;
  const std::string& label() const override { return name(); }
};

template <typename T>
std::string Names(Engine& e, bool includeInactive = false) {
  std::string out;
  for (T* t : e.FindObjectsOfType<T>(includeInactive)) out += dynamic_cast<engine::Object*>(t)->name();
  return out;
}

struct World {
  Engine e;
  std::vector<engine::GameObject*> objects;
  // One object per letter; upper case an Alpha, lower case a Beta, '*' after it adds the interface.
  void Make(const std::string& recipe) {
    for (std::size_t i = 0; i < recipe.size(); ++i) {
      const char c = recipe[i];
      if (c == '*') continue;
      const bool tagged = i + 1 < recipe.size() && recipe[i + 1] == '*';
      auto& g = e.CreateObject(std::string(1, c));
      const std::string n(1, c);
      if (std::isupper(static_cast<unsigned char>(c))) {
        if (tagged) g.AddComponent<TaggedAlpha>(n); else g.AddComponent<Alpha>(n);
      } else {
        if (tagged) g.AddComponent<TaggedBeta>(n); else g.AddComponent<Beta>(n);
      }
      objects.push_back(&g);
    }
  }
  engine::GameObject& Get(char name) {
    for (auto* g : objects)
      if (g->name() == std::string(1, name)) return *g;
    throw std::runtime_error("no object");
  }
};

struct Case {
  const char* what;
  std::function<void(World&)> act;
  const char* alphas;          // active, by FindObjectsOfType<Alpha>
  const char* alphasInactive;  // includeInactive
  const char* tagged;          // active, through the interface
};

}  // namespace

TEST(TypeQueries, MatchCreationOrderThroughLifeChanges) {
  const std::vector<Case> cases = {
      {"types asked for first after the objects exist", [](World&) {}, "AC", "AC", "bC"},
      {"objects made after the first query join in creation order",
       [](World& w) {
         Names<Alpha>(w.e);
         Names<Tagged>(w.e);
         w.Make("D*e*F");
       },
       "ACDF", "ACDF", "bCDe"},
      {"an inactive object is left out unless asked, then back in its place",
       [](World& w) {
         Names<Alpha>(w.e);
         w.Get('A').SetActive(false);
       },
       "C", "AC", "bC"},
      {"reactivated", [](World& w) {
         w.Get('A').SetActive(false);
         Names<Alpha>(w.e);
         w.Get('A').SetActive(true);
       },
       "AC", "AC", "bC"},
      {"a disabled component still counts, as an object query does", [](World& w) {
         w.e.FindObjectOfType<Alpha>()->SetEnabled(false);
       },
       "AC", "AC", "bC"},
      {"an inactive parent hides its children", [](World& w) {
         auto& child = w.Get('C').CreateChild("G");
         child.AddComponent<TaggedAlpha>("G");
         Names<Tagged>(w.e);
         w.Get('C').SetActive(false);
       },
       "A", "ACG", "b"},
      {"destroyed objects and components go at the frame's end", [](World& w) {
         Names<Alpha>(w.e);
         Names<Tagged>(w.e);
         w.e.Destroy(&w.Get('A'));
         w.e.Destroy(w.Get('b').GetComponent<Beta>());
         w.e.Step(0.02f);
       },
       "C", "C", "C"},
      {"a component added later to an earlier object comes after the later objects", [](World& w) {
         Names<Alpha>(w.e);
         w.Get('b').AddComponent<Alpha>("X");
       },
       "ACX", "ACX", "bC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.Make("Ab*C*");
    c.act(w);
    EXPECT_EQ(Names<Alpha>(w.e), c.alphas);
    EXPECT_EQ(Names<Alpha>(w.e, true), c.alphasInactive);
    EXPECT_EQ(Names<Tagged>(w.e), c.tagged);
    const Alpha* first = w.e.FindObjectOfType<Alpha>();
    EXPECT_EQ(first ? first->name() : "", std::string(c.alphas).substr(0, 1));
  }
}

TEST(TypeQueries, SurvivorsOfASceneLoadKeepTheirPlaceAndTheRestGo) {
  Engine e;
  int builds = 0;
  e.RegisterScene("Level", [&](engine::Scene& s) {
    const std::string n = std::to_string(++builds);
    s.CreateObject("level").AddComponent<Alpha>("L" + n);
    if (builds == 1) e.DontDestroyOnLoad(s.CreateObject("keep"));
  });
  e.LoadScene("Level");
  e.persistentScene().Find("keep")->AddComponent<Alpha>("K");
  EXPECT_EQ(Names<Alpha>(e), "L1K");
  e.LoadScene("Level");
  EXPECT_EQ(Names<Alpha>(e), "KL2");
  e.LoadScene("Level");
  EXPECT_EQ(Names<Alpha>(e), "KL3");
}

TEST(TypeQueries, ChangesMadeWhileAQueryWalksAreSafeAndSeenByTheNextQuery) {
  Engine e;
  e.RegisterScene("Level", [](engine::Scene& s) {
    for (const char* n : {"A", "B"}) s.CreateObject(n).AddComponent<Alpha>(n);
  });
  e.LoadScene("Level");
  auto& keeper = e.CreateObject("keeper");
  e.DontDestroyOnLoad(keeper);
  std::string seen;
  int added = 0;
  // Enough additions to move the list's storage while it is walked.
  e.ForEachObjectOfType<Alpha>([&](Alpha* a) {
    seen += a->name();
    for (int i = 0; i < 100; ++i, ++added) keeper.AddComponent<Alpha>("n");
    return true;
  });
  EXPECT_EQ(seen, "AB");
  EXPECT_EQ(e.FindObjectsOfType<Alpha>().size(), 2u + added);

  // A load out of a frame frees the scene at once, in the middle of the walk.
  seen.clear();
  e.ForEachObjectOfType<Alpha>([&](Alpha* a) {
    seen += a->name();
    if (a->name() == "A") e.LoadScene("Level");
    return true;
  });
  EXPECT_EQ(seen.substr(0, 1), "A");
  EXPECT_EQ(seen.find('B'), std::string::npos) << "the freed B was visited: " << seen;
  EXPECT_EQ(e.FindObjectsOfType<Alpha>().size(), 2u + added);
}

TEST(TypeQueries, AWarmQueryCastsNothingAndVisitsOnlyItsType) {
  World w;
  w.Make("AbbbbbbbbbbbC*bbbbbbbbbbb");
  int n = 0;
  auto count = [&](Alpha*) { return ++n > 0; };
  w.e.ForEachObjectOfType<Alpha>(count);
  const auto before = w.e.typeQueryCounts();
  n = 0;
  w.e.ForEachObjectOfType<Alpha>(count);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(w.e.typeQueryCounts().casts, before.casts);
  EXPECT_EQ(w.e.typeQueryCounts().visited - before.visited, 2u);
}

// A cast walks the type's bases, so registering many components of one type, or making a list over
// them, casts once per dynamic type and queried type, not once per component.
TEST(TypeQueries, ACastIsMadeOncePerDynamicTypeAndQueriedType) {
  World w;
  w.e.FindObjectsOfType<Alpha>();
  w.e.FindObjectsOfType<Tagged>();
  const auto before = w.e.typeQueryCounts().casts;
  w.Make("A*B*C*bcdE");  // seven components of three dynamic types, each tried against two lists
  EXPECT_EQ(w.e.typeQueryCounts().casts - before, 6u);
  EXPECT_EQ(Names<Tagged>(w.e), "ABC");
  EXPECT_EQ(Names<Alpha>(w.e), "ABCE");

  const auto beforeBeta = w.e.typeQueryCounts().casts;
  EXPECT_EQ(Names<Beta>(w.e), "bcd");  // a new list over what is there: one cast per dynamic type
  EXPECT_EQ(w.e.typeQueryCounts().casts - beforeBeta, 3u);
}
