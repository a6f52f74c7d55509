// Command ids are asked of each processor, not once per process: two product
// classes with different ids may live in one program. The processor base
// answers them from its product's table unless a product class overrides them.

#include "ZuTestProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace
{
constexpr int gainId = 5;

/** A product whose undo and redo commands have each other's ids. */
class SwappedUndoRedoProcessor : public ZuTestProcessor
{
public:
    int getUndoId() override { return 9102; }
    int getRedoId() override { return 9101; }
};

/** Gain 0.2, then 0.4 in a transaction of its own, then the given command pressed. */
float gainAfterTwoStepsAndPress (ZuTestProcessor& p, int commandId)
{
    p.timerCallback();
    p.setParam (gainId, 0.2f);
    p.beginNewTransaction();
    p.setParam (gainId, 0.4f);
    p.beginNewTransaction();
    p.setParam (commandId, 1.0f);
    return p.getParameterRecord (gainId).value;
}
} // namespace

TEST (ZuJuceProcessorBaseCommandIds, EachProcessorClassAnswersItsOwnIds)
{
    auto first = std::make_unique<ZuTestProcessor>();
    EXPECT_EQ (gainAfterTwoStepsAndPress (*first, 9101), 0.2f) << "9101 undoes for the test product";

    auto second = std::make_unique<SwappedUndoRedoProcessor>();
    EXPECT_EQ (gainAfterTwoStepsAndPress (*second, 9102), 0.2f) << "9102 undoes for the other product";
    second->setParam (9101, 1.0f);
    EXPECT_EQ (second->getParameterRecord (gainId).value, 0.4f) << "and 9101 redoes";

    auto third = std::make_unique<ZuTestProcessor>();
    EXPECT_EQ (gainAfterTwoStepsAndPress (*third, 9101), 0.2f) << "the test product's ids again";
}

TEST (ZuJuceProcessorBaseCommandIds, TheBaseAnswersFromTheProductsTable)
{
    auto swapped = zu::test::testProduct();
    std::swap (swapped.commandIds.undo, swapped.commandIds.redo);
    swapped.commandIds.showBaseMenu = 9110;

    ZuTestProcessor p (swapped);
    EXPECT_EQ (p.getUndoId(), 9102);
    EXPECT_EQ (p.getRedoId(), 9101);
    EXPECT_EQ (p.getShowBaseMenuId(), 9110);
    EXPECT_EQ (p.getABId(), 9103) << "the rest as the test product's";

    EXPECT_EQ (gainAfterTwoStepsAndPress (p, 9102), 0.2f) << "9102 undoes";
    p.setParam (9101, 1.0f);
    EXPECT_EQ (p.getParameterRecord (gainId).value, 0.4f) << "and 9101 redoes";
}
