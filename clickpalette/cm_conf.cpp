/*
 * Looks up values in the lists of sections and items, and frees those lists. The typed getters
 * share FoundValue, which hands out pointers into the store, so a string from Cmcnf_GetString
 * lasts only until Cmcnf_Term runs on that store.
 */
#include "clickpalette/cm_conf.h"

#include <cstdlib>
#include <cstring>

namespace {

// The store that a null store argument stands for.
CmcnfStore* g_defaultStore = nullptr;

const CmcnfItem* FindItem(CmcnfStore* store, const char* section, const char* key) {
  store = CmcnfP_Resolve(store);
  if (!store || !section || !key) return nullptr;
  // The search stops at the first section and the first key of that name,
  // even when that item's value is empty: a later line hides an earlier one.
  for (const CmcnfSection* s = store->sections; s; s = s->next) {
    if (strcmp(s->name, section) != 0) continue;
    for (const CmcnfItem* i = s->items; i; i = i->next) {
      if (strcmp(i->key, key) == 0) return i;
    }
    return nullptr;
  }
  return nullptr;
}

const char* FoundValue(CmcnfStore* store, const char* section, const char* key) {
  const CmcnfItem* item = FindItem(store, section, key);
  // An empty value counts as not found, so the getters give the fallback.
  return item && item->value[0] ? item->value : nullptr;
}

}  // namespace

CmcnfStore* CmcnfP_Resolve(CmcnfStore* store) { return store ? store : g_defaultStore; }

// Only the pointer is kept, so the store must outlive its use as the default.
CmcnfStore** Cmcnf_SetDefaultConf(CmcnfStore* store) {
  g_defaultStore = store;
  return &g_defaultStore;
}

void Cmcnf_Term(CmcnfStore* store) {
  store = CmcnfP_Resolve(store);
  if (!store) return;
  CmcnfSection* s = store->sections;
  while (s) {
    CmcnfItem* i = s->items;
    while (i) {
      CmcnfItem* next = i->next;
      free(i->key);
      free(i->value);
      free(i);
      i = next;
    }
    CmcnfSection* next = s->next;
    free(s->name);
    free(s);
    s = next;
  }
  // Leaves an empty store that can be loaded or emptied again.
  store->sections = nullptr;
}

int Cmcnf_GetString(CmcnfStore* store, const char* section, const char* key,
                    const char* fallback, const char** out) {
  const char* value = FoundValue(store, section, key);
  if (out) *out = value ? value : fallback;
  return value ? 0 : 1;
}

int Cmcnf_GetLong(CmcnfStore* store, const char* section, const char* key, long fallback,
                  long* out) {
  const char* value = FoundValue(store, section, key);
  // Base 0 reads "0x1F" as 31 and "010" as 8. Text with no number gives 0 and still counts as
  // found, not as defaulted.
  if (out) *out = value ? strtol(value, nullptr, 0) : fallback;
  return value ? 0 : 1;
}

int Cmcnf_GetULong(CmcnfStore* store, const char* section, const char* key,
                   unsigned long fallback, unsigned long* out) {
  const char* value = FoundValue(store, section, key);
  if (out) *out = value ? strtoul(value, nullptr, 0) : fallback;
  return value ? 0 : 1;
}

// Walks a comma list: "7,12,3" leads to "12,3", then "3", then the end, where further calls stay.
const char* Cmcnf_SkipItem(const char* text) {
  if (!text) return text;
  const char* comma = strchr(text, ',');
  return comma ? comma + 1 : text + strlen(text);
}
