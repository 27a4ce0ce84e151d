// A document over the demo set written into the test's folder, with both archives open.
#pragma once

#include <gtest/gtest.h>

#include "common/Checked.h"
#include "common/TempDir.h"
#include "demo/DemoData.h"
#include "edit/Document.h"

namespace moldrake {

class DemoArchivesTest : public test::TempDir {
protected:
    void SetUp() override {
        test::TempDir::SetUp();
        ASSERT_TRUE(WriteDemoData(Dir.string(), test::Checked()));
        ASSERT_TRUE(Doc.OpenArchive(0, P("HardWar.RES"), test::Checked()));
        ASSERT_TRUE(Doc.OpenArchive(1, P("HardUp.RES"), test::Checked()));
    }

    Document Doc;
};

}  // namespace moldrake
