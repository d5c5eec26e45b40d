/*
 * Holds the one save key of the process in a function-local static, so it is built on the first
 * call.
 */
#include "game/save/data_between_scene.h"

#include "game/save/save_key.h"

std::string& DataBetweenScene::Msg() {
  static std::string key = SaveKeyFromEnvironment();
  return key;
}
