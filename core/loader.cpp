#include "core/loader.hpp"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/line_state.hpp"

namespace korva {

std::int32_t compiledoc_active = 0;
std::int32_t compiledoclinenr = -1;
std::int32_t prev_autostartnr = -1;
std::uint8_t actualcompileddocline[258];
std::uint8_t justcompileddocline2[258];
std::uint8_t justcompileddocline3[258];
std::uint8_t compiledocname[258];
std::uint8_t cname[258];

namespace {
std::FILE* doc = nullptr;
}

void reset_loader_characters() {}

void compiledoc_start() {
  std::string name(reinterpret_cast<const char*>(cname + 1), cname[0]);
  doc = std::fopen((name + ".TXT").c_str(), "rb");
  if (!doc) return;
  std::memcpy(compiledocname, cname, cname[0] + 1u);
  compiledoc_active = -1;
  compiledoclinenr = 0;
}

bool compiledoc_nextline() {
  if (!doc) {
    compiledoc_active = 0;
    return false;
  }
  std::uint8_t line[258];
  int n = 0, c;
  while ((c = std::fgetc(doc)) != EOF && c != '\n' && c != 26) {
    if (c == '\r') continue;
    if (n < 255) line[1 + n++] = static_cast<std::uint8_t>(c);
  }
  if (c == EOF && n == 0) {
    compiledoc_complete();
    textline[0] = 0;
    return false;
  }
  line[0] = static_cast<std::uint8_t>(n);
  std::memcpy(justcompileddocline3, justcompileddocline2, sizeof justcompileddocline2);
  std::memcpy(justcompileddocline2, actualcompileddocline, sizeof actualcompileddocline);
  std::memcpy(actualcompileddocline, line, n + 1u);
  std::memcpy(textline, line, n + 1u);
  ++compiledoclinenr;
  return true;
}

void compiledoc_complete() {
  if (doc) std::fclose(doc);
  doc = nullptr;
  compiledoc_active = 0;
}

}  // namespace korva
