#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/paper/page_rules.h"

namespace {

// The narrowest page across for a number of strips: the widest strip of the best split, whole
// blocks to a strip, each strip after the first beginning with the repeated columns; never
// narrower than a block it must hold whole.
TEST(StripLayoutTest, NarrowestStripAcrossTakesTheBlocksWholeInThatManyStrips) {
    struct Case {
        const char* what;
        std::vector<paper::ColumnBlock> blocks;
        double repeated;
        int strips;
        double narrowest;
    };
    const std::vector<paper::ColumnBlock> four{{1, 100}, {2, 100}, {3, 100}, {4, 100}};
    const std::vector<paper::ColumnBlock> named{{1, 50}, {2, 100}, {3, 100}, {4, 100}};
    const Case cases[] = {
        {"one strip", four, 0, 1, 400},
        {"two strips", four, 0, 2, 200},
        {"three strips, one of them short", four, 0, 3, 200},
        {"a strip a block", four, 0, 4, 100},
        {"the names repeated on the second strip", named, 50, 2, 250},
        {"a block wider than half", {{1, 100}, {2, 500}}, 0, 2, 500},
        {"a block wider than half with the names", {{1, 100}, {2, 500}}, 100, 2, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double total = 0.0;
        for (const paper::ColumnBlock& block : c.blocks) {
            total += block.pixels;
        }
        const double across = paper::NarrowestStripAcross(
            c.blocks, c.repeated, c.strips, 0.0, total + c.repeated * double(c.blocks.size()));
        EXPECT_GE(across, c.narrowest);
        EXPECT_LE(across, c.narrowest + 1.0);
        const paper::StripLayout layout = paper::LayStrips(c.blocks, across, c.repeated);
        EXPECT_TRUE(layout.fits);
        EXPECT_LE(int(layout.breaks.size()) + 1, c.strips);
    }
}

// The least whole percent at which a size prints readably, for every size the print settings
// offer and one between: readable there, not a percent lower; never above full size; a sheet
// without text (size 0) reads at any scale.
TEST(StripLayoutTest, PercentPrintingReadablyIsTheLeastReadablePercent) {
    std::vector<double> sizes{5.5, 9.5};
    for (int points = 6; points <= 25; ++points) {
        sizes.push_back(points);
    }
    for (const double points : sizes) {
        const int percent = paper::PercentPrintingReadably(points);
        EXPECT_TRUE(paper::PrintsReadably(points, percent / 100.0)) << points;
        EXPECT_FALSE(paper::PrintsReadably(points, (percent - 1) / 100.0)) << points;
    }
    EXPECT_EQ(paper::PercentPrintingReadably(3.0), 100);
    EXPECT_EQ(paper::PercentPrintingReadably(0.0), 0);
}

// The size a raise gives text at a scale: the least of the sizes its step allows (half points in
// a cell, whole ones in a header's size code) that prints at 6 points, so at 80 % a cell takes
// 7,5 and a header 8.
TEST(StripLayoutTest, PointsPrintingReadablyIsTheLeastSizeOfItsStep) {
    for (const double step : {0.5, 1.0}) {
        for (int percent = 10; percent <= 100; ++percent) {
            const double scale = percent / 100.0;
            const double points = paper::PointsPrintingReadably(scale, step);
            SCOPED_TRACE(testing::Message() << step << " at " << percent << " %");
            EXPECT_DOUBLE_EQ(points / step, std::round(points / step));
            EXPECT_GE(points * scale, paper::kReadablePoints - 1e-9);
            EXPECT_LT((points - step) * scale, paper::kReadablePoints);
        }
    }
    EXPECT_EQ(paper::PointsPrintingReadably(0.8, 0.5), 7.5);
    EXPECT_EQ(paper::PointsPrintingReadably(0.8, 1.0), 8.0);
}

// A sheet reads at three quarters of its size (its own small text raised there), or smaller while
// that text prints at 6 points; never with the size the user chose below about 6 points, unless
// at its own size. The percent is the least at which the sheet reads.
TEST(StripLayoutTest, ASheetReadsAtItsSmallestReadablePercent) {
    struct Case {
        double smallest;
        double chosen;
        int percent;
    };
    const Case cases[] = {
        {0.0, 0.0, 75},    // no text: three quarters
        {6.0, 0.0, 75},    // small captions raised at three quarters
        {8.0, 0.0, 75},    // 6 points at three quarters
        {10.0, 0.0, 60},   // 6 points at 60 %
        {12.0, 0.0, 50},   // 6 points at half size
        {8.0, 7.0, 79},    // the chosen 7 points at about 6 points
        {14.0, 6.0, 92},   // the chosen 6 points at about 6 points
        {10.0, 3.0, 100},  // the chosen 3 points at their own size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.smallest << " / " << c.chosen);
        const int percent = paper::SmallestReadablePercent(c.smallest, c.chosen);
        EXPECT_EQ(percent, c.percent);
        EXPECT_TRUE(paper::ReadableAt(percent / 100.0, c.smallest, c.chosen));
        EXPECT_FALSE(paper::ReadableAt((percent - 1) / 100.0, c.smallest, c.chosen));
    }
}

// A sheet shrinks from the scale it prints at as far as it reads, its text that reads there held
// to reading (none raises it after), the text that does not raised at three quarters; as far as
// a later step is known to shrink it in any case.
TEST(StripLayoutTest, ASheetShrinksNoFurtherThanItsTextReads) {
    struct Case {
        double scale;
        double smallest;
        double chosen;
        int percent;
        int shrinksTo = 100;
    };
    const Case cases[] = {
        {1.0, 0.0, 0.0, 75},      // no text: three quarters
        {1.0, 12.0, 0.0, 50},     // 6 points at half size
        {1.0, 8.0, 0.0, 75},      // 6 points at three quarters
        {1.0, 7.0, 0.0, 79},      // 7 points read at their size: no lower than about 6 points
        {1.0, 6.0, 0.0, 92},      // as 6 points do
        {0.9, 6.0, 0.0, 75},      // 6 points below what reads at 90 %: raised at three quarters
        {0.5, 8.0, 0.0, 75},      // a sheet that does not read shrinks to none below three quarters
        {1.0, 8.0, 7.0, 79},      // the chosen 7 points at about 6 points
        {0.9, 6.0, 7.0, 79},      // the chosen size holds where the small text is raised
        {1.0, 3.0, 0.0, 75},      // 3 points never read: raised
        {1.0, 8.0, 0.0, 60, 60},  // known to shrink to 60 % later: that far
        {1.0, 12.0, 0.0, 50, 60},  // a sheet that reads smaller keeps its own least
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " / " << c.smallest << " / " << c.chosen);
        EXPECT_EQ(paper::PercentShrinkingReadably(c.scale, c.smallest, c.chosen, c.shrinksTo),
                  c.percent);
    }
}

}  // namespace
