#include "online_play.h"

#include "net/sync_test.h"
#include "screens/match_loop.h"

namespace vm {

namespace {

class SyncTestRunner : public FrameRunner {
public:
    SyncTest* test = nullptr;
    void round_begins() override { test->round_begins(); }
    FrameEffects run_frame(const FrameInput& input) override { return test->run_frame(input); }
};

SyncTestRunner sync_test_runner;

}  // namespace

void use_sync_test(SyncTest* test) {
    sync_test_runner.test = test;
    set_frame_runner(test ? &sync_test_runner : nullptr);
}

}  // namespace vm
