#pragma once
// Frames per second of the 3D views, measured over half-second spans, and the speed factor that
// keeps animations at the pace they were made for (28 frames a second) whatever the frame rate.

#include <string>

class FrameRateMeter {
public:
    // The frame rate animations are made for, and the most a slow display may speed them up.
    static constexpr double designFramesPerSecond = 28.0;
    static constexpr double maxSpeedFactor = 3.1512344;
    // The shortest span a measurement covers, in seconds.
    static constexpr double measureSpan = 0.5;

    // One drawn frame at time now (seconds, see clockNow). The first frame only starts the
    // measurement.
    void frameDrawn(double now);
    double framesPerSecond() const { return m_framesPerSecond; }
    // 28 / fps, at most maxSpeedFactor; 1.0 until the first measurement.
    double speedFactor() const { return m_speedFactor; }
    // The animation step of the next frame.
    double animationStep(double animationSpeed) const { return m_speedFactor * animationSpeed; }

    // The steady clock in seconds, the time frameDrawn expects.
    static double clockNow();
    // The one meter of the process: the views share it.
    static FrameRateMeter& shared();

private:
    bool m_started {false};
    double m_last {0};
    int m_frames {0};
    double m_framesPerSecond {0};
    double m_speedFactor {1.0};
};

// "%7.02f fps (%dx%dx%d)  %s " with "HW" or "SW".
std::string frameRateText(double fps, int width, int height, int bitsPerPixel, bool hardware);
