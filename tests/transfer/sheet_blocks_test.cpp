/*
 * Unit tests of planBlocks, which cuts an area of a sheet into blocks of rows inside bands of
 * columns, and joinedTables, which groups those blocks into tables. planBlocks takes the last row,
 * the last column and the band width, then three callbacks: how many rows a block of a band may
 * hold, the last row a cut must reach, and the last column a band must reach. Callbacks that
 * return the block's own end never move a cut. Blocks are written as first row, last row, first
 * column, last column.
 */
#include "proof/sheet_blocks.h"

#include <gtest/gtest.h>

using namespace tablornis;

namespace {

const auto noMerges = [](const SheetBlock &block) { return block.lastRow; };
const auto noMergedColumns = [](const SheetBlock &block) { return block.lastColumn; };

TEST(PlanBlocks, RowsInBlocksOfTheGivenSizeAndAnAreaThatFitsIsOneBlock)
{
    const auto rows = [](qint32 n) { return [n](const SheetBlock &) { return n; }; };
    // Rows 0 to 9 in blocks of 3 give 0-2, 3-5, 6-8 and a last block of row 9; columns 0 to 2 fit
    // in one band of 10.
    EXPECT_EQ(planBlocks(9, 2, 10, rows(3), noMerges, noMergedColumns),
              (std::vector<SheetBlock>{{0, 2, 0, 2}, {3, 5, 0, 2}, {6, 8, 0, 2}, {9, 9, 0, 2}}));
    EXPECT_EQ(planBlocks(9, 2, 10, rows(10), noMerges, noMergedColumns), (std::vector<SheetBlock>{{0, 9, 0, 2}}));
    // A count of zero rows still gives one row a block, so three rows make three blocks.
    EXPECT_EQ(planBlocks(2, 2, 10, rows(0), noMerges, noMergedColumns).size(), 3u); // at least a row a block
}

TEST(PlanBlocks, ACutNeverSplitsAMergedArea)
{
    // Rows 2 to 4 are merged: the cut after row 2 moves to row 4.
    const auto merged = [](const SheetBlock &block) { return block.lastRow >= 2 && block.lastRow < 4 ? 4 : block.lastRow; };
    EXPECT_EQ(planBlocks(9, 0, 10, [](const SheetBlock &) { return 3; }, merged, noMergedColumns),
              (std::vector<SheetBlock>{{0, 4, 0, 0}, {5, 7, 0, 0}, {8, 9, 0, 0}}));
    // A title merged over every row: one block, however small the limit.
    EXPECT_EQ(planBlocks(9, 0, 10, [](const SheetBlock &) { return 3; }, [](const SheetBlock &) { return 9; },
                         noMergedColumns),
              (std::vector<SheetBlock>{{0, 9, 0, 0}}));
}

TEST(PlanBlocks, WideSheetsGoInBandsOfColumnsEachCutIntoRows)
{
    // Bands less than 60 columns wide may hold two rows a block; the full bands of 100 columns
    // only one.
    const auto rowsFor = [](const SheetBlock &band) { return band.lastColumn - band.firstColumn < 60 ? 2 : 1; };
    EXPECT_EQ(planBlocks(1, 249, 100, rowsFor, noMerges, noMergedColumns),
              (std::vector<SheetBlock>{{0, 0, 0, 99}, {1, 1, 0, 99}, {0, 0, 100, 199}, {1, 1, 100, 199}, {0, 1, 200, 249}}));
    // The first band is stretched to column 120, so the next starts at 121 and keeps the width of
    // 100, ending at 220.
    const auto mergedColumns = [](const SheetBlock &band) { return band.lastColumn == 99 ? 120 : band.lastColumn; };
    EXPECT_EQ(planBlocks(0, 249, 100, rowsFor, noMerges, mergedColumns),
              (std::vector<SheetBlock>{{0, 0, 0, 120}, {0, 0, 121, 220}, {0, 0, 221, 249}}));
}

TEST(JoinedTables, BlocksJoinUpToTheSizeAndEveryBandStartsATable)
{
    // Blocks of 20, 20, 20, then 30 and 30 cells; with 40 only the first two fit together, and the
    // second band starts table 2 on its own.
    const std::vector<SheetBlock> blocks{{0, 1, 0, 9}, {2, 3, 0, 9}, {4, 5, 0, 9}, {0, 2, 10, 19}, {3, 5, 10, 19}};
    EXPECT_EQ(joinedTables(blocks, 40), (std::vector<std::size_t>{0, 0, 1, 2, 3}));
    EXPECT_EQ(joinedTables(blocks, 1000), (std::vector<std::size_t>{0, 0, 0, 1, 1}));
    EXPECT_EQ(joinedTables(blocks, 1), (std::vector<std::size_t>{0, 1, 2, 3, 4})); // a block each, however small
}

} // namespace
