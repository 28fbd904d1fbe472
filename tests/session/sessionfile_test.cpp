// TAV.SES as its format table has it: the session back whole, and bytes that
// are not a session file of a user refused.
#include <gtest/gtest.h>

#include "session/session.h"

namespace {

// One encoded session serves the whole test: it is checked byte by byte at the front, decoded
// back, then damaged in four ways that a decoder has to refuse.
TEST(SessionFile, RoundTripAndRefusals) {
  Session s;
  s.UserId = "clerk";
  s.ProjectId = "P7";
  s.Rights = {1, 2, 3, 4};
  s.LoggedIn = true;
  s.Pending = Session::Run{7, 17161, 24386};
  const std::string bytes = EncodeSessionFile(s);
  ASSERT_EQ(bytes.size(), 40u);
  // The literal is split after \x05 because the c of clerk is a hex digit and would join the
  // escape. Byte 4 is the length of the user id, so 4 + 1 + 5 = 10 bytes are compared.
  EXPECT_EQ(bytes.substr(0, 10), std::string("TSES\x05"
                                             "clerk",
                                             10));
  Session back;
  ASSERT_TRUE(DecodeSessionFile(bytes, back));
  EXPECT_EQ(back.UserId, "clerk");
  EXPECT_EQ(back.ProjectId, "P7");
  EXPECT_EQ(back.Rights, (RightsWords{})) << "no rights travel";
  EXPECT_FALSE(back.LoggedIn);
  ASSERT_TRUE(back.Pending);
  EXPECT_EQ(back.Pending->RecNo, 7);
  EXPECT_EQ(back.Pending->StartTime, 24386);
  struct Case {
    const char* why;
    std::string bytes;
  } refused[] = {
      {"one byte short", bytes.substr(0, 39)},
      {"one byte more", bytes + "x"},
      {"another signature", "XSES" + bytes.substr(4)},
      {"no user", bytes.substr(0, 4) + std::string(1, '\0') + bytes.substr(5)},
  };
  for (const Case& c : refused) {
    // A refused file must leave the target's user id as it was, so each case starts from a filled
    // one.
    Session untouched;
    untouched.UserId = "kept";
    EXPECT_FALSE(DecodeSessionFile(c.bytes, untouched)) << c.why;
    EXPECT_EQ(untouched.UserId, "kept") << c.why;
  }
  Session none = s;
  none.Pending.reset();
  // back still holds the run of the first decoding, so this also shows that decoding a file
  // without a run clears it.
  ASSERT_TRUE(DecodeSessionFile(EncodeSessionFile(none), back));
  EXPECT_FALSE(back.Pending);
}

}  // namespace
