#pragma once
#include <string>
#include <vector>

#include "engine/platform/web_requests.h"

namespace engine::platform {

struct MultipartForm {
  std::string contentType;  // multipart/form-data with its boundary
  std::string body;
};

// One text part per field, in order, behind a boundary that occurs in no name or value.
MultipartForm BuildMultipartForm(const std::vector<FormField>& fields);

}  // namespace engine::platform
