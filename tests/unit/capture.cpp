/*
** Output capture for the unit tests: standard output is sent to a file
** while the body runs, then read back.
*/
#include "capture.h"

#include "output.h"

#include <gtest/gtest.h>

std::string Output_of(const std::function<void()> &body) {
    testing::internal::CaptureStdout();
    body();
    // The program's output waits in its own block until it is sent.
    Send_output();
    return testing::internal::GetCapturedStdout();
}
