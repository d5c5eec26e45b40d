// Writes the game's 3D models as glTF binaries, then reads each file back to check it.
//   model_gen <output folder>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "tools/model_gen/glb_writer.h"
#include "tools/model_gen/models.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: model_gen <output folder>\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  std::vector<modelgen::Model> models;
  models.push_back(modelgen::ShapesModel());
  models.push_back(modelgen::CharacterModel());
  for (auto& m : modelgen::SceneryModels()) models.push_back(std::move(m));
  for (auto& m : modelgen::BackdropModels()) models.push_back(std::move(m));
  int failed = 0;
  for (const auto& model : models) {
    const std::string bytes = modelgen::WriteGlb(model);
    const std::string file = (out / (model.name + ".glb")).string();
    // Read back what was written: a full disk or a bad folder shows here, not in the game.
    if (!engine::platform::WriteFileAtomic(file, bytes) || engine::platform::ReadFile(file) != bytes) {
      std::fprintf(stderr, "model_gen: could not write %s\n", file.c_str());
      ++failed;
      continue;
    }
    std::printf("%s: %zu bytes\n", file.c_str(), bytes.size());
  }
  return failed ? 1 : 0;
}
