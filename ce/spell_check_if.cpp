/*
 * Runs spell checks, word replacements and ignored words through a library loaded at run time,
 * converting UTF-16 to Shift-JIS on the way in and candidates back on the way out. Paths and
 * options are stored first; loading waits for the first operation. Each operation goes through
 * Prepare, which rebuilds the shared m_param block, and then Operation, which brackets the work
 * with the library's begin and end calls. Candidates of a check stay in m_koho until the next
 * check or Prepare clears them.
 */
#include "ce/spell_check_if.h"

#include <cstring>

#include "platform/core/mv_sjis.h"
#include "platform/mv_osdepend.h"
#include "platform/win_define.h"

namespace {

// A UTF-16 text in Shift-JIS, NUL-terminated; empty when the text is null,
// empty or cannot be converted.
std::string ToSjis(const WCHAR* text) {
  if (text == nullptr || text[0] == 0) return std::string();
  const DWORD needed = UCS2toSJIS(text, kSjisWholeText, nullptr, 0);
  if (needed == 0) return std::string();
  std::string out(needed, '\0');
  const DWORD written =
      UCS2toSJIS(text, kSjisWholeText, reinterpret_cast<unsigned char*>(&out[0]), needed);
  out.resize(written);
  return out;
}

std::u16string FromSjis(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const DWORD needed = SJIStoUCS2(bytes, kSjisWholeText, nullptr, 0);
  std::u16string out(needed, u'\0');
  if (needed > 0) out.resize(SJIStoUCS2(bytes, kSjisWholeText, &out[0], needed));
  return out;
}

// Copies the path only if it fits with its NUL. A null or too long path leaves the target empty,
// which Load and Prepare read as no path.
bool StorePath(char* target, const char* path) {
  target[0] = 0;
  if (path == nullptr) return false;
  const size_t length = std::strlen(path);
  if (length >= static_cast<size_t>(CSpellCheckIF::kPathSize)) return false;
  std::memcpy(target, path, length + 1);
  return true;
}

}  // namespace

CSpellCheckIF::CSpellCheckIF() = default;

CSpellCheckIF::~CSpellCheckIF() {
  m_koho.clear();
  if (m_hModule != nullptr) QbFreeLibrary(m_hModule);
}

// A path set after a successful load has no effect on this object, since Prepare calls Load only
// while m_bLoaded is false.
int CSpellCheckIF::Init(const char* libraryPath) {
  return StorePath(m_libPath, libraryPath) ? 1 : 0;
}

// A null first path keeps all five stored paths; otherwise every slot is rewritten, and a null
// among the rest empties its slot.
int CSpellCheckIF::SetDicFile(const char* p1, const char* p2, const char* p3, const char* p4,
                              const char* p5) {
  if (p1 == nullptr) return 1;
  const char* paths[5] = {p1, p2, p3, p4, p5};
  for (int i = 0; i < 5; ++i) StorePath(m_dicPath[i], paths[i]);
  return 1;
}

// Spreads the bit words over one SHORT per option: o1 = 0x5 sets slots 0 and 2 and clears 1, 3 and
// 4. Slot 8 holds 1 or 2 rather than 0 or 1, and bit 0x8 of o2 goes to slot 11, apart from its
// neighbours.
void CSpellCheckIF::SetOpt(int o1, int o2, int o3, int o4, int o5) {
  auto bit = [](int word, int mask) { return static_cast<SHORT>((word & mask) ? 1 : 0); };
  m_option[0] = bit(o1, 0x1);
  m_option[1] = bit(o1, 0x2);
  m_option[2] = bit(o1, 0x4);
  m_option[3] = bit(o1, 0x8);
  m_option[4] = bit(o1, 0x10);
  m_option[5] = bit(o2, 0x1);
  m_option[6] = bit(o2, 0x2);
  m_option[7] = bit(o2, 0x4);
  m_option[8] = o3 == 1 ? 2 : 1;
  m_option[9] = bit(o4, 0x1);
  m_option[10] = bit(o4, 0x2);
  m_option[11] = bit(o2, 0x8);
  m_option[12] = o5 != 0 && o5 != -1 ? 1 : 0;
}

void CSpellCheckIF::GetOpt(int* o1, int* o2, int* o3, int* o4, int* o5) const {
  auto bit = [this](int index, int mask) { return m_option[index] == 1 ? mask : 0; };
  if (o1) *o1 = bit(0, 0x1) | bit(1, 0x2) | bit(2, 0x4) | bit(3, 0x8) | bit(4, 0x10);
  if (o2) *o2 = bit(5, 0x1) | bit(6, 0x2) | bit(7, 0x4) | bit(11, 0x8);
  if (o3) *o3 = m_option[8] == 2 ? 1 : 0;
  if (o4) *o4 = bit(9, 0x1) | bit(10, 0x2);
  // Only on or off survives: 7 given to SetOpt comes back as 1, and -1 as 0.
  if (o5) *o5 = m_option[12];
}

bool CSpellCheckIF::Load() {
  if (m_libPath[0] == 0) return false;
  void* module = QbLoadLibrary(m_libPath);
  if (module == nullptr) return false;
  auto entry = [module](int ordinal) { return QbGetProcAddress(module, MAKEINTRESOURCE(ordinal)); };
  // Filled locally and copied to m_fn only once all eight entries resolve, so a failed load leaves
  // no pointers into a freed module.
  Entries fn;
  fn.prepare = reinterpret_cast<SpellPrepareFn>(entry(SPELL_ORD_PREPARE));
  fn.bound = entry(SPELL_ORD_BOUND);
  fn.begin = reinterpret_cast<SpellBeginFn>(entry(SPELL_ORD_BEGIN));
  fn.check = reinterpret_cast<SpellCheckFn>(entry(SPELL_ORD_CHECK));
  fn.end = reinterpret_cast<SpellPrepareFn>(entry(SPELL_ORD_END));
  fn.term = reinterpret_cast<SpellPrepareFn>(entry(SPELL_ORD_TERM));
  fn.replaced = reinterpret_cast<SpellReplacedFn>(entry(SPELL_ORD_REPLACED));
  fn.keep = reinterpret_cast<SpellPrepareFn>(entry(SPELL_ORD_KEEP));
  if (!fn.prepare || !fn.bound || !fn.begin || !fn.check || !fn.end || !fn.term || !fn.replaced ||
      !fn.keep) {
    // Tried again at the next operation.
    QbFreeLibrary(module);
    return false;
  }
  m_hModule = module;
  m_fn = fn;
  m_bLoaded = true;
  return true;
}

bool CSpellCheckIF::Prepare() {
  m_koho.clear();
  m_bReady = false;
  // Rebuilt for every operation, because the library or the previous operation may have changed
  // the work pointers.
  m_param = SPELLCHECK_PARAM{};
  m_param.pDic3 = m_dicPath[2];
  m_param.pDic4 = m_dicPath[3];
  m_param.pDic5 = m_dicPath[4];
  m_param.pDic1 = m_dicPath[0];
  m_param.pDic2 = m_dicPath[1];
  m_param.pWork1 = m_work[0];
  m_param.pWork2 = m_work[1];
  m_param.pWork3 = m_work[2];
  m_param.pWork4 = m_work[3];
  m_param.pOption = m_option;
  if (!m_bLoaded && !Load()) return false;
  if (m_fn.prepare(&m_param) != 0) return false;
  // Slots 2 to 4 take the low bits and slots 0 and 1 the next two: with only the first and third
  // paths set, the flags are 0x08 | 0x01 = 0x09.
  WORD present = 0;
  if (m_dicPath[2][0]) present |= 0x01;
  if (m_dicPath[3][0]) present |= 0x02;
  if (m_dicPath[4][0]) present |= 0x04;
  if (m_dicPath[0][0]) present |= 0x08;
  if (m_dicPath[1][0]) present |= 0x10;
  m_param.wDicFlags = present;
  m_param.wReserved4 = 0;
  m_bReady = true;
  return true;
}

template <typename Run>
int CSpellCheckIF::Operation(Run run) {
  // A refused begin gives 0 with neither the work nor the end call run.
  if (m_fn.begin(0, &m_param) != 0) return 0;
  const int result = run();
  m_fn.end(&m_param);
  return result;
}

int CSpellCheckIF::CheckParagraph(const WCHAR* text) {
  // A text this short is not worth the library's time, nor a call to it.
  m_koho.clear();
  if (text == nullptr || text[0] == 0 || text[1] == 0) return 0;
  try {
    if (!Prepare()) return 0;
    return Check(text);
  } catch (...) {
    return 0;
  }
}

// Gives 2 when candidates were stored, 1 when the status is 1, -1 when the check call fails or the
// candidate list is missing, and 0 otherwise.
int CSpellCheckIF::Check(const WCHAR* text) {
  std::string sjis = ToSjis(text);
  return Operation([&] {
    m_koho.clear();
    SPELLCHECK_REQUEST request{};
    request.pText = &sjis[0];
    request.wOne = 1;
    const int checked = m_fn.check(SPELL_CMD_CHECK, &request, &m_param, 0);
    if (checked == -1) return -1;
    const WORD status = m_param.wStatus;
    if (status >= 0xFFFD) return 0;
    if (status == 1) return 1;
    // The second call reuses the same request and passes the first result plus one, so a result of
    // 4 is passed as 5.
    if (m_fn.check(SPELL_CMD_CANDIDATES, &request, &m_param, checked + 1) == -1) return 0;
    const int count = m_param.nCandidates;
    if (count <= 0 || m_param.pWork4 == nullptr) return -1;
    // The list is the library's: NUL-terminated strings one after another.
    const char* item = m_param.pWork4;
    for (int i = 0; i < count; ++i) {
      // Entries past kMaxKoho are stepped over but not kept.
      if (static_cast<int>(m_koho.size()) < kMaxKoho) m_koho.push_back(FromSjis(item));
      item += std::strlen(item) + 1;
    }
    return 2;
  });
}

// The pointer belongs to m_koho, so ReplaceWord and IgnoreWord end its life too, through Prepare.
const WCHAR* CSpellCheckIF::GetSpellKoho(int i) const {
  if (i < 0 || i >= GetSpellKohoNum() || i >= kMaxKoho) return nullptr;
  return m_koho[i].c_str();
}

int CSpellCheckIF::ReplaceWord(const WCHAR* first, const WCHAR* second) {
  try {
    if (!Prepare()) return 0;
    // The words live until the operation has ended.
    std::string from = ToSjis(first);
    std::string to = ToSjis(second);
    const int result = Operation([&] {
      if (from.empty() || to.empty()) return 0;
      m_param.pWork1 = &to[0];
      m_param.pWork3 = &from[0];
      return m_fn.replaced(&m_param, 1) == 0 ? 1 : 0;
    });
    // m_param outlives the local strings and Term passes it on without a Prepare, so the pointers
    // go back to the member buffers.
    m_param.pWork1 = m_work[0];
    m_param.pWork3 = m_work[2];
    return result;
  } catch (...) {
    return 0;
  }
}

int CSpellCheckIF::IgnoreWord(const WCHAR* word) {
  try {
    if (!Prepare()) return 0;
    std::string kept = ToSjis(word);
    const int result = Operation([&] {
      // Tested inside the operation, so an empty word still gets its begin and end calls.
      if (kept.empty()) return 0;
      m_param.pWork1 = &kept[0];
      return m_fn.keep(&m_param) == 0 ? 1 : 0;
    });
    m_param.pWork1 = m_work[0];
    return result;
  } catch (...) {
    return 0;
  }
}

// The module stays loaded afterwards; the destructor frees it.
int CSpellCheckIF::Term() {
  if (!m_bLoaded) return 0;
  try {
    return m_fn.term(&m_param);
  } catch (...) {
    return 0;
  }
}
