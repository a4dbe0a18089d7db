#pragma once

#include "engine/FrameSource.h"
#include "engine/Game.h"
#include "input_audio/Input.h"
#include "screens/PlanetScreen.h"

// A player of the real loop bound for a planet, every frame kFrame ms long
// as at 60 Hz: until a planet screen is current it presses A on every other
// frame, so the title and the ship leave at the first moment they allow, and
// ends the game after `aboard` frames without a planet; on a planet each
// frame is play's.
class PlanetBound : public FrameSource {
public:
    static constexpr unsigned int kFrame = 16;  // ms

    PlanetBound(Game& game, unsigned int aboard) : game(game), aboard(aboard) {}

    bool next_frame(Input& input, unsigned int& elapsed) final {
        elapsed = kFrame;
        ++frames;
        if (auto* planet = dynamic_cast<PlanetScreen*>(game.current_screen())) {
            return play(*planet, input);
        }
        Input::ButtonSet buttons;
        if (frames % 2 == 0) buttons.insert(Input::Button::A);
        input.hold_only(buttons);
        return frames < aboard;
    }

    // Frames taken, aboard and on planets: a step that waited took none.
    unsigned int frames = 0;

protected:
    // Holds one frame's buttons on a planet; false ends the game.
    virtual bool play(PlanetScreen& planet, Input& input) = 0;

    Game& game;

private:
    unsigned int aboard;
};
