#pragma once

namespace engine::run {
class RunContext;
}

namespace FloeRunner {

/// The game's part of a run: what ties the game's folders together for it and the game's
/// statics that its end puts back. Every run of the game (the app, a test, a bot) begins with it.
class GameRun {
public:
    GameRun() = delete;

    /// Makes `run` a run of the game: registers the game's components, makes the run's scene the
    /// one the saved progress keeps its helper in, gives the flow its sound (the audio master),
    /// lets the crowds hear the start-up's dispersion, and adds End to the run's end steps.
    static void Begin(engine::run::RunContext& run);

private:
    /// After the run's scene is gone: the saved progress unloaded (values, scene, helper), no
    /// analytics handlers, the audio master's switch and clips as at program start, no sound,
    /// the crowd dispersion at 0 and the penguin size to be worked out again.
    static void End();
};

}  // namespace FloeRunner
