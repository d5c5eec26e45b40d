#pragma once
// tinygltf as the game builds it: models carry no pictures, so its image code stays out. Every file
// that includes tinygltf includes it through here, so all of them see the same classes.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
