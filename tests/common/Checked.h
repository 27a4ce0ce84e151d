// A report for the loads and saves that build a test's fixture: passed where the library asks for
// a Diagnostics, it fails the test (with the reason) when the work it was given did not succeed.
//   lib.Parse(bytes, test::Checked());
#pragma once

#include <gtest/gtest.h>

#include "common/Diagnostics.h"

namespace moldrake::test {

class Checked {
public:
    Checked() = default;
    Checked(const Checked&) = delete;
    Checked& operator=(const Checked&) = delete;
    ~Checked() { EXPECT_TRUE(Diag.Ok()) << Diag.Error; }

    operator Diagnostics&() { return Diag; }

private:
    Diagnostics Diag;
};

}  // namespace moldrake::test
