/*
 * Counts drawn frames until a span longer than measureSpan has passed, then derives the rate and
 * the animation factor, which hold until the next span ends.
 */
#include "hub/views/FrameRateMeter.h"

#include <chrono>
#include <cstdio>

void FrameRateMeter::frameDrawn(double now) {
    if (!m_started) {
        m_started = true;
        m_last = now;
        m_frames = 0;
        return;
    }
    ++m_frames;
    const double elapsed = now - m_last;
    if (elapsed <= measureSpan) {
        return;
    }
    m_framesPerSecond = m_frames / elapsed;
    m_last = now;
    m_frames = 0;
    // 14 frames in 0.56 s give 25 fps and a factor of 28 / 25 = 1.12; at about 8.88 fps and below
    // the cap applies.
    m_speedFactor = m_framesPerSecond > designFramesPerSecond / maxSpeedFactor
                        ? designFramesPerSecond / m_framesPerSecond
                        : maxSpeedFactor;
}

double FrameRateMeter::clockNow() {
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

FrameRateMeter& FrameRateMeter::shared() {
    static FrameRateMeter meter;
    return meter;
}

std::string frameRateText(double fps, int width, int height, int bitsPerPixel, bool hardware) {
    char text[96];
    std::snprintf(text, sizeof text, "%7.02f fps (%dx%dx%d)  %s ", fps, width, height, bitsPerPixel,
                  hardware ? "HW" : "SW");
    return text;
}
