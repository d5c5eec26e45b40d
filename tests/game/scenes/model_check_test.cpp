// The content checker holds model files to what the game needs of them, naming file and node.
#include "game/scenes/model_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/platform/files.h"
#include "game/look/model_file.h"
#include "game/scenes/content_check.h"
#include "tests/game/look/glb_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The fixture's first buffer begins with the positions, three floats a vertex, so element 4 is the
// y of the second vertex. The pointer reaches into the model's own bytes: a write through it
// spoils the model itself, and resizing the buffer would leave it dangling.
float* Positions(tinygltf::Model& m) { return reinterpret_cast<float*>(m.buffers[0].data.data()); }
// The indices come straight after the positions: three vertices of three 4-byte floats take 36
// bytes.
std::uint32_t* Indices(tinygltf::Model& m) { return reinterpret_cast<std::uint32_t*>(m.buffers[0].data.data() + 36); }

}  // namespace

TEST(ModelCheck, EachFaultOfAModelIsOneLineNamingFileAndNode) {
  struct Case {
    const char* what;
    std::function<void(tinygltf::Model&)> spoil;
    std::vector<const char*> needed;
    int budget;
    std::string line;  // "" for a sound file
  };
  // A row has one fault at most, so a second reported line fails it. The loop row puts node 0
  // below node 1, so going down from Top leads back to Top.
  const Case cases[] = {
      {"sound", {}, {"Top", "Leaf"}, 1, ""},
      {"missing node", {}, {"Top", "Arm"}, 1, "m.glb: Arm: the game needs this node and the file lacks it"},
      {"index out of range",
       [](tinygltf::Model& m) { Indices(m)[2] = 7; },
       {},
       1,
       "m.glb: Leaf: index 7 is out of range (3 vertices)"},
      {"position not finite",
       [](tinygltf::Model& m) { Positions(m)[4] = std::numeric_limits<float>::quiet_NaN(); },
       {},
       1,
       "m.glb: Leaf: positions holds a number that is not finite"},
      {"accessor past its buffer",
       [](tinygltf::Model& m) { m.accessors[0].count = 40; },
       {},
       1,
       "m.glb: Leaf: positions runs past the end of its buffer"},
      {"over budget", {}, {}, 0, "m.glb: Leaf: the model draws 1 triangles, more than the budget of 0"},
      {"child not in the file",
       [](tinygltf::Model& m) { m.nodes[0].children = {5}; },
       {},
       1,
       "m.glb: node 5: is not in the file"},
      {"nodes in a loop",
       [](tinygltf::Model& m) { m.nodes[1].children = {0}; },
       {},
       1,
       "m.glb: Top: is its own ancestor (the nodes form a loop)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    // Rows with an empty spoil leave the triangle as it is; their fault, if they have one, comes
    // from the needed names or the budget.
    CheckModelBytes(looktest::TriangleGlb(c.spoil), "m.glb", c.needed, problems, c.budget);
    if (c.line.empty()) {
      // The message is built only when the expectation fails, so problems[0] is not read from an
      // empty list.
      EXPECT_TRUE(problems.empty()) << c.what << ": " << problems[0];
    } else {
      ASSERT_EQ(problems.size(), 1u) << c.what;
      EXPECT_EQ(problems[0], c.line) << c.what;
    }
  }
  std::vector<std::string> problems;
  // Bytes that cannot be parsed have no node to blame, so the line carries (file) in the node's
  // place.
  CheckModelBytes("not a model", "m.glb", {}, problems);
  ASSERT_EQ(problems.size(), 1u);
  // rfind with position 0 matches at the start or not at all, which leaves the rest of the message
  // free to vary.
  EXPECT_EQ(problems[0].rfind("m.glb: (file): not a glTF binary", 0), 0u) << problems[0];
}

TEST(ModelCheck, TheShippedModelsPassAndABrokenOneInTheFolderIsFound) {
  const std::string content = TD_CONTENT_DIR;
  for (const auto& use : look::ModelUses()) {
    const auto bytes = engine::platform::ReadFile(content + "/" + use.path + ".glb");
    ASSERT_TRUE(bytes) << use.path;
    std::vector<std::string> problems;
    CheckModelBytes(*bytes, use.path, use.nodes, problems);
    EXPECT_TRUE(problems.empty()) << problems[0];
  }
  // A copy of the content folder with the character's arm renamed away.
  test::TempDir copy{"td_models_check"};
  std::filesystem::copy(content, copy.path(), std::filesystem::copy_options::recursive);
  auto bytes = *engine::platform::ReadFile(copy.path() + "/Models/Character.glb");
  const auto at = bytes.find("\"ArmL\"");
  ASSERT_NE(at, std::string::npos);
  // Both names take six characters with their quotes, so the lengths stored in the binary file
  // stay true and the missing node is the only fault.
  bytes.replace(at, 6, "\"ArmX\"");
  ASSERT_TRUE(engine::platform::WriteFileAtomic(copy.path() + "/Models/Character.glb", bytes));
  std::filesystem::remove(copy.path() + "/Models/Rock.glb");
  const ContentReport report = CheckContent(copy.path());
  std::vector<std::string> models;
  // Only lines about models are kept, so the count below does not depend on what the check says of
  // other content.
  for (const auto& p : report.problems)
    if (p.rfind("Models/", 0) == 0) models.push_back(p);
  // One line for the renamed arm and one for the deleted rock, with the character's expected
  // first.
  ASSERT_EQ(models.size(), 2u);
  EXPECT_EQ(models[0], "Models/Character.glb: ArmL: the game needs this node and the file lacks it");
  EXPECT_EQ(models[1].rfind("Models/Rock.glb", 0), 0u) << models[1];
}
