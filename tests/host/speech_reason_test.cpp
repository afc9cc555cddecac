#include <gtest/gtest.h>

#include <string>

#include "host/speech/speech_client.h"

namespace skel {
namespace {

struct ReasonCase {
    const char* given;
    std::string told;
};

class SpeechReasonTest : public ::testing::TestWithParam<ReasonCase> {};

// The service's library ends its reason for a failed start on a sentence
// with nothing after its colon; what it said before that is the reason.
TEST_P(SpeechReasonTest, IsOneLineWithNothingLeftHanging) {
    EXPECT_EQ(speechReason(GetParam().given), GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, SpeechReasonTest,
    ::testing::Values(
        ReasonCase{"Error: Can't connect to unix socket /tmp/none.sock: No such file or "
                   "directory. Autospawn: Autospawn failed. Speech Dispatcher refused to start "
                   "with error code, stating this as a reason: \n",
                   "Error: Can't connect to unix socket /tmp/none.sock: No such file or "
                   "directory. Autospawn: Autospawn failed."},
        ReasonCase{"Error: Can't connect\nto the\tsocket.  ",
                   "Error: Can't connect to the socket."},
        ReasonCase{"stating this as a reason:", "speech-dispatcher gave no reason"},
        ReasonCase{"", "speech-dispatcher gave no reason"},
        ReasonCase{nullptr, "speech-dispatcher gave no reason"}));

}  // namespace
}  // namespace skel
