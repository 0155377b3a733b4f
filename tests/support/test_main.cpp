#include <gtest/gtest.h>

#include "host/engine/log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through captures; keep the run's output to the test results.
    host::Log::SetPrinting(false);
    return RUN_ALL_TESTS();
}
