/*
 * Packs form fields into one multipart/form-data body held in memory. The boundary is settled
 * first, by testing candidates against all names and values, since the content type and each
 * separator must carry the same one; the fields then follow in order.
 */
#include "engine/platform/multipart_form.h"

#include <cstdint>

namespace engine::platform {
namespace {

bool Occurs(const std::vector<FormField>& fields, const std::string& boundary) {
  for (const FormField& f : fields)
    if (f.name.find(boundary) != std::string::npos || f.value.find(boundary) != std::string::npos) return true;
  return false;
}

// A quoted name may not hold a quote or a line break; they are escaped as browsers do.
std::string QuotedName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '"')
      out += "%22";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else
      out += c;
  }
  return out;
}

}  // namespace

MultipartForm BuildMultipartForm(const std::vector<FormField>& fields) {
  std::string boundary;
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  do {
    // The start value is fixed and unsigned overflow wraps, so equal fields give equal bytes;
    // another round runs only when a field contains the candidate.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    boundary = "----TimberDashForm" + std::to_string(seed);
  } while (Occurs(fields, boundary));
  MultipartForm form;
  form.contentType = "multipart/form-data; boundary=" + boundary;
  for (const FormField& f : fields) {
    form.body += "--" + boundary + "\r\n";
    form.body += "Content-Disposition: form-data; name=\"" + QuotedName(f.name) + "\"\r\n\r\n";
    form.body += f.value;
    form.body += "\r\n";
  }
  form.body += "--" + boundary + "--\r\n";
  return form;
}

}  // namespace engine::platform
