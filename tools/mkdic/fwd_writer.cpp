/*
 * Builds a dictionary file under a temporary name in two stages: an empty file is created, given a
 * new version word and converted, then it is opened again and the words are appended in order,
 * each followed by its comments. A finished file goes to PublishDictionary, and after a failure
 * the temporary file is removed. Each opening uses a new engine object, and a failed step stops
 * those after it. The helpers return false with a message in `error`. ClauseComment touches no
 * file and only builds a comment in memory.
 */
#include "tools/mkdic/fwd_writer.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "common/dic_request.h"
#include "dic/cmn_header.h"
#include "dic/dic_file.h"
#include "dic/dic_file_fwd_match.h"
#include "dic/dic_lib_unix.h"
#include "tools/mkdic/dic_writer.h"

namespace mkdic {
namespace {

// Picks up the engine's last error at the moment of the call, so the message is built before
// DicClose or another engine call that could replace it.
std::string EngineError(const std::string& what) {
  return what + " (engine error " + std::to_string(dGetLastError()) + ")";
}

// The pointer leads into the string's own buffer and holds only while that string lives unchanged.
const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.c_str()); }

// Takes ownership of the object. If the name or the mode is refused, the object is destroyed and
// null comes back, so callers test the pointer before using it.
template <class File>
std::unique_ptr<File> Named(std::unique_ptr<File> file, const std::string& path, DWORD mode) {
  if (!file->SetFileName(Bytes(path)) || !file->SetOpenMode(mode)) return nullptr;
  return file;
}

std::unique_ptr<CDicFile> NewFile(NSIO_MNG* mng, const std::string& path, DWORD mode) {
  return Named(std::make_unique<CDicFile>(mng, 0, kDicVersionStandard), path, mode);
}

// Copies at most `units` units and the terminator.
void CopyText(const std::u16string& from, WCHAR* to, size_t units) {
  // With units = 3, "abcd" becomes a, b, c and a terminator at index 3, so the destination needs
  // room for units + 1 elements.
  const size_t n = std::min(from.size(), units);
  std::copy(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(n), to);
  to[n] = 0;
}

// Stops 2 and 5 give "2,5"; an empty list gives an empty string.
std::u16string Numbers(const std::vector<size_t>& stops) {
  std::u16string out;
  for (size_t i = 0; i < stops.size(); ++i) {
    if (i > 0) out += u',';
    for (char c : std::to_string(stops[i])) out += static_cast<char16_t>(c);
  }
  return out;
}

bool CreateConverted(NSIO_MNG* mng, const FwdWriterOptions& options, const std::string& path,
                     std::string* error) {
  auto made = Named(std::make_unique<CDicFileFwdMatch>(mng, 0), path, DIC_ACCESS_READWRITE);
  const std::u16string copyright = options.copyright, guidance = options.guidance;
  if (!made || !made->Create() ||
      !made->WriteNewFile(Bytes(options.title), copyright.c_str(), guidance.c_str()) ||
      !made->Close()) {
    *error = EngineError("cannot create " + path);
    return false;
  }
  // A new forward-match file does not open until it is converted; the
  // conversion opens it, so its version is raised first, as the engine
  // raises a plain system dictionary's.
  std::unique_ptr<CDicFile> file = NewFile(mng, path, DIC_ACCESS_READWRITE);
  CCmnHeader header;
  if (!file || !file->Open() || !header.Read(*file, 0, kCmnHeaderSize)) {
    *error = EngineError("cannot read the header of " + path);
    return false;
  }
  // The whole header was read first, so that writing it back changes the version word and leaves
  // the other fields as they were.
  header.SetVersionWord(kVersionStandard);
  if (!header.Write(*file, 0, kCmnHeaderSize) || !file->Close()) {
    *error = EngineError("cannot write the header of " + path);
    return false;
  }
  file = NewFile(mng, path, DIC_ACCESS_READWRITE);
  if (!file || !file->ConvertDic(Bytes(options.title))) {
    *error = EngineError("cannot convert " + path + " to the version the engine opens");
    return false;
  }
  return true;
}

bool StoreWords(NSIO_MNG* mng, const std::vector<FwdWord>& words, const std::string& path,
                FwdWriterStats* stats, std::string* error) {
  std::unique_ptr<CDicFile> file = NewFile(mng, path, DIC_ACCESS_READWRITE);
  if (!file || !file->DicOpen(0)) {
    *error = EngineError("cannot open " + path + " for writing");
    return false;
  }
  // A system word is found for its comments only while system words are
  // accessible.
  struct SystemWordsAccessible {
    // The flag is global to the engine. Its old value comes back in the destructor, and so on the
    // early failure returns as well.
    int saved = g_bSysTangoInaccessible;
    SystemWordsAccessible() { g_bSysTangoInaccessible = 0; }
    ~SystemWordsAccessible() { g_bSysTangoInaccessible = saved; }
  } access;
  const tagHYOKIMODE mode{};
  auto cmnt = std::make_unique<tagCMNTPAC>();
  for (const FwdWord& w : words) {
    // The reading must have 1 to 32 bytes and the notation 1 to 100 units. One word outside these
    // bounds ends the whole run instead of being skipped.
    if (w.reading.empty() || w.reading.size() > 32 || w.notation.empty() ||
        w.notation.size() > 100) {
      *error = "a word out of the dictionary's bounds (reading of " +
               std::to_string(w.reading.size()) + " bytes, notation of " +
               std::to_string(w.notation.size()) + " units)";
      file->DicClose();
      return false;
    }
    // The engine's word structure takes non-const pointers, so it gets copies. `t` points into
    // them, and they must live until the last AppendCmnt for this word.
    std::string reading = w.reading;
    std::u16string notation = w.notation;
    tagTANGO t{reinterpret_cast<BYTE*>(&reading[0]), reinterpret_cast<WCHAR*>(&notation[0]),
               w.hinsi, TANGO_KIND_SYSTEM};
    if (!file->AppendWord(&t, mode, nullptr, 0, 0, 0)) {
      *error = EngineError("cannot store a word of " + std::to_string(reading.size()) +
                           " reading bytes");
      file->DicClose();
      return false;
    }
    ++stats->words;
    // One buffer serves all comments. It is cleared each time so that related texts of the
    // previous comment do not stay behind in unused slots.
    for (const FwdComment& c : w.comments) {
      *cmnt = tagCMNTPAC{};
      cmnt->wKind = 255;
      // One unit of kCmntTextUnits is kept for the terminator; a longer text is cut without an
      // error.
      CopyText(c.text, cmnt->wzCmnt, kCmntTextUnits - 1);
      // Related texts past kCmntRelatedCount are dropped without an error, the last ones in the
      // list first.
      const size_t related = std::min<size_t>(c.related.size(), kCmntRelatedCount);
      cmnt->wRelatedCount = static_cast<WORD>(related);
      for (size_t k = 0; k < related; ++k) {
        CopyText(c.related[k], cmnt->awzRelated[k], kCmntTextUnits - 1);
      }
      if (!file->AppendCmnt(&t, cmnt.get(), mode)) {
        *error = EngineError("cannot store a comment of a word");
        file->DicClose();
        return false;
      }
      ++stats->comments;
    }
  }
  stats->fileSize = file->GetLength();
  if (!file->DicClose()) {
    *error = EngineError("cannot close " + path);
    return false;
  }
  return true;
}

}  // namespace

// For two clauses with notation stop 2 and reading stop 3, the related texts are "2", "3" and then
// the two pieces, in that order.
FwdComment ClauseComment(const std::vector<size_t>& notationStops,
                         const std::vector<size_t>& readingStops,
                         const std::vector<std::u16string>& readingPieces) {
  FwdComment c;
  // The literal is split because a hex escape takes in every hex digit that follows: "\x7F2" would
  // be read as the single value 0x7F2.
  c.text = u"\x7F\x7F" u"2;";
  c.related.push_back(Numbers(notationStops));
  c.related.push_back(Numbers(readingStops));
  for (const std::u16string& piece : readingPieces) c.related.push_back(piece);
  return c;
}

bool WriteFwdMatchDic(const std::vector<FwdWord>& words, const FwdWriterOptions& options,
                      NSIO_MNG* mng, FwdWriterStats* stats, std::string* error) {
  *stats = FwdWriterStats();
  if (words.empty()) {
    *error = "no words to write";
    return false;
  }
  const std::string temporary = options.path + ".part";
  std::error_code ignored;
  // A leftover from an interrupted run must not be mixed into the new file. Usually there is none,
  // so the result is ignored.
  std::filesystem::remove(temporary, ignored);
  bool ok = CreateConverted(mng, options, temporary, error) &&
            StoreWords(mng, words, temporary, stats, error);
  // The target is handed over only when both stages have succeeded. Until then all writing goes to
  // the temporary name.
  ok = ok && PublishDictionary(temporary, options.path, error);
  if (!ok) std::filesystem::remove(temporary, ignored);
  return ok;
}

}  // namespace mkdic
