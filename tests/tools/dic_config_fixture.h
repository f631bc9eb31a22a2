// A system dictionary the tests lay out themselves, written where `quib`
// reads it: the dictionary file of a folder and a configuration naming
// that folder and a users' folder, for `quib --config CONFIG convert`.
#ifndef QUIB_TESTS_TOOLS_DIC_CONFIG_FIXTURE_H
#define QUIB_TESTS_TOOLS_DIC_CONFIG_FIXTURE_H

#include <string>

#include "support/host_fixture.h"
#include "support/test_files.h"
#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/dic_writer.h"
#include "quib_test_paths.h"

namespace mkdic {
namespace testing_model {

// Writes `model` as quib20.dic in `folder` (both existing folders), then
// the configuration `config`; false with `error` where the dictionary
// cannot be written.
inline bool WriteDicAndConfig(const DicModel& model, const std::string& folder,
                              const std::string& users, const std::string& config,
                              std::string* error) {
  {
    quibtest::HostFixture host;
    host.Set("SystemdicDir", folder + "/");
    host.Set("UsersDir", folder + "/");
    WriterOptions writer;
    writer.path = folder + "/quib20.dic";
    writer.title = "test";
    writer.copyright = u"copyright";
    writer.guidance = u"guidance";
    WriterStats stats;
    if (!WriteSystemDic(model, writer, host.mng(), &stats, error)) return false;
  }
  quibtest::WriteText(config, std::string("[ModulePath]\nServerModules = ") + QUIB_TEST_LIB_DIR +
                                  "/\nSystemdicDir = " + folder + "/\nUsersDir = " + users +
                                  "/\n");
  return true;
}

}  // namespace testing_model
}  // namespace mkdic

#endif  // QUIB_TESTS_TOOLS_DIC_CONFIG_FIXTURE_H
