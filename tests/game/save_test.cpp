// SPDX-License-Identifier: MIT
// F3: the symbol list for "string.txt", handed to the platform's file write,
// and what happens when the write fails. The platform here keeps the file in
// memory and fails on demand; the desktop's real writer has its own tests.
#include <gtest/gtest.h>

#include "replay.h"

namespace {

using namespace replay;

class Save : public testing::Test {
  protected:
    void SetUp() override { run.start(); }
    std::string expected() const {
        std::string text;
        for (std::size_t k = 0; k < 32; ++k) text += (*run.game.state.dealSymbolList)[k] + "\r\n";
        return text;
    }
    const std::string* written() const {
        const auto& files = run.platform.files();
        const auto it = files.find("string.txt");
        return it == files.end() ? nullptr : &it->second;
    }

    harness::HeadlessRun run{777};
};

TEST_F(Save, WritesTheDealAsThirtyTwoLines) {
    run.platform.press(ms(10), vk::F3);
    runUntil(run, ms(100));
    ASSERT_NE(written(), nullptr);
    EXPECT_EQ(run.platform.files().size(), 1u);
    EXPECT_EQ(written()->size(), 96u);
    EXPECT_EQ(*written(), expected());
    EXPECT_EQ(written()->substr(0, 3), "1\r\n");
    EXPECT_EQ(run.game.state.keyCount, 1) << "the next key is a second key";

    // After a new deal the file is replaced.
    const std::string first = *written();
    run.platform.press(ms(200), vk::Shift);  // ends the entry F3 began
    run.platform.press(ms(300), vk::F9);
    run.platform.press(ms(30000), vk::F3);
    runUntil(run, ms(31000));
    EXPECT_EQ(*written(), expected());
    EXPECT_NE(*written(), first) << "the new deal differs";
}

TEST_F(Save, FailureShowsTheErrorBoxAndPlayGoesOn) {
    run.platform.setWritesFail(true);
    run.platform.press(ms(10), vk::F3);
    run.platform.press(ms(20), vk::Space);
    runUntil(run, ms(100));
    ASSERT_EQ(run.platform.errors().size(), 1u);
    EXPECT_EQ(run.platform.errors()[0], "Datei string.txt kann nicht erstellt werden.");
    EXPECT_EQ(written(), nullptr);
    // The press stopped at the export with the count at 1; the space bar then was a second key.
    EXPECT_EQ(run.game.state.keyCount, 0);
    EXPECT_TRUE(run.form.Timer1().enabled);
    EXPECT_GE(run.game.state.altitude, 2);

    // Once the disk takes it again, F3 writes.
    run.platform.setWritesFail(false);
    run.platform.press(ms(200), vk::F3);
    runUntil(run, ms(300));
    EXPECT_EQ(run.platform.errors().size(), 1u);
    ASSERT_NE(written(), nullptr);
    EXPECT_EQ(*written(), expected());
}

// Only a first key exports: F3 as the second key of a pair writes nothing.
TEST_F(Save, F3AsSecondKeyWritesNothing) {
    run.platform.press(ms(10), vk::Shift);
    run.platform.press(ms(20), vk::F3);
    runUntil(run, ms(100));
    EXPECT_EQ(written(), nullptr);
    EXPECT_EQ(run.game.state.keyCount, 0);
}

}  // namespace
