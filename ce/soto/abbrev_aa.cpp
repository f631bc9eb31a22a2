// CAbbrev: letter-case forms of the completion list. Each candidate can be
// offered in its distinct forms (as typed, all small, all capital, first
// letter capital, every word capital), and the whole list can be stepped
// to the next form.
#include <cstring>
#include <memory>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/soto/abbrev.h"
#include "ce/soto/cmanager.h"
#include "common/htbl.h"
#include "platform/mstring.h"

namespace {

// GetAaHenKohoStr takes these values, while aaStep and the loops hold an index into them: step 2
// asks for kind 5. Kind 0 is the one form that expansion does not mark with kTangoCaseForm.
constexpr int kKinds[5] = {0, 4, 5, 6, 7};
constexpr int kMaxExpand = 400;
constexpr int kRoom = 101;

}  // namespace

// Works in two directions, chosen by aaExpand. When set, the distinct forms replace the list and
// aaMappedIndex gets the place of the first form of candidate aaSrcIndex. When clear, the forms
// are merely counted and an index into the expanded list is mapped back to its source. If
// candidate 0 has three forms, candidate 1 starts at 3: expanding maps 1 to 3, and the other
// direction maps 4 back to 1.
int CAbbrev::expandAaAbbrevKoho(int n) {
  if (m_pKohoTable == nullptr || m_pKohoBuf == nullptr) return n;
  AbbrevSessionState& st = *m_pSession;
  std::vector<HTBL> work;
  try {
    work.resize(kMaxExpand);
  } catch (const std::bad_alloc&) {
    return n;
  }
  WCHAR variant[5][kRoom];
  bool overflow = false;
  int i = 0;
  for (int j = 0; j < n && j < m_nKohoCount; ++j) {
    if (st.aaExpand) {
      if (st.aaSrcIndex == static_cast<DWORD>(j)) st.aaMappedIndex = static_cast<DWORD>(i);
    } else if (st.aaSrcIndex >= static_cast<DWORD>(i)) {
      st.aaMappedIndex = static_cast<DWORD>(j);
    }
    const HTBL e = m_pKohoTable[j];
    const int units = std::min(e.WordHyoLen / 2, kMaxHyoki);
    const int follow = e.CmntLen + 2 * e.KohoYomiTextLen;
    WCHAR note[kRoom] = {};
    std::memcpy(note, m_pKohoBuf + e.HyokiPos, units * sizeof(WCHAR));
    // Kept bytes and comments follow the notation in an entry's text, so a copy of them must go
    // behind each new form. The lengths in the entry then stay valid and just HyokiPos changes.
    std::vector<unsigned char> tail(m_pKohoBuf + e.HyokiPos + e.WordHyoLen,
                                    m_pKohoBuf + e.HyokiPos + e.WordHyoLen + follow);
    for (int k = 0; k < 5; ++k) {
      if (i >= kMaxExpand || m_nKohoBufUsed + 2 * units + follow >= m_nKohoBufSize) {
        overflow = true;
        break;
      }
      CManager::GetAaHenKohoStr(kKinds[k], variant[k], note, units);
      variant[k][units] = 0;
      bool same = false;
      // A form equal to an earlier one takes no index. Both directions need this same test, or
      // their positions would not agree.
      for (int q = 0; q < k && !same; ++q) same = yystrcmp_w(variant[q], variant[k]) == 0;
      if (same) continue;
      if (st.aaExpand) {
        HTBL& w = work[i];
        w = e;
        if (kKinds[k] != 0) w.TangoNo |= kTangoCaseForm;
        w.HyokiPos = static_cast<WORD>(m_nKohoBufUsed);
        std::memcpy(m_pKohoBuf + m_nKohoBufUsed, variant[k], units * sizeof(WCHAR));
        if (follow > 0) std::memcpy(m_pKohoBuf + m_nKohoBufUsed + 2 * units, tail.data(), follow);
        m_nKohoBufUsed += 2 * units + follow;
      }
      ++i;
    }
  }
  int result = n;
  if (st.aaExpand) {
    result = std::min({i, kMaxExpand, m_nKohoMax});
    // Copied after the loop, since writing expanded entries earlier would overwrite candidates
    // still to be read.
    for (int k = 0; k < result; ++k) m_pKohoTable[k] = work[k];
    m_nKohoCount = result;
  }
  // Once a form was dropped for lack of room the two numberings may differ, so the selection goes
  // to the first candidate.
  if (overflow) st.aaMappedIndex = 0;
  return result;
}

// Picks one form for the whole list by looking at the reference candidate, then rewrites the
// notations in place. The search starts at aaStep and wraps after 4: if form 3 repeats form 2,
// form 4 is tried next. When five tries find nothing new, the text stays as it is.
int CAbbrev::convertAaAbbrevKoho(int n) {
  AbbrevSessionState& st = *m_pSession;
  const int mode = st.aaWidthMode;
  if (mode == 0 || m_pEngine == nullptr || m_pKohoTable == nullptr || m_pKohoBuf == nullptr)
    return n;
  if (st.aaRefIndex < 0 || st.aaRefIndex >= m_nKohoCount) return n;
  auto makeForm = [&](int kind, const WCHAR* in, int units, WCHAR* out) {
    CManager::GetAaHenKohoStr(kind, out, in, units);
    out[units] = 0;
    short len = static_cast<short>(units);
    if (mode == 5)
      m_pEngine->UCSZenUnityString(out, len, out, &len, kMaxHyoki, 0x20200);
    else if (mode == 7)
      m_pEngine->UCSHanUnityString(out, len, out, &len, kMaxHyoki, 0x10100);
    out[len] = 0;
    return static_cast<int>(len);
  };
  WCHAR ref[kRoom] = {};
  const HTBL& r = m_pKohoTable[st.aaRefIndex];
  const int refUnits = std::min(r.WordHyoLen / 2, kMaxHyoki);
  std::memcpy(ref, m_pKohoBuf + r.HyokiPos, refUnits * sizeof(WCHAR));
  WCHAR variant[5][kRoom];
  for (int k = 0; k < 5; ++k) makeForm(kKinds[k], ref, refUnits, variant[k]);
  const int start = st.aaStep % 5;
  int s = start;
  bool taken = false;
  for (int tries = 0; tries < 5 && !taken; ++tries) {
    // A form equal to aaRefNotation would show no change, and the test against lower indexes lets
    // a repeated form count at its first place alone.
    bool fresh = yystrcmp_w(variant[s], st.aaRefNotation) != 0;
    for (int q = 0; q < s && fresh; ++q) fresh = yystrcmp_w(variant[q], variant[s]) != 0;
    if (fresh)
      taken = true;
    else
      s = (s + 1) % 5;
  }
  if (!taken) {
    st.aaStep = static_cast<BYTE>(start);
    return n;
  }
  if (mode == 5 || mode == 7) {
    for (int c = 0; c < n && c < m_nKohoCount; ++c) {
      HTBL& e = m_pKohoTable[c];
      const int units = std::min(e.WordHyoLen / 2, kMaxHyoki);
      WCHAR present[kRoom] = {};
      std::memcpy(present, m_pKohoBuf + e.HyokiPos, units * sizeof(WCHAR));
      WCHAR form[kRoom];
      const int len = makeForm(kKinds[s], present, units, form);
      if (len != units) continue;  // a form of another length cannot replace it in place
      if (mstrncmp_w(form, present, units) != 0) e.TangoNo |= kTangoCaseForm;
      std::memcpy(m_pKohoBuf + e.HyokiPos, form, units * sizeof(WCHAR));
    }
  }
  st.aaStep = static_cast<BYTE>(s);
  return n;
}
