// The extension services: the instances handed out by number, the menu
// helper's ids, and the candidate-word lists' factory.
#include "ui/ext_interfaces.h"

#include <gtest/gtest.h>

#include "support/hosted_test.h"

namespace {

class ExtInterfacesTest : public quibtest::HostedTest {};

TEST_F(ExtInterfacesTest, TheStaticInstancesAndTheirLists) {
  void* first = nullptr;
  void* again = nullptr;
  ASSERT_EQ(1, UI_QueryStaticInterface(kExtMenuHelper, &first));
  ASSERT_EQ(1, UI_QueryStaticInterface(kExtMenuHelper, &again));
  EXPECT_NE(nullptr, first);
  EXPECT_EQ(first, again);
  void* marker = &again;
  void* out = marker;
  for (int number : {0, 1, 2, 5, -1}) {
    EXPECT_EQ(0, UI_QueryStaticInterface(number, &out)) << number;
    EXPECT_EQ(marker, out) << number;
  }

  auto* helper = static_cast<CExtMenuHelper*>(first);
  EXPECT_EQ(0, helper->PopupMenuByID(nullptr, POINT{1, 2}, 2));
  EXPECT_EQ(0, helper->PopupMenuByID(nullptr, POINT{1, 2}, 0));
  EXPECT_EQ(1, helper->PopupMenuByID(nullptr, POINT{1, 2}, 1)) << "no candidate window: nothing opens";

  void* factoryOut = nullptr;
  ASSERT_EQ(1, UI_QueryStaticInterface(kExtCandidateWordListFactory, &factoryOut));
  auto* factory = static_cast<CExtFactory*>(factoryOut);
  void* list = factory->Create();
  ASSERT_NE(nullptr, list);
  EXPECT_TRUE(static_cast<CExtCandidateWordList*>(list)->words.empty());
  factory->Delete(list);
  factory->Delete(nullptr);
  void* full = factory->Create();
  static_cast<CExtCandidateWordList*>(full)->words.push_back(
      CExtCandidateWord{CDualString("word"), CDualString(u"comment")});
  factory->Delete(full);  // the words go with it (the leak check would see them)

  // Releasing the static factory leaves it usable; another factory goes.
  factory->Release();
  void* later = nullptr;
  ASSERT_EQ(1, UI_QueryStaticInterface(kExtCandidateWordListFactory, &later));
  EXPECT_EQ(factoryOut, later);
  void* still = factory->Create();
  EXPECT_NE(nullptr, still);
  factory->Delete(still);
  CExtFactory* own = new CExtCandidateWordListFactory();
  own->Release();
}

}  // namespace
