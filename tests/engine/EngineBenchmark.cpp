// Speed of the engine with the simulator's silent ports: one round, one
// whole match, and the rounds per second that trevanta-sim can reach.
#include "Engine.h"
#include "GameState.h"
#include "Rng.h"
#include "SimPorts.h"

#include <benchmark/benchmark.h>

namespace {

struct SilentGame {
    explicit SilentGame(std::uint64_t seed)
        : chooser(table, sim::ChooserSeed(seed)), random(seed), engine(state, table, media, chooser, random)
    {
        modProg::InitTables(state);
        state.WavePath = "data/";
        state.MidiPath = "data/";
        state.PicturePath = "data/";
        chooser.Attach(engine);
    }

    modProg::GameState state;
    sim::NullTable table;
    sim::NullMedia media;
    sim::AutoChooser chooser;
    modProg::Rng random;
    modProg::Engine engine;
};

// Counts rounds the way the simulator does, from the engine's events.
class RoundCounter final : public modProg::GameListener {
public:
    void OnGameEvent(const modProg::GameEvent& event) override
    {
        if (event.kind == modProg::GameEventKind::RoundScored) {
            ++rounds;
        }
    }
    std::int64_t rounds = 0;
};

void BM_Round(benchmark::State& run)
{
    SilentGame game(1);
    for (auto _ : run) {
        game.engine.DealRound();
        game.engine.ShowPoint();
        game.state.TrickNo = 1;
        do {
            game.engine.PlayTrick();
            game.state.TrickNo = static_cast<std::int16_t>(game.state.TrickNo + 1);
        } while (game.state.TrickNo <= 13);
        game.engine.SettleRound();
        // Keep the score from running away across iterations.
        game.state.Point = {0, 0};
        benchmark::DoNotOptimize(game.state.WinCount);
    }
    run.counters["rounds/s"] = benchmark::Counter(static_cast<double>(run.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Round);

void BM_Match(benchmark::State& run)
{
    SilentGame game(2);
    RoundCounter counter;
    game.engine.AddListener(&counter);
    for (auto _ : run) {
        game.engine.PlayMatch();
        benchmark::DoNotOptimize(game.state.Point);
    }
    run.counters["rounds/s"] = benchmark::Counter(static_cast<double>(counter.rounds), benchmark::Counter::kIsRate);
    run.counters["rounds/match"] =
        benchmark::Counter(static_cast<double>(counter.rounds) / static_cast<double>(run.iterations()));
}
BENCHMARK(BM_Match);

} // namespace

BENCHMARK_MAIN();
