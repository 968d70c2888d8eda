// The main of every test program: each test runs inside a ProcessGuard, and fails when it leaves
// a process-wide value changed.
#include <gtest/gtest.h>

#include <memory>

#include "support/ProcessGuard.h"

namespace {

class GuardEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        guard_ = std::make_unique<wf::test::ProcessGuard>();
    }
    // Runs before the result is printed (end events reach the listeners last-added first), so
    // the failure counts for this test.
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::vector<std::string> changed = guard_->changed();
        if (!changed.empty()) {
            std::string lines;
            for (const std::string& c : changed) lines += "\n  " + c;
            ADD_FAILURE() << "the test left process-wide values changed (put back now; hold a "
                             "wf::test::ProcessGuard where a test changes them):"
                          << lines;
        }
        guard_.reset();
    }

    std::unique_ptr<wf::test::ProcessGuard> guard_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new GuardEachTest);
    return RUN_ALL_TESTS();
}
