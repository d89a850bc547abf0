#pragma once

namespace engine {

// Where a playing voice is heard at a moment of real time, made from the device's reports of how far its
// mixer has got. A report gives the clip position the mixer had reached at a real moment, where it stays
// until the next report, and the output latency then (real seconds of sound between the mixer and the
// speaker). Between reports the heard position runs on with real time × pitch, never past what the mixer
// has reached. It follows the reports without drift: one ahead of the estimate is taken at once, one
// behind it (a late mix) a fiftieth at a time, so that the jitter of single reports is smoothed out; one far
// off (a stall) is taken at once, and one whose mixer went back (a loop starting over) starts it afresh.
// It never runs backwards otherwise.
class HeardPosition {
public:
    // How far behind (clip seconds) a report may be before the estimate jumps to it instead of easing.
    static constexpr double jumpDistance = 0.02;
    // The part of a report's lag that each report takes out.
    static constexpr double followRate = 0.02;

    // Forgets every report: the sound is heard at position (clip seconds) at real time `at`, from then on
    // at `pitch` (a start, a seek, a resume); it stands there until the mixer reports that it has gone on.
    void Restart(double position, double at, double pitch);
    // The mixer had reached position at real time `at` (seconds on the clock of At), with latency real
    // seconds of it still to be heard.
    void Report(double position, double at, double latency);
    // Playback rate from real time `at` on.
    void SetPitch(double pitch, double at);
    // The heard position at real time t (clip seconds): not below an earlier answer, not negative.
    double At(double t);
    // True once a report has come since the last restart.
    bool Reported() const { return reported; }

private:
    double Line(double t) const { return base + (t - baseTime) * pitch; }

    double base = 0.0; // the estimate at baseTime
    double baseTime = 0.0;
    double pitch = 1.0;
    double mixed = 0.0; // the mixer's position at the last report
    double lastAnswer = 0.0;
    bool reported = false;
};

} // namespace engine
