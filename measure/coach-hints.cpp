// trevanta-coach-measure: how long a hint takes and how often it differs from
// the characters' rule. Plays whole rounds through the engine with the coach
// in seat 3, asks it again at every one of the player's turns under a clock,
// and asks the rule what it would have played there. Run by hand:
//   trevanta-coach-measure ROUNDS SEED [DEALS]
#include "Coach.h"
#include "CoachSeat.h"
#include "ComPlayer.h"
#include "Engine.h"
#include "PlayerView.h"
#include "SimPorts.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double ThreadMillis()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// At each of the player's turns: the hint timed, and the rule's card.
class Measurer final : public modProg::GameListener {
public:
    Measurer(const modProg::GameState& g, const coach::CoachRecorder& recorder, coach::CoachOptions options)
        : g_(g), recorder_(recorder), options_(options), rule_(0x12345)
    {
    }

    void OnGameEvent(const modProg::GameEvent& event) override
    {
        if (event.kind == modProg::GameEventKind::RoundScored) {
            ++rounds;
        }
        if (event.kind != modProg::GameEventKind::TurnBegan || event.seat != modProg::kHumanSeat) {
            return;
        }
        coach::HiddenHands truth;
        for (int seat = 0; seat < 3; ++seat) {
            for (int slot = 0; slot < modProg::kHandSlots; ++slot) {
                if (g_.Tefuda[slot][seat] != modProg::kNoCard) {
                    truth[seat].push_back(g_.Tefuda[slot][seat]);
                }
            }
        }
        truthMisfits += coach::MeetsEvidence(recorder_.View(), truth) ? 0 : 1;
        // The processor time of this thread as well as the clock: on a
        // machine shared with other work the clock also counts the waits.
        const double cpuStarted = ThreadMillis();
        const auto started = std::chrono::steady_clock::now();
        const coach::Advice advice = coach::Advise(recorder_.View(), options_);
        const auto took = std::chrono::steady_clock::now() - started;
        millis.push_back(std::chrono::duration<double, std::milli>(took).count());
        cpuMillis.push_back(ThreadMillis() - cpuStarted);
        if (advice.candidates.size() > 1) {
            ++choices;
            consistent += advice.consistentDeals;
            fallback += advice.fallbackDeals > 0 ? 1 : 0;
            const modProg::GameState& g = g_;
            const int slot = modProg::ChooseCard(g, modProg::kHumanSeat, modProg::LeaderOfTrick(g), rule_);
            differs += g.Tefuda[slot][modProg::kHumanSeat] != advice.best ? 1 : 0;
        }
    }

    std::vector<double> millis;
    std::vector<double> cpuMillis;
    long rounds = 0;
    long truthMisfits = 0;
    double choices = 0;
    double differs = 0;
    double consistent = 0;
    double fallback = 0;

private:
    const modProg::GameState& g_;
    const coach::CoachRecorder& recorder_;
    coach::CoachOptions options_;
    modProg::Rng rule_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: trevanta-coach-measure ROUNDS SEED [DEALS]\n");
        return 2;
    }
    const long wanted = std::atol(argv[1]);
    const auto seed = std::strtoull(argv[2], nullptr, 10);
    coach::CoachOptions options;
    if (argc > 3) {
        options.deals = std::atoi(argv[3]);
    }

    modProg::GameState state;
    modProg::InitTables(state);
    sim::NullTable table;
    sim::NullMedia media;
    coach::CoachRecorder recorder(state);
    sim::ChosenPlay player(table, sim::ChooserSeed(seed), sim::SeatPlayer::Coach, recorder, options);
    sim::DuplicateRandom random(seed);
    modProg::Engine engine(state, table, media, player, random);
    player.Attach(engine);
    engine.AddListener(&random);
    engine.AddListener(&recorder);
    Measurer measurer(state, recorder, options);
    engine.AddListener(&measurer);
    while (measurer.rounds < wanted) {
        engine.PlayMatch();
    }

    const auto report = [&](const char* what, std::vector<double> sorted) {
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&sorted](double share) {
            return sorted[static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1))];
        };
        std::printf("%ld rounds, %zu hints, %d deals a hint, %s: median %.2f ms, 95th percentile %.2f ms, most %.2f ms\n",
                    measurer.rounds, sorted.size(), options.deals, what, at(0.5), at(0.95), sorted.back());
    };
    report("clock", measurer.millis);
    report("processor", measurer.cpuMillis);
    const double choices = std::max(measurer.choices, 1.0);
    std::printf("turns with a choice %.0f: hint differs from the rule's card in %.1f %%; "
                "deals meeting all evidence %.1f %% a hint; hints with void-only fallback %.1f %%\n",
                measurer.choices, 100.0 * measurer.differs / choices,
                100.0 * measurer.consistent / (choices * options.deals), 100.0 * measurer.fallback / choices);
    std::printf("the true deal broke the evidence at %ld turns\n", measurer.truthMisfits);
    return 0;
}
