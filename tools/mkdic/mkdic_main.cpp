// mkdic: builds the system dictionary from the mecab-ipadic sources and the
// word-frequency data of other Debian packages.
//
// The front end reads the lexicon, maps it through the mapping table, adds
// the words the lexicon lacks, orders every reading's words by usage and
// produces the dictionary models (the main dictionary, and the person-name
// and address dictionaries that the names the data does not attest go to);
// --dump writes the main model as text for review; --out, --names and
// --places write the dictionary files with the dictionary engine's own file
// code, run over the development host's tables.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/quibhost.h"
#include "common/text_units.h"
#include "tools/jumandic/juman_dic.h"
#include "tools/mkcontext/context_data.h"
#include "tools/mkcontext/context_rules.h"
#include "tools/mkdic/charset.h"
#include "tools/mkdic/comment_records.h"
#include "tools/mkdic/example_block.h"
#include "tools/mkdic/dic_writer.h"
#include "tools/mkdic/dump.h"
#include "tools/mkdic/engine_folder.h"
#include "tools/mkdic/front_end.h"
#include "tools/mkdic/lexicon_supplement.h"
#include "tools/mkdic/ipadic_reader.h"
#include "tools/mkdic/kkc_model.h"
#include "tools/mkdic/pos_map.h"
#include "tools/mkdic/skk_homophones.h"
#include "tools/mkdic/small_dic.h"
#include "tools/mkdic/text_file.h"


namespace {

// The texts of the dictionaries' header areas. The titles are UTF-8 here
// and Shift_JIS in the file; the engine finds the person-name and address
// dictionaries of a set by 人名 and 住所 in their titles.
struct HeaderTexts {
  // Converted to Shift_JIS by WriteDictionary, so a title may only hold characters that this
  // charset has. The other two texts are handed to the writer as UTF-16 units.
  const char* title;
  const char16_t* copyright;
  const char16_t* guidance;
};
// Chosen for the main dictionary under --lexicon-only, when the words come from mecab-ipadic alone
// and the wider notices of the other header texts would not describe the contents.
constexpr HeaderTexts kLexiconOnly = {
    "quibx3 system dictionary", u"Words: mecab-ipadic (BSD-style licence)",
    u"Built by mkdic from the mecab-ipadic lexicon: stems with their conjugation "
    u"class, ordered by the lexicon's cost."};
// Built with libkkc-data (GPL-3+), the files are GPL-3+ as a whole; the
// notices of every source are installed beside them (NOTICE-quib20.txt).
constexpr char16_t kCopyright[] =
    u"GPL-3+; mecab-ipadic, libkkc-data, juman-dic, Canna, SKK-JISYO.L";
constexpr HeaderTexts kMain = {
    "quibx3 system dictionary", kCopyright,
    u"Built by mkdic: the mecab-ipadic lexicon, loanwords of juman-dic, Canna and "
    u"libkkc-data, compounds of Debian texts; ordered by libkkc-data's model and word "
    u"counts of Debian texts; homophones of SKK-JISYO.L. GPL-3+; the notices: "
    u"NOTICE-quib20.txt beside it."};
constexpr HeaderTexts kNames = {
    "quibx3 人名辞書", kCopyright,
    u"Person names of the mecab-ipadic lexicon that the frequency data does not attest, "
    u"for name conversion. GPL-3+; the notices: NOTICE-quib20.txt beside it."};
constexpr HeaderTexts kPlaces = {
    "quibx3 住所辞書", kCopyright,
    u"Place names of the mecab-ipadic lexicon that the frequency data does not attest, "
    u"for address conversion. GPL-3+; the notices: NOTICE-quib20.txt beside it."};

// Checked while compiling, so a text that outgrows its area stops the build. The length counts
// UTF-16 units, not bytes. Another HeaderTexts constant needs its guidance added to the check
// below by hand.
static_assert(quibtext::UnitLength(kCopyright) <= 64, "the copyright area holds 64 units");
static_assert(quibtext::UnitLength(kMain.guidance) <= 256 && quibtext::UnitLength(kNames.guidance) <= 256 &&
                  quibtext::UnitLength(kPlaces.guidance) <= 256 &&
                  quibtext::UnitLength(kLexiconOnly.guidance) <= 256,
              "the guidance area holds 256 units");

// Writes the model through the engine, over a host configured on the
// target's folder.
bool WriteDictionary(const mkdic::DicModel& model, const std::string& path,
                     const HeaderTexts& texts, mkdic::WriterStats* stats, std::string* error,
                     const std::vector<uint8_t>& ruleBlock = {},
                     const std::vector<uint8_t>& exampleBlock = {}) {
  // The callback writes to `target`, the path it is handed, and not to `path`; the host it gets
  // supplies the file manager that the writer works through. Its false, with the message in
  // `error`, is how a failed conversion or a failed write is reported. Calls without the two
  // blocks, as for names and places, pass empty ones.
  return mkdic::WriteInEngineFolder(path, error, [&](const std::string& target, quibhost::Host& host) {
    mkdic::WriterOptions options;
    options.path = target;
    // The title is converted first, so one that does not fit the charset ends the call before the
    // writer is started.
    if (!mkdic::ConvertCharset("UTF-8", "SHIFT_JIS", texts.title, &options.title, error)) {
      return false;
    }
    options.copyright = texts.copyright;
    options.guidance = texts.guidance;
    options.ruleBlock = ruleBlock;
    options.exampleBlock = exampleBlock;
    return mkdic::WriteSystemDic(model, options, host.FileManager(), stats, error);
  });
}

// The arguments after the text fill its %s places strictly in order of appearance, eleven of each.
// An option with a default that is added in the middle of the text needs its argument at the same
// position in the list, or the later defaults shift to the wrong options. A literal percent sign
// would have to be doubled.
void Usage() {
  std::fprintf(stderr,
               "usage: mkdic [--ipadic DIR] [--map FILE] [--kkc DIR] [--corpus WORDS COMPOUNDS]\n"
               "             [--pairs FILE] [--no-pairs] [--no-kkc-pairs] [--kkc-pair-lift L]\n"
               "             [--no-kkc-modifier-pairs] [--kkc-modifier-lift L]\n"
               "             [--no-kkc-adjectival-pairs] [--no-kkc-particle-noun-pairs]\n"
               "             [--kkc-particle-noun-lift L]\n"
               "             [--suffix-noun-share S]\n"
               "             [--homonym-share S]\n"
               "             [--supplement DIR | --no-supplement]\n"
               "             [--juman DIR] [--no-semantic-codes] [--canna DIR] [--skk FILE]\n"
               "             [--comments FILE]\n"
               "             [--no-corpus] [--lexicon-only]\n"
               "             [--weights MODEL,CORPUS] [--name-min-usage P] [--small [LIST]]\n"
               "             [--dump FILE]\n"
               "             [--out FILE] [--names FILE] [--places FILE] [--quiet]\n"
               "             [--rules FILE | --no-rules] [--rules-out FILE]\n"
               "             [--no-predicate-rules]\n"
               "             [--no-context-data] [--context-usage-ratio R]\n"
               "             [--series-lift L] [--series-words N] [--predicate-lift L]\n"
               "             [--predicate-nouns N]\n"
               "  --ipadic DIR   the mecab-ipadic sources (default %s)\n"
               "  --map FILE     the mapping table (default %s)\n"
               "  --kkc DIR      libkkc-data's language model (default %s)\n"
               "  --corpus W C   the corpus tables of words and compounds (default\n"
               "                 %s and %s)\n"
               "  --pairs FILE   the corpus pair table: co-occurrence data (default\n"
               "                 %s)\n"
               "  --no-pairs     no co-occurrence data\n"
               "  --no-kkc-pairs no co-occurrence data from libkkc-data's particle trigrams\n"
               "  --kkc-pair-lift L  take the trigrams whose noun makes the predicate 10^L\n"
               "                 times as likely after the particle, or more (default 0.2)\n"
               "  --kkc-modifier-lift L  take the modifier trigrams whose modifier makes the\n"
               "                 noun 10^L times as likely, or more (default 0)\n"
               "  --no-kkc-modifier-pairs  none of the model's trigrams of a modifier before\n"
               "                 a noun: noun の noun, adjective stem い noun, verb stem and its\n"
               "                 attributive ending (る, く, す, ...) noun\n"
               "  --no-kkc-adjectival-pairs  none of the model's trigrams of an adjectival\n"
               "                 noun, な and a noun\n"
               "  --no-kkc-particle-noun-pairs  none of the model's trigrams of a noun, a\n"
               "                 particle and a noun that is no predicate\n"
               "  --kkc-particle-noun-lift L  take those whose first noun makes the second\n"
               "                 10^L times as likely after the particle, or more (default 1.0)\n"
               "  --no-kkc-compound-pairs  none of the model's bigrams of two nouns side by\n"
               "                 side\n"
               "  --pair-homophone-ratio R  drop the pair rows of a first noun whose\n"
               "                 homophone's row with the same word is R times as frequent\n"
               "                 (default 2; 0 keeps them all)\n"
               "  --kkc-compound-lift L  take the noun bigrams whose first noun makes the\n"
               "                 second 10^L times as likely, or more (default 1.0)\n"
               "  --no-kkc-adverb-pairs  none of the model's bigrams of an adverb directly\n"
               "                 before a predicate\n"
               "  --kkc-adverb-lift L  take the adverb bigrams whose adverb makes the\n"
               "                 predicate's stem 10^L times as likely, or more (default 0.5)\n"
               "  --suffix-noun-share S  a noun gets at least S times the model's probability\n"
               "                 of its notation when a one-character suffix took it, more\n"
               "                 where the model uses the notation alone more (default 0.25)\n"
               "  --homonym-share S  each other noun or adverb of a notation in kanji or\n"
               "                 katakana gets S times the probability of the notation that\n"
               "                 a noun or adverb took (default 1)\n"
               "  --no-case-frames  no case frames of the predicates from those trigrams\n"
               "  --case-frame-nouns N  a case frame's two cases must each have been seen\n"
               "                 with N nouns that carry semantic codes (default 10)\n"
               "  --no-class-lists  no class lists of the predicates (the notation the\n"
               "                 nouns of a semantic code choose after a case particle)\n"
               "  --no-time-noun-key  no shared key of the time nouns in the nouns they\n"
               "                 modify through の\n"
               "  --time-nouns N  a noun lists the time nouns' key when N of them lift it\n"
               "                 after の (default 2)\n"
               "  --no-pair-spellings  a pair counts only for the spelling of a noun it\n"
               "                 names, not for juman-dic's other spellings of the word\n"
               "  --no-counter-codes  no counter codes from libkkc-data's trigrams of a\n"
               "                 counter, の and a noun\n"
               "  --counter-margin M  a noun takes a counter kanji's code when the kanji\n"
               "                 raises it 10^M times more than any other of its family\n"
               "                 (default 0.5)\n"
               "  --supplement DIR  NAIST-jdic, whose words the lexicon lacks join it where\n"
               "                 the frequency data attests them (default %s)\n"
               "  --no-supplement  none of NAIST-jdic's words\n"
               "  --juman DIR    juman-dic's lexicon (default %s)\n"
               "  --no-semantic-codes  no semantic codes from juman-dic's categories and\n"
               "                 domains\n"
               "  --canna DIR    Canna's dictionaries dumped as text (default %s)\n"
               "  --skk FILE     SKK-JISYO.L, for homophone groups and their examples\n"
               "                 (default %s)\n"
               "  --comments FILE the comment records written for this system: misuses,\n"
               "                 misreadings, kana usage, usage examples (stored in the\n"
               "                 main dictionary's example block) and the other kinds\n"
               "                 (none by default)\n"
               "  --no-corpus    the general sources alone: no corpus tables\n"
               "  --lexicon-only mecab-ipadic alone, in its own order, without comments\n"
               "  --weights M,C  the usage mixture's weights (default 0.65,0.35)\n"
               "  --name-min-usage P  person and place names used less than P leave the\n"
               "                 main dictionary (default 0: those without usage)\n"
               "  --small [LIST] only the small test dictionary: the readings of LIST\n"
               "                 (default %s) and the cheapest words of every class\n"
               "  --dump FILE    write the main dictionary's words as UTF-8 text, one per line\n"
               "  --out FILE     write the main system dictionary file\n"
               "  --names FILE   write the person-name dictionary file\n"
               "  --places FILE  write the address dictionary file\n"
               "  --quiet        no report\n"
               "  --rules FILE   the replacement rules from a text file (the small\n"
               "                 dictionary's default: tools/data/small_dic_rules.tsv);\n"
               "                 else they are generated from the model\n"
               "  --rules-out FILE  the rules as text\n"
               "  --no-rules     no replacement rules\n"
               "  --no-predicate-rules  no generated rules for a predicate's stem after a\n"
               "                 case particle\n"
               "  --predicate-rule-margin M  their log10 margin over the first stem of the\n"
               "                 class after the particle (default 1.0)\n"
               "  --subject-rule-margin M  the same after the subject's が (default 0.15)\n"
               "  --rule-margin M, --rule-floor F  the generator's log10 margin over the\n"
               "                 first word after a particle, and the least log10\n"
               "                 probability of the word after it (defaults 0.8, -4.5)\n"
               "  --no-context-data  no field, parallel and numeral entries, homonym\n"
               "                 marks or stem records for the context passes\n"
               "  --context-usage-ratio R  field entries only for a word used at least R\n"
               "                 times as often as the commonest homophone before it\n"
               "                 (default 0.1)\n"
               "  --series-lift L, --series-words N  a series of words that libkkc-data's\n"
               "                 trigrams join with 、・やと: joins whose first word makes the\n"
               "                 second 10^L times as likely, up to N words (defaults 2.0, 6)\n"
               "  --predicate-lift L, --predicate-nouns N  a predicate record holds the\n"
               "                 fields of at least N nouns that make it 10^L times as likely\n"
               "                 after を, が or に (defaults 1.0, 6)\n",
               mkdic::kDefaultIpadicDir, MKDIC_DEFAULT_MAP, MKDIC_DEFAULT_KKC_MODEL,
               MKDIC_DEFAULT_CORPUS_WORDS, MKDIC_DEFAULT_CORPUS_COMPOUNDS, MKDIC_DEFAULT_CORPUS_PAIRS,
               mkdic::kDefaultSupplementDir, jumandic::kDefaultJumanDir, MKDIC_DEFAULT_CANNA_DUMPS,
               mkdic::kDefaultSkkJisyo,
               MKDIC_DEFAULT_SMALL_LIST);
}

// Takes exactly two numbers with a comma between them, as in "0.65,0.35". "0.65" fails for want of
// the comma, "0.65,0.35x" for the rest after the second number, and a negative weight is refused.
// The sum is not checked. `weights` is written only once both numbers have passed, so a failure
// leaves it as it was.
bool ParseWeights(const std::string& text, mkdic::UsageWeights* weights) {
  char* end = nullptr;
  double model = std::strtod(text.c_str(), &end);
  // strtod leaves end at the start of the text when it reads no number, which tells a missing
  // number from a plain 0.
  if (end == text.c_str() || *end != ',') return false;
  const char* rest = end + 1;
  double corpus = std::strtod(rest, &end);
  if (end == rest || *end != 0 || model < 0 || corpus < 0) return false;
  weights->model = model;
  weights->corpus = corpus;
  return true;
}

void PrintWritten(const std::string& path, const mkdic::WriterStats& written) {
  std::printf("dictionary file %s\n", path.c_str());
  // The rows hold counts of type size_t, for one common format; the seconds are a double and
  // therefore have a line of their own after the loop.
  const std::pair<const char*, size_t> rows[] = {
      {"records written", written.records},
      {"words written", written.words},
      {"blocks", written.blocks},
      {"part-of-speech summaries (table 13)", written.hinOrRows},
      {"two-byte readings (table 12)", written.nionEntries},
      {"bytes of table 12", written.nionBytes},
      {"file size (bytes)", written.fileSize},
      {"stores over used space", written.unsafePlacements},
  };
  for (const auto& row : rows) std::printf("  %-40s %9zu\n", row.first, row.second);
  std::printf("  %-40s %9.2f s\n", "writing", written.seconds);
}

}  // namespace

// Runs the stages in a fixed order: options, front end, homophone groups, comment records, context
// data, the cut to the small dictionary, rules, dump, dictionary files, report. Most of them
// change the one main model in place, so moving a stage changes what the later ones see. The exit
// code is 2 for a command line that is not understood and 1 for a stage that failed, with the
// message on stderr.
int main(int argc, char** argv) {
  mkdic::FrontEndOptions options;
  // Set here whatever FrontEndOptions starts with. The options below can turn off kkcPairs and
  // counterCodes, while replacementSubstitutes and dayNames have no switch in the loop.
  options.kkcPairs = true;
  options.replacementSubstitutes = true;
  options.dayNames = true;
  options.counterCodes = true;
  // The defaults are set before the command line is read, so an option simply overwrites its path.
  // An empty path stands for a source that is not used: --no-supplement and --no-pairs work by
  // clearing theirs. ipadicDir is not set here and keeps the value that FrontEndOptions gives it.
  options.mapPath = MKDIC_DEFAULT_MAP;
  options.kkcModelDir = MKDIC_DEFAULT_KKC_MODEL;
  options.corpusWordsPath = MKDIC_DEFAULT_CORPUS_WORDS;
  options.corpusCompoundsPath = MKDIC_DEFAULT_CORPUS_COMPOUNDS;
  options.corpusPairsPath = MKDIC_DEFAULT_CORPUS_PAIRS;
  options.supplementDir = mkdic::kDefaultSupplementDir;
  options.jumanDir = jumandic::kDefaultJumanDir;
  options.cannaDumpDir = MKDIC_DEFAULT_CANNA_DUMPS;
  std::string dumpPath;
  std::string outPath;
  std::string namesPath;
  std::string placesPath;
  std::string smallList;
  // Kept apart from options.skkPath, which is filled only after the loop and only without
  // --lexicon-only. The homophone groups and the context data read the file through this variable.
  std::string skkPath = mkdic::kDefaultSkkJisyo;
  std::string commentsPath;
  bool small = false;
  bool quiet = false;
  // This flag and lexiconOnly are only noted in the loop and applied after it, so they win over
  // path options wherever those stand on the command line.
  bool noCorpus = false;
  bool lexiconOnly = false;
  bool noPairs = false;
  // The replacement rules: generated from the language model, or read
  // from a file (the small dictionary's own), or none.
  std::string rulesPath, rulesOut;
  bool noRules = false;
  bool predicateRules = true;
  mkcontext::RuleOptions ruleOptions;
  bool contextData = true;
  mkcontext::ContextOptions contextOptions;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // True when another argument follows and does not look like an option, so "--out --quiet" does
    // not take "--quiet" for a file name. Numeric options whose value may be negative test only i
    // + 1 < argc, because "--rule-floor -4.5" would fail this test. An option that lacks its value
    // matches no branch and ends in the usage text.
    bool hasValue = i + 1 < argc && argv[i + 1][0] != '-';
    if (arg == "--ipadic" && hasValue) {
      options.ipadicDir = argv[++i];
    } else if (arg == "--map" && hasValue) {
      options.mapPath = argv[++i];
    } else if (arg == "--skk" && hasValue) {
      skkPath = argv[++i];
    } else if (arg == "--comments" && hasValue) {
      commentsPath = argv[++i];
    } else if (arg == "--kkc" && hasValue) {
      options.kkcModelDir = argv[++i];
    } else if (arg == "--corpus" && i + 2 < argc) {
      // Two values are taken, the words before the compounds. The branch tests only that two
      // arguments follow, not whether they start with a dash.
      options.corpusWordsPath = argv[++i];
      options.corpusCompoundsPath = argv[++i];
    } else if (arg == "--pairs" && hasValue) {
      options.corpusPairsPath = argv[++i];
    } else if (arg == "--no-pairs") {
      // The corpus table is dropped at once, the pairs from the trigrams after the loop through
      // noPairs. A --pairs that comes later sets the table again, while the trigrams' pairs stay
      // off.
      options.corpusPairsPath.clear();
      noPairs = true;
    } else if (arg == "--no-kkc-pairs") {
      options.kkcPairs = false;
    } else if (arg == "--keep-predicate-swallowers") {
      options.lowerPredicateSwallowers = false;
    } else if (arg == "--no-kkc-modifier-pairs") {
      options.kkcModifierPairs = false;
    } else if (arg == "--no-kkc-adjectival-pairs") {
      options.kkcAdjectivalPairs = false;
    } else if (arg == "--no-kkc-particle-noun-pairs") {
      options.kkcParticleNounPairs = false;
    } else if (arg == "--kkc-particle-noun-lift" && i + 1 < argc) {
      // Without an end pointer strtod reports nothing: text that is no number reads as 0, and
      // whatever follows a number is ignored. The same holds for the other numeric options except
      // --weights.
      options.kkcParticleNounMinLift = std::strtod(argv[++i], nullptr);
    } else if (arg == "--no-kkc-compound-pairs") {
      options.kkcCompoundPairs = false;
    } else if (arg == "--pair-homophone-ratio" && i + 1 < argc) {
      options.pairHomophoneRatio = std::strtod(argv[++i], nullptr);
    } else if (arg == "--kkc-compound-lift" && i + 1 < argc) {
      options.kkcCompoundMinLift = std::strtod(argv[++i], nullptr);
    } else if (arg == "--no-kkc-adverb-pairs") {
      options.kkcAdverbPairs = false;
    } else if (arg == "--kkc-adverb-lift" && i + 1 < argc) {
      options.kkcAdverbMinLift = std::strtod(argv[++i], nullptr);
    } else if (arg == "--kkc-pair-lift" && i + 1 < argc) {
      options.kkcPairsMinLift = std::strtod(argv[++i], nullptr);
    } else if (arg == "--kkc-modifier-lift" && i + 1 < argc) {
      options.kkcModifierMinLift = std::strtod(argv[++i], nullptr);
    } else if (arg == "--no-case-frames") {
      options.caseFrames = false;
    } else if (arg == "--no-class-lists") {
      options.classLists = false;
    } else if (arg == "--no-pair-spellings") {
      options.pairSpellings = false;
    } else if (arg == "--no-time-noun-key") {
      options.timeNounKey = false;
    } else if (arg == "--time-nouns" && i + 1 < argc) {
      // Read as a decimal integer; text without digits gives 0, as with strtod above.
      options.timeNounMin = std::strtoul(argv[++i], nullptr, 10);
    } else if (arg == "--case-frame-nouns" && i + 1 < argc) {
      options.caseFrameMinNouns = std::strtoul(argv[++i], nullptr, 10);
    } else if (arg == "--no-counter-codes") {
      options.counterCodes = false;
    } else if (arg == "--counter-margin" && i + 1 < argc) {
      options.counterMargin = std::strtod(argv[++i], nullptr);
    } else if (arg == "--supplement" && hasValue) {
      options.supplementDir = argv[++i];
    } else if (arg == "--no-supplement") {
      // The empty directory is what switches the supplement off, so a --supplement further on in
      // the command line turns it on again.
      options.supplementDir.clear();
    } else if (arg == "--juman" && hasValue) {
      options.jumanDir = argv[++i];
    } else if (arg == "--no-semantic-codes") {
      options.semanticCodes = false;
    } else if (arg == "--canna" && hasValue) {
      options.cannaDumpDir = argv[++i];
    } else if (arg == "--no-corpus") {
      noCorpus = true;
    } else if (arg == "--lexicon-only") {
      lexiconOnly = true;
    } else if (arg == "--weights" && hasValue) {
      // This is the one value the loop checks: a malformed pair ends the run before any work is
      // done, instead of building a dictionary with weights nobody asked for.
      if (!ParseWeights(argv[++i], &options.weights)) {
        Usage();
        return 2;
      }
    } else if (arg == "--suffix-noun-share" && hasValue) {
      // Lives in the same structure as the two mixture weights. ParseWeights sets only those two,
      // so --weights and the share options may come in either order.
      options.weights.suffixNounShare = std::strtod(argv[++i], nullptr);
    } else if (arg == "--homonym-share" && hasValue) {
      options.weights.homonymShare = std::strtod(argv[++i], nullptr);
    } else if (arg == "--name-min-usage" && hasValue) {
      options.nameMinUsage = std::strtod(argv[++i], nullptr);
    } else if (arg == "--names" && hasValue) {
      namesPath = argv[++i];
    } else if (arg == "--places" && hasValue) {
      placesPath = argv[++i];
    } else if (arg == "--dump" && hasValue) {
      dumpPath = argv[++i];
    } else if (arg == "--out" && hasValue) {
      outPath = argv[++i];
    } else if (arg == "--small") {
      small = true;
      // The list is optional. "--small words.txt" takes that file, while "--small --quiet" and a
      // final "--small" take the default list. A bare word after --small is therefore always read
      // as the list.
      smallList = hasValue ? argv[++i] : MKDIC_DEFAULT_SMALL_LIST;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (arg == "--rules" && hasValue) {
      rulesPath = argv[++i];
    } else if (arg == "--rules-out" && hasValue) {
      rulesOut = argv[++i];
    } else if (arg == "--no-rules") {
      noRules = true;
    } else if (arg == "--no-predicate-rules") {
      predicateRules = false;
    } else if (arg == "--no-context-data") {
      contextData = false;
    } else if (arg == "--context-usage-ratio" && i + 1 < argc) {
      contextOptions.minUsageRatio = std::strtod(argv[++i], nullptr);
    } else if (arg == "--series-lift" && i + 1 < argc) {
      contextOptions.seriesMinLift = std::strtod(argv[++i], nullptr);
    } else if (arg == "--series-words" && i + 1 < argc) {
      contextOptions.seriesMaxWords = std::strtoul(argv[++i], nullptr, 10);
    } else if (arg == "--predicate-lift" && i + 1 < argc) {
      contextOptions.predicateMinLift = std::strtod(argv[++i], nullptr);
    } else if (arg == "--predicate-nouns" && i + 1 < argc) {
      contextOptions.predicateMinNouns = std::strtoul(argv[++i], nullptr, 10);
    } else if (arg == "--rule-margin" && i + 1 < argc) {
      ruleOptions.margin = std::strtod(argv[++i], nullptr);
    } else if (arg == "--predicate-rule-margin" && i + 1 < argc) {
      ruleOptions.predicateMargin = std::strtod(argv[++i], nullptr);
    } else if (arg == "--subject-rule-margin" && i + 1 < argc) {
      ruleOptions.subjectMargin = std::strtod(argv[++i], nullptr);
    } else if (arg == "--rule-floor" && i + 1 < argc) {
      ruleOptions.floor = std::strtod(argv[++i], nullptr);
    } else {
      // Reached by an unknown option and by a known one whose value is missing.
      Usage();
      return 2;
    }
  }

  // Completes --no-pairs, which covers both sources of co-occurrence data.
  if (noPairs) options.kkcPairs = false;
  // The pair table is cleared along with the word table, so --no-corpus also overrides a --pairs
  // given on the command line.
  if (noCorpus) {
    options.corpusWordsPath.clear();
    options.corpusPairsPath.clear();
  }
  if (!lexiconOnly) options.skkPath = skkPath;
  // Clears the other sources after all options are read. The empty model directory has effects
  // further down as well: the generator of replacement rules is skipped, so rules then come only
  // from a file, by --rules or through the small dictionary's default.
  if (lexiconOnly) {
    options.kkcModelDir.clear();
    options.corpusWordsPath.clear();
    options.corpusPairsPath.clear();
    options.supplementDir.clear();
    options.jumanDir.clear();
    options.cannaDumpDir.clear();
  }

  // A steady clock, since a change of the system time during a long run would falsify the
  // difference. Reading the options is not part of the measured time.
  auto start = std::chrono::steady_clock::now();
  mkdic::Dictionaries built;
  // A reference, not a copy: what the following stages add goes into built.main itself. The
  // person-name and address models in `built` are not touched again until they are written.
  mkdic::DicModel& model = built.main;
  mkdic::BuildReport report;
  std::string error;
  // Everything below builds on the result of this call; the front end's counts go to `report`,
  // which is printed at the very end.
  if (!mkdic::RunFrontEnd(options, &built, &report, &error)) {
    std::fprintf(stderr, "mkdic: %s\n", error.c_str());
    return 1;
  }
  const HeaderTexts& mainTexts = lexiconOnly ? kLexiconOnly : kMain;
  // Declared outside the branch because the report prints these counts also when no groups were
  // attached.
  mkdic::SkkAttachReport groups;
  if (!lexiconOnly) {
    // The groups are attached to the full model, before a possible cut to the small dictionary, so
    // the report counts them over the whole dictionary even with --small.
    std::vector<mkdic::SkkHomophoneEntry> homophones;
    if (!mkdic::ReadSkkHomophones(skkPath, &homophones, &error)) {
      std::fprintf(stderr, "mkdic: %s\n", error.c_str());
      return 1;
    }
    mkdic::AttachSkkHomophones(homophones, &model, &groups);
  }
  // Both stay as they are here when no comments file is given: the report then shows 0 and the
  // writer gets an empty example block.
  size_t commented = 0;
  std::vector<uint8_t> exampleBlock;
  // The calls depend on each other from left to right, and || stops at the first that fails.
  // MakeExampleBlock takes the records by non-const pointer and runs before they are attached, so
  // the words receive the records as that step leaves them. The message gets the path in front
  // because it is printed here for four different steps.
  if (!lexiconOnly && !commentsPath.empty()) {
    std::string text;
    std::vector<mkdic::CommentSourceRecord> records;
    if (!mkdic::ReadFile(commentsPath, &text, &error) ||
        !mkdic::ParseCommentRecords(text, &records, &error) ||
        !mkdic::MakeExampleBlock(&records, &exampleBlock, &error) ||
        !mkdic::AttachCommentRecords(records, &model, &commented, &error)) {
      std::fprintf(stderr, "mkdic: %s: %s\n", commentsPath.c_str(), error.c_str());
      return 1;
    }
  }
  // The context data is made over the whole dictionary, so that the small
  // one carries what the full one does.
  mkcontext::ContextReport contextReport;
  // The same condition guards the printing of contextReport at the end; the two must be changed
  // together.
  if (contextData && !lexiconOnly) {
    std::string raw, skk;
    // The text is converted to UTF-8 once and then parsed twice below, for the counters and for
    // their families.
    if (!mkdic::ReadFile(skkPath, &raw, &error) ||
        !mkdic::ConvertCharset("EUC-JP", "UTF-8", raw, &skk, &error)) {
      std::fprintf(stderr, "mkdic: %s: %s\n", skkPath.c_str(), error.c_str());
      return 1;
    }
    // The model's joins of a series and of a noun before a predicate.
    std::vector<mkdic::KkcTriple> joins;
    // Without a language model `joins` stays empty, and the context data is still applied from the
    // other sources.
    if (!options.kkcModelDir.empty()) {
      // The particles of both uses go into one list, so that the model's trigrams are read in a
      // single pass.
      std::vector<std::string> particles(std::begin(mkcontext::kSeriesParticles),
                                         std::end(mkcontext::kSeriesParticles));
      particles.insert(particles.end(), std::begin(mkcontext::kObjectParticles),
                       std::end(mkcontext::kObjectParticles));
      // The lower of the two thresholds is asked for, since one reading serves both uses. With a
      // series lift of 2.0 and a predicate lift of 1.0, triples from 1.0 upwards are collected;
      // asking for 2.0 would lose those between, which the predicate records may still need. Both
      // thresholds go on to ApplyContextData in contextOptions.
      if (!mkdic::ReadKkcParticleTriples(
              options.kkcModelDir, particles,
              std::min(contextOptions.seriesMinLift, contextOptions.predicateMinLift),
              [&](const mkdic::KkcTriple& t) { joins.push_back(t); }, &error)) {
        std::fprintf(stderr, "mkdic: %s\n", error.c_str());
        return 1;
      }
    }
    // Changes the main model in place, while the fields and families come from what the front end
    // left in `built`.
    mkcontext::ApplyContextData(built.fields, mkcontext::ParseSkkCounters(skk), contextOptions,
                                &model, &contextReport, built.families, joins,
                                mkcontext::ParseSkkCounterFamilies(skk));
  }
  if (small) {
    std::vector<std::string> readings;
    if (!mkdic::LoadSmallDicList(smallList, &readings, &error)) {
      std::fprintf(stderr, "mkdic: %s\n", error.c_str());
      return 1;
    }
    // Replaces the main model itself, so the rules, the dump, the main dictionary file and the
    // word count in the report are those of the small dictionary. The person-name and address
    // models are not reduced.
    model = mkdic::SelectSmallDic(model, readings, mkdic::SmallDicRule());
  }
  std::vector<mkcontext::Rule> rules;
  mkcontext::RuleReport ruleReport;
  // Filling in the path here sends the small dictionary into the branch that reads a file, so
  // rules are never generated for it. An explicit --rules keeps its own file.
  if (small && rulesPath.empty()) rulesPath = MKDIC_DEFAULT_SMALL_RULES;
  // The order of the tests sets the precedence: --no-rules beats a given file, a file beats the
  // generator, and without a file or a model the list stays empty.
  if (noRules) {
    // none
  } else if (!rulesPath.empty()) {
    std::string text;
    if (!mkdic::ReadFile(rulesPath, &text, &error) ||
        !mkcontext::ParseRuleText(text, &rules, &error)) {
      std::fprintf(stderr, "mkdic: %s: %s\n", rulesPath.c_str(), error.c_str());
      return 1;
    }
    // Rules from a file are counted in total only; the counts by kind are filled by the
    // generator's branch.
    ruleReport.rules = rules.size();
  } else if (!options.kkcModelDir.empty()) {
    mkdic::KkcBigramModel kkc;
    // A model of its own for the rule generators, loaded only when this branch is taken.
    if (!kkc.Load(options.kkcModelDir, &error)) {
      std::fprintf(stderr, "mkdic: %s\n", error.c_str());
      return 1;
    }
    // The first of up to four groups in the list; the others are appended behind it.
    rules = mkcontext::GenerateRules(model, kkc, ruleOptions, &ruleReport);
    // And the kana of a verb's bound uses, from the lexicon's compounds.
    std::vector<mkcontext::LexiconEntry> lexicon;
    // The lexicon names a word's class by a tag, while the rule makers ask for a number. The
    // mapping table, the same one the front end was pointed to, provides the step from one to the
    // other.
    mkdic::PosMap map;
    if (!map.Load(options.mapPath, &error) ||
        !mkdic::ReadIpadicDir(
            options.ipadicDir,
            [&](const mkdic::IpadicEntry& e) {
              // Only the three fields that KanaUseRules needs are kept, because the whole lexicon
              // is held in memory here.
              lexicon.push_back({e.surface, e.tag, e.form});
            },
            &error)) {
      std::fprintf(stderr, "mkdic: %s\n", error.c_str());
      return 1;
    }
    const std::vector<mkcontext::Rule> kana =
        mkcontext::KanaUseRules(model, lexicon, [&](const std::string& tag) {
          // Answers with the first number of the tag's row, and with 0 when the tag has no row,
          // the row is not mapped or it lists no number. The null test must come first, as the
          // others read the row. The two lambdas further down follow the same rule and have to be
          // kept in step with this one.
          const mkdic::PosMapRow* row = map.Find(tag);
          return row != nullptr && row->map && !row->regNumbers.empty() ? row->regNumbers[0] : 0;
        });
    rules.insert(rules.end(), kana.begin(), kana.end());
    // Counted from the separate list, since the kinds can no longer be told apart by position once
    // they are joined.
    ruleReport.kanaUseRules = kana.size();
    // --no-predicate-rules leaves out this group alone; the kana rules before it and the prefix
    // rules after it are made regardless.
    if (predicateRules) {
      const std::vector<mkcontext::Rule> stems = mkcontext::PredicateStemRules(
          model, kkc, ruleOptions, [&](const std::string& tag) {
            const mkdic::PosMapRow* row = map.Find(tag);
            return row != nullptr && row->map && !row->regNumbers.empty() ? row->regNumbers[0] : 0;
          });
      rules.insert(rules.end(), stems.begin(), stems.end());
      ruleReport.predicateRules = stems.size();
    }
    // These have no count of their own and show up only in the total.
    const std::vector<mkcontext::Rule> prefixes =
        mkcontext::PrefixRules(model, kkc, [&](const std::string& tag) {
          const mkdic::PosMapRow* row = map.Find(tag);
          return row != nullptr && row->map && !row->regNumbers.empty() ? row->regNumbers[0] : 0;
        });
    rules.insert(rules.end(), prefixes.begin(), prefixes.end());
    // Set after the last insertion so that it covers all groups: 500 general rules, 40 for kana,
    // 30 for stems and 10 for prefixes are reported as 580, with 40 and 30 named as parts of it.
    ruleReport.rules = rules.size();
  }
  if (!rulesOut.empty()) {
    // Runs after all three ways of getting rules, so the file holds exactly the list that goes
    // into the dictionary, whether generated or read. With an empty list the file is still
    // created.
    std::FILE* out = std::fopen(rulesOut.c_str(), "w");
    const std::string text = mkcontext::FormatRuleText(rules);
    // The null test guards the two calls after it. fclose is checked as well, because buffered
    // text may reach the disk only then and a full disk would otherwise go unnoticed.
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() ||
        std::fclose(out) != 0) {
      std::fprintf(stderr, "mkdic: cannot write %s\n", rulesOut.c_str());
      return 1;
    }
  }
  // No rules means an empty vector, the same value that the default argument of WriteDictionary
  // stands for, and WriteRuleBlock is not called at all.
  const std::vector<uint8_t> ruleBlock =
      rules.empty() ? std::vector<uint8_t>() : mkcontext::WriteRuleBlock(rules);
  // Placed behind the last change to the model, so the text shows the words just as --out stores
  // them, including the cut to the small dictionary.
  if (!dumpPath.empty() && !mkdic::WriteDump(model, dumpPath, &error)) {
    std::fprintf(stderr, "mkdic: %s\n", error.c_str());
    return 1;
  }
  // One set of counts for each file, as every file given gets its own table in the report.
  mkdic::WriterStats written, namesWritten, placesWritten;
  // Each file is written only if its path was given; with none, the run still builds everything
  // and reports. The order is main, names, places, and the first failure ends the chain, leaving
  // the files after it unwritten. Only the main dictionary receives the rules and the example
  // block.
  if ((!outPath.empty() &&
       !WriteDictionary(model, outPath, mainTexts, &written, &error, ruleBlock, exampleBlock)) ||
      (!namesPath.empty() &&
       !WriteDictionary(built.names, namesPath, kNames, &namesWritten, &error)) ||
      (!placesPath.empty() &&
       !WriteDictionary(built.places, placesPath, kPlaces, &placesWritten, &error))) {
    std::fprintf(stderr, "mkdic: %s\n", error.c_str());
    return 1;
  }
  // Taken before the report is printed, so it covers the building and the writing of all files.
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // --quiet silences only this report on stdout; error messages have gone to stderr regardless.
  if (!quiet) {
    std::fputs(mkdic::FormatReport(report, 10).c_str(), stdout);
    // Label and count alternate in the arguments, matching the pairs of %-40s and %9zu. The widths
    // are those of PrintWritten, which keeps all tables in the same columns.
    std::printf("homophone groups\n  %-40s %9zu\n  %-40s %9zu\n  %-40s %9zu\n",
                "readings grouped", groups.readings, "words in a group", groups.words,
                "words with usage examples", groups.examples);
    std::printf("comment records\n  %-40s %9zu\n", "words given a record", commented);
    // Four counts come first and two floating-point values last; the formats follow that order, so
    // a new row has to be added to both. The margin and the floor are the options' values and are
    // printed even when the rules came from a file and did not use them.
    std::printf("replacement rules\n  %-40s %9zu\n  %-40s %9zu\n  %-40s %9zu\n  %-40s %9zu\n"
                "  %-40s %9.2f\n  %-40s %9.2f\n",
                "readings with homophones looked at", ruleReport.readings, "rules",
                ruleReport.rules, "of them a verb's kana in a bound use", ruleReport.kanaUseRules,
                "of them a predicate's stem", ruleReport.predicateRules,
                "margin (log10)", ruleOptions.margin, "floor (log10)", ruleOptions.floor);
    if (contextData && !lexiconOnly) {
      std::fputs(mkcontext::FormatContextReport(contextReport).c_str(), stdout);
    }
    // The model has already been cut down at this point, so these are the numbers that remain, not
    // those of the full dictionary.
    if (small) {
      std::printf("small dictionary\n  %-40s %9zu\n  %-40s %9zu\n", "words", model.WordCount(),
                  "records (readings)", model.records.size());
    }
    // A path that was given means its counts were filled, since any failed write has already ended
    // the run.
    if (!outPath.empty()) PrintWritten(outPath, written);
    if (!namesPath.empty()) PrintWritten(namesPath, namesWritten);
    if (!placesPath.empty()) PrintWritten(placesPath, placesWritten);
    std::printf("time: %.2f s\n", seconds);
  }
  return 0;
}
