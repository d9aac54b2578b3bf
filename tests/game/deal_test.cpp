// SPDX-License-Identifier: MIT
// The random deal and its biased first draw.
#include <gtest/gtest.h>

#include <set>

#include "replay.h"

namespace {

// Checks the invariants of a deal: three lists of 32, a permutation, and
// entries k of the three lists describing the same symbol.
void expectWholeDeal(const game::GameState& s) {
    // Each list must hold exactly 32 entries; ASSERT ends the helper before the loop could index
    // past a shorter list.
    ASSERT_EQ(s.dealIndexList->count(), 32u);
    ASSERT_EQ(s.dealKeyList->count(), 32u);
    ASSERT_EQ(s.dealSymbolList->count(), 32u);
    std::set<int> indices;
    for (std::size_t k = 0; k < 32; ++k) {
        // The index list holds decimal text, so entry k is parsed back to a table index i, which
        // then keys the key-code and symbol tables.
        const int index = std::stoi((*s.dealIndexList)[k]);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 32);
        indices.insert(index);
        const auto i = static_cast<std::size_t>(index);
        // Converting back to text catches entries that parse but are not in canonical form, e.g.
        // "07" parses to 7 yet differs from "7".
        EXPECT_EQ((*s.dealIndexList)[k], std::to_string(index));
        EXPECT_EQ((*s.dealKeyList)[k], std::to_string(game::symbolKeyCodes[i]));
        EXPECT_EQ((*s.dealSymbolList)[k], game::symbolTexts()[i]);
    }
    // Thirty-two distinct indices, all in 0..31, make the deal a permutation of the symbol table.
    EXPECT_EQ(indices.size(), 32u);
}

TEST(Deal, SymbolTables) {
    EXPECT_EQ(game::symbolTexts()[0], "1");
    EXPECT_EQ(game::symbolTexts()[8], "9");
    EXPECT_EQ(game::symbolTexts()[9], "A");
    EXPECT_EQ(game::symbolTexts()[31], "W");
    // The key code of each symbol is its character code, so "1" at index 0 has code 49.
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(game::symbolTexts()[i],
                  std::string(1, static_cast<char>(game::symbolKeyCodes[i])));
    }
}

TEST(Deal, FirstDealOfEveryRunPutsTheOneFirst) {
    for (std::int64_t seed : {0LL, 1LL, 1765400000LL, 2147483647LL}) {
        harness::HeadlessRun run(seed);
        run.start();
        const game::GameState& s = run.game.state;
        // For each of these seeds, the first deal puts index 0 at position 0.
        EXPECT_EQ((*s.dealIndexList)[0], "0");
        EXPECT_EQ((*s.dealKeyList)[0], "49");
        EXPECT_EQ((*s.dealSymbolList)[0], "1");
        expectWholeDeal(s);
    }
}

TEST(Deal, PositionZeroIsBoundedByTheDealCounterThroughItsWholeCycle) {
    harness::HeadlessRun run(99);
    run.start();
    game::GameState& s = run.game.state;
    std::set<int> seenFirst;
    // start() has already dealt once, so the loop begins at deal 2; the counter wraps modulo 32,
    // e.g. deal 33 gives 1 and deal 64 gives 0, and both put index 0 first.
    for (int deal = 2; deal <= 70; ++deal) {
        // Marking every bauble found lets the check below confirm that each deal clears the flags.
        s.found.fill(true);
        run.game.DealBaubles();
        const int counter = deal % 32;
        ASSERT_EQ(s.dealCounter, counter) << deal;
        const int first = std::stoi((*s.dealIndexList)[0]);
        if (counter <= 1) {
            EXPECT_EQ(first, 0) << "deal " << deal;
        } else {
            // For counter 10 the first index lies in 0..9.
            EXPECT_LT(first, counter) << "deal " << deal;
        }
        seenFirst.insert(first);
        expectWholeDeal(s);
        for (bool f : s.found) ASSERT_FALSE(f);
    }
    EXPECT_GT(seenFirst.size(), 5u) << "the first draw is random below the counter";
}

TEST(Deal, SameSecondSameDealAndADealPaintsNothing) {
    harness::HeadlessRun a(1765400000), b(1765400000), c(1765400001);
    a.start();
    b.start();
    c.start();
    std::vector<std::string> da, db, dc;
    for (std::size_t k = 0; k < 32; ++k) {
        da.push_back((*a.game.state.dealSymbolList)[k]);
        db.push_back((*b.game.state.dealSymbolList)[k]);
        dc.push_back((*c.game.state.dealSymbolList)[k]);
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);

    // A painted bauble followed by a deal leaves every form component as it was.
    a.game.state.firstPos = 4;
    a.game.PaintFirstBauble();
    const core::Components before = a.form.components;
    a.game.DealBaubles();
    EXPECT_EQ(a.form.components, before);
}

TEST(Deal, RandomBelowZeroDrawsNothing) {
    harness::HeadlessRun a(5), b(5);
    a.start();
    b.start();
    EXPECT_EQ(a.game.RandomBelow(0), 0);
    // Two runs with the same seed draw the same value.
    EXPECT_EQ(a.game.RandomBelow(1000), b.game.RandomBelow(1000));
    for (int i = 0; i < 1000; ++i) {
        const int v = a.game.RandomBelow(32);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 32);
    }
}

}  // namespace
