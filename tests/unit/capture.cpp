/*
** Output capture for the unit tests: standard output is sent to a file
** while the body runs, then read back.
*/
#include "capture.h"

#include <gtest/gtest.h>

std::string Output_of(const std::function<void()> &body) {
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}
