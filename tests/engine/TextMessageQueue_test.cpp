/*
 * Checks the life of queued messages, with the time passed in by hand instead of read from a
 * clock. Adding a message copies the style and text and works out the ends of its three phases;
 * removing and purging shorten the queue. When drawn, fade() turns the current time into a
 * strength from 0 to 1, and animate() applies that strength to a copy of the style and returns a
 * vertical move.
 */
#include "engine/TextMessageQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Message "x" queued at time 0 with the given phases.
TextMessage queued(double hold, double fadeIn, double fadeOut, int flags = TextStyle::defaultFlags) {
    TextMessageQueue queue;
    TextStyle style;
    style.flags = flags;
    queue.add(style, "x", 0, 0, 800, hold, fadeIn, fadeOut, 0.0);
    // Returns a copy, because the queue ends with this function.
    return queue.at(0);
}

} // namespace

TEST(TextMessageQueue, SixtyFifthMessageIsRefusedAndIdsAreNeverReused) {
    TextMessageQueue queue;
    const TextStyle style;
    // Ids start at 1 and follow the order of adding, so the id equals the loop counter.
    for (int i = 1; i <= TextMessageQueue::capacity; ++i) {
        ASSERT_EQ(queue.add(style, "m" + std::to_string(i), 0, 0, 800, 1, 0, 0, 0.0), i);
    }
    EXPECT_EQ(queue.add(style, "one too many", 0, 0, 800, 1, 0, 0, 0.0), -1);
    // The refused message used up no id, which is why the next accepted one gets 65.
    EXPECT_EQ(queue.lastId(), 64);
    EXPECT_EQ(queue.count(), 64);

    // "m3" sits at index 2. Removal does not keep the order of the queue, so an index is not a
    // lasting handle to a message.
    queue.remove("m3", true, 0.0);
    EXPECT_EQ(queue.at(2).textView(), "m64"); // the last one moved into the freed slot
    EXPECT_EQ(queue.add(style, "next", 0, 0, 800, 1, 0, 0, 0.0), 65);
}

TEST(TextMessageQueue, KeepsTheQueuedStyleAndCutsLongTexts) {
    TextMessageQueue queue;
    TextStyle style;
    style.effect = 10;
    style.size = 16;
    const std::string longText(TextMessage::textCapacity + 100, 'a');
    // The arguments are hold 4, fade-in 5, fade-out 6, but the phases run fade-in, hold, fade-out.
    // From time 10 they end at 15, 19 and 25.
    queue.add(style, longText, 1, 2, 3, 4, 5, 6, 10.0);
    style.effect = 3; // later changes do not reach the queued copy
    const TextMessage& m = queue.at(0);
    EXPECT_EQ(m.style.effect, 10);
    EXPECT_EQ(m.style.size, 16);
    EXPECT_EQ(m.textView().size(), TextMessage::maxTextLength);
    EXPECT_TRUE(m.wrap);
    EXPECT_EQ(m.fadeInEnd, 15.0);
    EXPECT_EQ(m.holdEnd, 19.0);
    EXPECT_EQ(m.fadeOutEnd, 25.0);
}

TEST(TextMessageQueue, RemoveImmediatelyTakesEveryEqualTextIncludingMovedOnes) {
    TextMessageQueue queue;
    const TextStyle style;
    // The two equal texts are last on purpose: removing the first moves the second into its slot,
    // so that index has to be checked again before going on.
    for (const char* text : {"a", "b", "gone", "gone"}) {
        queue.add(style, text, 0, 0, 800, 1, 0, 0, 0.0);
    }
    queue.remove("gone", true, 0.0);
    ASSERT_EQ(queue.count(), 2);
    queue.remove("a", true, 0.0);
    ASSERT_EQ(queue.count(), 1);
    EXPECT_EQ(queue.at(0).textView(), "b");
    queue.remove("not queued", true, 0.0);
    EXPECT_EQ(queue.count(), 1);
}

TEST(TextMessageQueue, RemoveSlowlyStartsTheFadeOutNow) {
    struct Case {
        double now;
        double fadeInEnd, holdEnd, fadeOutEnd;
        double t;
    };
    // Fade-in 1, hold 4, fade-out 2, queued at 0.
    for (const Case& c : {Case {0.5, -3.5, 0.5, 2.5, 1.0},    // fading in: full strength at once
                          Case {2.0, -2.0, 2.0, 4.0, 1.0},    // holding
                          Case {5.5, 1.0, 5.0, 7.0, 0.75}}) { // already fading out: unchanged
        TextMessageQueue queue;
        queue.add(TextStyle {}, "x", 0, 0, 800, 4, 1, 2, 0.0);
        // The phases end at 1, 5 and 7. All three ends move by the same amount, so that the hold
        // ends now: at 0.5 that is −4.5, giving −3.5, 0.5 and 2.5. At 5.5 the hold is already
        // over, and the strength is (7 − 5.5) / 2 = 0.75.
        queue.remove("x", false, c.now);
        const TextMessage& m = queue.at(0);
        EXPECT_DOUBLE_EQ(m.fadeInEnd, c.fadeInEnd) << c.now;
        EXPECT_DOUBLE_EQ(m.holdEnd, c.holdEnd) << c.now;
        EXPECT_DOUBLE_EQ(m.fadeOutEnd, c.fadeOutEnd) << c.now;
        EXPECT_DOUBLE_EQ(m.fade(c.now), c.t);
    }
}

TEST(TextMessageQueue, PurgeKeepsAMessageAtItsExactEnd) {
    TextMessageQueue queue;
    // With no hold and no fade-out, all three ends fall on 1.0.
    queue.add(TextStyle {}, "x", 0, 0, 800, 0, 1, 0, 0.0);
    queue.purge(1.0);
    EXPECT_EQ(queue.count(), 1);
    queue.purge(1.0001);
    EXPECT_EQ(queue.count(), 0);
}

TEST(TextMessage, TurnsInFromAboveWithFlags513) {
    const TextMessage m = queued(0, 1, 0, TextMessage::flagTurnFromAbove | TextMessage::flagFadeAlpha);
    const double t = m.fade(0.5);
    EXPECT_DOUBLE_EQ(t, 0.5);
    // animate() changes the style it is given, so it works on a copy and the queued style stays as
    // it was added.
    TextStyle current = m.style;
    EXPECT_EQ(m.animate(current, t, 0.5), 0.0f);
    // Half of the quarter turn is left at strength 0.5: 90 × (1 − 0.5) = 45.
    EXPECT_FLOAT_EQ(current.angle, 45.0f);
    // Alpha drops faster than the strength: at 0.5 a quarter of 255 remains, cut to 63.
    EXPECT_EQ(current.alpha, 63);
    EXPECT_FALSE(current.rotateAboutStart);
    EXPECT_EQ(current.scale, 1.0f);
}

TEST(TextMessage, BothTurnBitsTurnInAndOutAtMinusNinety) {
    // The phases end at 1, 2 and 3, so the strength is 0 at both time 0 and time 3 and the turn is
    // complete at either end.
    const TextMessage m = queued(1, 1, 1, TextMessage::flagTurnFromAbove | TextMessage::flagTurnFromBelow);
    TextStyle in = m.style;
    m.animate(in, m.fade(0.0), 0.0);
    EXPECT_FLOAT_EQ(in.angle, -90.0f);
    TextStyle out = m.style;
    m.animate(out, m.fade(3.0), 3.0);
    EXPECT_FLOAT_EQ(out.angle, -90.0f);
}

TEST(TextMessage, ShrinkFlagsMoveTowardsMiddleBottomOrTop) {
    struct Case {
        int flags;
        float move;
    };
    // At t = 0.5 the scale halves; size 32.
    for (const Case& c :
         {Case {TextMessage::flagShrinkToMiddle, 8.0f}, Case {TextMessage::flagShrinkToBottom, 16.0f},
          Case {TextMessage::flagShrinkToTop, 0.0f}}) {
        const TextMessage m = queued(0, 1, 0, c.flags);
        TextStyle current = m.style;
        // The text shrinks from 32 to 16 high. Moving it by half of the lost 16 keeps its middle
        // in place, by all 16 its bottom, and by nothing its top.
        EXPECT_FLOAT_EQ(m.animate(current, m.fade(0.5), 0.5), c.move) << c.flags;
        EXPECT_FLOAT_EQ(current.scale, 0.5f);
        EXPECT_EQ(current.alpha, 255); // no alpha bit
    }
}

TEST(TextMessage, PhasesOfNoLengthDivideByNothing) {
    // The fade-in ends at 0, and the hold and the fade-out both end at 2, so dividing by the
    // length of either fade would divide by zero.
    const TextMessage m = queued(2, 0, 0);
    EXPECT_EQ(m.fade(0.0), 1.0); // no fade-in: full strength from the start
    TextStyle current = m.style;
    EXPECT_EQ(m.animate(current, m.fade(0.0), 0.0), 0.0f);
    EXPECT_EQ(current.scale, 1.0f);
    EXPECT_EQ(m.fade(2.5), 0.0);               // past a fade-out of no length: gone, not infinite
    EXPECT_EQ(queued(0, 1, 1).fade(5.0), 0.0); // drawn after its end without a purge
}
