/*
 * Plays a short headless script through a bare application and checks that Run returns once it is
 * finished.
 */
#include <gtest/gtest.h>

#include "platform/views/views.h"

namespace {

using namespace tv;

TEST(Program, RunEndsWhenTheScriptIsUsedUp) {
  THeadless& h = UseHeadless();
  bool checked = false;
  h.Idle().Check([&] { checked = true; });
  TApplication app;
  app.Run();
  EXPECT_TRUE(checked);
  EXPECT_TRUE(h.ScriptDone());
}

}  // namespace
