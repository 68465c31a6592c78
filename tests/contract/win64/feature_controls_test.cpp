// The Windows adapter's feature controls, with a stand-in for urlmon.dll's call: the Wine suite
// reads the real calls from Wine's trace, but cannot make the real call refuse one.
#include "platform/win32/feature_controls.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace zorvik::win32 {
namespace {

using Call = std::tuple<int, DWORD, BOOL>;
std::vector<Call> calls;

HRESULT WINAPI recordAndRefuseTheThird(INTERNETFEATURELIST feature, DWORD flags, BOOL on) {
  calls.emplace_back(feature, flags, on);
  return calls.size() == 3 ? E_FAIL : S_OK;
}

TEST(FeatureControls, ARefusedControlLeavesTheOthersToBeTurnedOn) {
  std::vector<Call> expected;
#define ZFEATURE_CONTROL(name, value, reason) \
  expected.emplace_back(value, SET_FEATURE_ON_PROCESS, TRUE);
#include "platform/win32/feature_controls.def"
#undef ZFEATURE_CONTROL
  calls.clear();
  const int accepted = turnOnFeatureControls(recordAndRefuseTheThird);
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(accepted, static_cast<int>(expected.size()) - 1);
}

TEST(FeatureControls, AnUrlmonWithoutTheCallTurnsNothingOn) {
  EXPECT_EQ(turnOnFeatureControls(nullptr), 0);
}

}  // namespace
}  // namespace zorvik::win32
