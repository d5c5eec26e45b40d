/*
 * Composes the background loop from synthesised instruments and note tables. Each instrument
 * function returns a clip of one note or hit, and BgMusic mixes these into two buffers of exactly
 * the loop's length, one for the melody and one for everything else. Keeping the melody apart lets
 * the echo repeat it without repeating the drums and chords. The combined result is normalised
 * last, once all layers have been added.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sound_gen/sounds.h"

namespace soundgen {
namespace {

// At 120 beats a minute a beat is 0.5 s and a bar 2 s, so twelve bars last 24 s.
constexpr double kBeat = 60.0 / kMusicBpm;
constexpr double kBar = 4.0 * kBeat;

struct Note {
  double beat;  // from the start of its four-bar phrase
  int midi;
  double beats;  // length
};

// Four bars of melody over C, G, Am, F.
const std::vector<Note> kPhraseA = {
    {0, 76, 1},   {1, 79, 0.5},   {1.5, 84, 1},    {2.5, 79, 0.5}, {3, 76, 1},    {4, 74, 1},      {5, 79, 0.5},
    {5.5, 83, 1}, {6.5, 86, 0.5}, {7, 83, 1},      {8, 84, 1},     {9, 83, 0.5},  {9.5, 81, 1},    {10.5, 76, 0.5},
    {11, 81, 1},  {12, 81, 1.5},  {13.5, 79, 0.5}, {14, 77, 1},    {15, 76, 0.5}, {15.5, 74, 0.5},
};
const std::vector<Note> kPhraseB = {
    {0, 79, 1.5}, {1.5, 76, 0.5}, {2, 79, 0.5}, {2.5, 81, 0.5}, {3, 79, 1},     {4, 74, 0.5},    {4.5, 79, 0.5},
    {5, 83, 1.5}, {6.5, 81, 0.5}, {7, 79, 1},   {8, 76, 0.5},   {8.5, 81, 0.5}, {9, 84, 1.5},    {10.5, 83, 0.5},
    {11, 81, 1},  {12, 77, 1},    {13, 81, 1},  {14, 81, 1},    {15, 79, 0.5},  {15.5, 74, 0.5},
};
// Roots of the four chords (C3, G2, A2, F2) and their triads an octave and more above.
const int kRoots[4] = {48, 43, 45, 41};
// Rows follow the order of kRoots, as both are indexed by the same chord number. The voicings stay
// close together: from the first to the second, 60 and 64 drop to 59 and 62 while 67 holds.
const int kTriads[4][3] = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};

Samples Pluck(double hz, double seconds) {
  // The extra 0.4 s lets a note ring on under the next one; a one-beat note fills 0.9 s.
  Samples s(FramesOf(seconds + 0.4));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = Decay(t, 0.28) * Gate(t, seconds + 0.4, 0.004, 0.12);
    s[i] = static_cast<float>(env) *
           (0.7f * Sine(hz * t) + 0.25f * Sine(2.0 * hz * t) * Decay(t, 0.08) + 0.15f * Triangle(hz * t));
  }
  return s;
}

Samples Bass(double hz, double seconds) {
  Samples s(FramesOf(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = Gate(t, seconds, 0.006, 0.05) * (0.55 + 0.45 * Decay(t, 0.12));
    s[i] = static_cast<float>(env) * (Sine(hz * t) + 0.35f * Sine(2.0 * hz * t) + 0.1f * Sine(3.0 * hz * t));
  }
  return s;
}

Samples Pad(const int (&triad)[3], double seconds) {
  // The release takes 0.4 s of this longer clip, so it starts 0.05 s before the bar ends and fades
  // out while the next chord's 0.25 s attack rises.
  const double len = seconds + 0.35;
  Samples s(FramesOf(len));
  Biquad lp;
  lp.LowPass(1400.0, 0.7);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0.0;
    for (int n : triad) {
      const double hz = MidiHz(n);
      // Two saws tuned 0.3% either side beat slowly against each other, about 1.6 times a second
      // at middle C, which thickens the chord.
      v += Saw(hz * 0.997 * t, hz, 3000) + Saw(hz * 1.003 * t, hz, 3000);
    }
    s[i] = lp.Process(static_cast<float>(v)) * Gate(t, len, 0.25, 0.4);
  }
  return s;
}

Samples Kick() {
  Samples s(FramesOf(0.22));
  double phase = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch falls from 138 Hz towards 48 Hz, so phase is accumulated step by step; multiplying
    // the current pitch by t would not follow the slide.
    phase += (48.0 + 90.0 * std::exp(-t / 0.03)) / kRate;
    s[i] = Sine(phase) * Decay(t, 0.09) * Gate(t, 0.22, 0.002, 0.03);
  }
  return s;
}

Samples Snap(std::uint32_t seed) {
  Noise n(seed);
  Biquad bp;
  bp.BandPass(1900.0, 0.9);
  Samples s(FramesOf(0.16));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = (bp.Process(n.Next()) + 0.3f * Sine(220.0 * t) * Decay(t, 0.03)) * Decay(t, 0.045);
  }
  return s;
}

Samples Hat(std::uint32_t seed) {
  Noise n(seed);
  OnePole hp;
  hp.SetCutoff(6500.0);
  Samples s(FramesOf(0.06));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = hp.High(n.Next()) * Decay(i / double(kRate), 0.014);
  return s;
}

}  // namespace

Samples BgMusic() {
  const double length = kMusicBars * kBar;
  Samples melody(FramesOf(length)), band(FramesOf(length));
  const Samples kick = Kick();
  // Every part is laid in circularly: a tail that runs past the end sounds at the start,
  // which is where the loop takes it on playback.
  for (int bar = 0; bar < kMusicBars; ++bar) {
    const double t0 = bar * kBar;
    const int chord = bar % 4;
    Mix(band, Pad(kTriads[chord], kBar), t0, 0.05f, true);
    for (int e = 0; e < 8; ++e) {
      // The fourth and eighth eighths jump up an octave. Each bass note lasts 0.225 s of its 0.25
      // s slot, leaving a short gap before the next.
      const int octave = (e == 3 || e == 7) ? 12 : 0;
      Mix(band, Bass(MidiHz(kRoots[chord] + octave), kBeat * 0.45), t0 + e * kBeat * 0.5, 0.32f, true);
      // Every hat in the loop gets its own seed, so no two repeat the same noise. The off-beats
      // are the louder ones.
      Mix(band, Hat(static_cast<std::uint32_t>(1000 + bar * 8 + e)), t0 + e * kBeat * 0.5, e % 2 ? 0.09f : 0.05f, true);
    }
    Mix(band, kick, t0, 0.6f, true);
    Mix(band, kick, t0 + 2 * kBeat, 0.6f, true);
    // The last bar before the loop comes round adds a push on the final eighth.
    if (bar == kMusicBars - 1) Mix(band, kick, t0 + 3.5 * kBeat, 0.4f, true);
    Mix(band, Snap(static_cast<std::uint32_t>(500 + bar)), t0 + kBeat, 0.22f, true);
    Mix(band, Snap(static_cast<std::uint32_t>(600 + bar)), t0 + 3 * kBeat, 0.22f, true);
  }
  for (int phrase = 0; phrase < kMusicBars / 4; ++phrase) {
    // The phrases run A, B, A. Integer division means kMusicBars should stay a multiple of four,
    // or the leftover bars get no melody.
    const std::vector<Note>& notes = phrase == 1 ? kPhraseB : kPhraseA;
    for (const Note& n : notes)
      Mix(melody, Pluck(MidiHz(n.midi), n.beats * kBeat), phrase * 4 * kBar + n.beat * kBeat, 0.26f, true);
  }
  // A dotted-eighth echo on the melody, also circular, so the seam carries the echoes over.
  Samples out = band;
  // Three quarters of a beat is 0.375 s, so the echoes land 0.375 s and 0.75 s after each note.
  const double echo = 0.75 * kBeat;
  Mix(out, melody, 0.0, 1.0f, true);
  Mix(out, melody, echo, 0.28f, true);
  Mix(out, melody, 2.0 * echo, 0.1f, true);
  // No edge fades follow, since they would put a dip at the seam.
  Normalize(out, 0.8f);
  return out;
}

}  // namespace soundgen
