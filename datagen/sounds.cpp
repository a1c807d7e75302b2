// The two sound effects: a card laid on the table, and the chime of a won
// trick. Both are synthesised from a fixed noise seed, so they never change.

#include "datagen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace datagen {
namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

void putU16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void putU32(Bytes& out, std::uint32_t value)
{
    putU16(out, value & 0xFFFF);
    putU16(out, value >> 16);
}

void putTag(Bytes& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Scales the sound to the given peak and writes it as 16-bit mono PCM.
Bytes toWav(std::vector<double> samples, double peak)
{
    double loudest = 0.0;
    for (double s : samples)
        loudest = std::max(loudest, std::abs(s));
    const double gain = loudest > 0.0 ? peak / loudest : 0.0;

    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    Bytes out;
    putTag(out, "RIFF");
    putU32(out, 36 + dataSize);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1); // PCM
    putU16(out, 1); // mono
    putU32(out, kRate);
    putU32(out, kRate * 2);
    putU16(out, 2);
    putU16(out, 16);
    putTag(out, "data");
    putU32(out, dataSize);
    for (double s : samples) {
        const long value = std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767.0);
        putU16(out, static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))));
    }
    return out;
}

// A small deterministic noise source (xorshift), values in [-1, 1).
class Noise {
public:
    double next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / 4503599627370496.0 - 1.0;
    }

private:
    std::uint64_t state_ = 0x7265766E61u;
};

// Two-pole resonant band-pass (the usual biquad, constant peak gain).
class BandPass {
public:
    BandPass(double centre, double q)
    {
        const double w = kTwoPi * centre / kRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2.0 * std::cos(w) / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    double operator()(double x)
    {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Brings the last `fade` seconds smoothly down to silence, so the end never clicks.
void fadeOut(std::vector<double>& samples, double fade)
{
    const auto n = static_cast<std::size_t>(fade * kRate);
    const std::size_t start = samples.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i + 1) / static_cast<double>(n);
        samples[start + i] *= 0.5 * (1.0 + std::cos(std::numbers::pi * t));
    }
}

} // namespace

// A card slapped onto cloth: a bright papery crack over a soft low knock.
Bytes makeCardSnapWav()
{
    const double length = 0.16;
    std::vector<double> samples(static_cast<std::size_t>(length * kRate));
    Noise noise;
    BandPass crack(3200.0, 1.2);
    BandPass body(900.0, 2.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.0008);
        const double n = noise.next();
        const double crackPart = crack(n) * std::exp(-t / 0.012);
        // The edge of the card flicks a moment after it lands.
        const double flick = t > 0.018 ? crack(noise.next()) * 0.35 * std::exp(-(t - 0.018) / 0.006) : 0.0;
        const double bodyPart = body(n) * 0.8 * std::exp(-t / 0.025);
        const double knock = std::sin(kTwoPi * 170.0 * t) * 0.25 * std::exp(-t / 0.02);
        samples[i] = attack * (crackPart + flick + bodyPart + knock);
    }
    fadeOut(samples, 0.03);
    return toWav(std::move(samples), 0.70);
}

// A small bell struck twice in quick succession, a fifth apart.
Bytes makeChimeWav()
{
    const double length = 0.42;
    std::vector<double> samples(static_cast<std::size_t>(length * kRate));
    struct Strike {
        double start, pitch, level;
    };
    const Strike strikes[] = {{0.0, 1318.51, 1.0}, {0.06, 1975.53, 0.8}};
    // Slightly inharmonic partials give the metallic shimmer of a bell.
    struct Partial {
        double ratio, level, decay;
    };
    const Partial partials[] = {{1.0, 1.0, 0.16}, {2.0, 0.35, 0.09}, {2.76, 0.18, 0.06}, {4.07, 0.08, 0.04}};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double sum = 0.0;
        for (const Strike& strike : strikes) {
            const double u = t - strike.start;
            if (u < 0.0)
                continue;
            const double attack = std::min(1.0, u / 0.002);
            for (const Partial& p : partials)
                sum += strike.level * attack * p.level * std::exp(-u / p.decay) *
                       std::sin(kTwoPi * strike.pitch * p.ratio * u);
        }
        samples[i] = sum;
    }
    fadeOut(samples, 0.08);
    return toWav(std::move(samples), 0.60);
}

} // namespace datagen
