/*
 * Records engine callbacks as text in call order; probes that share one journal therefore show how
 * their callbacks interleave.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace test {

// Writes every engine callback it receives into a shared journal, tagged with its name.
class Probe : public engine::Component {
 public:
  // The journal is borrowed, so it must outlive the probe, including its OnDestroy call.
  explicit Probe(std::vector<std::string>* journal, std::string tag = "") : journal_(journal), tag_(std::move(tag)) {}

 protected:
  // Tag "A" gives "A.Awake"; an empty tag gives plain "Awake".
  void Note(const char* what) { journal_->push_back(tag_.empty() ? what : tag_ + "." + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Unfocus"); }

 private:
  std::vector<std::string>* journal_;
  std::string tag_;
};

}  // namespace test
