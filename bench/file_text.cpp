/*
 * Copies a file's bytes, untranslated, into a string; an empty file gives an empty string.
 */
#include "file_text.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file) throw std::runtime_error("cannot read " + path);
  return text.str();
}
