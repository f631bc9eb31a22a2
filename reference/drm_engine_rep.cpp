/*
 * Copies a dictionary's name and title into and out of fixed fields, with Set screening out null
 * texts before Take compares them.
 */
#include "reference/drm_engine_rep.h"

#include <strings.h>

#include <cstdio>

namespace {

void Take(char (&field)[DRM_NAME_SIZE], const char* text) {
  // Skipping equal text also avoids printing a field onto itself, which snprintf does not allow.
  if (strcasecmp(field, text) != 0) std::snprintf(field, sizeof field, "%s", text);
}

void Give(char* out, int length, const char* text) {
  if (out && length > 0) std::snprintf(out, static_cast<size_t>(length), "%s", text);
}

}  // namespace

int CDrmDicType::Set(const char* name, const char* title) {
  if (!name) return 0;
  Take(m_szName, name);
  if (title) Take(m_szTitle, title);
  return 1;
}

int CDrmDicType::Get(char* name, int nameLength, char* title, int titleLength) const {
  Give(name, nameLength, m_szName);
  Give(title, titleLength, m_szTitle);
  return m_nType;
}
