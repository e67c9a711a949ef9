/*
** The name of a table row's test: every row of a parameterised suite has a
** `name` field, and the test is named for it, not for its parameter.
*/
#pragma once

#include <gtest/gtest.h>

#include <string>

template <typename Row> std::string Row_name(const testing::TestParamInfo<Row> &row) {
    return row.param.name;
}
