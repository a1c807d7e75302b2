/*
 * Fills the shared GameState's constant tables once: names of suits, ranks and seats, pictures,
 * lines, phase frame corners and teams.
 */
#include "GameState.h"

#include "DataFiles.h"

namespace modProg {

void InitTables(GameState& g)
{
    g.MarkName = {"火", "地", "風", "水"};
    g.NumberName = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "10", "11", "12", "13"};

    g.Chara[0].Name = "リシア";
    g.Chara[0].Picture = DataFiles::kLisia;
    g.Chara[0].Talk = {"どのカードを出そうかしら…", "これでどうかしら？", "ここはこのカードね", "うーん、悩むわ…"};

    g.Chara[1].Name = "ゾルタ";
    g.Chara[1].Picture = DataFiles::kZolta;
    g.Chara[1].Talk = {"ここは悩みどころやな", "あーどないしょうか…", "男は度胸、女は愛嬌や！", "ここはこれでいこか"};

    g.Chara[2].Name = "トキマル";
    g.Chara[2].Picture = DataFiles::kTokimaru;
    g.Chara[2].Talk = {"この札にするでござる", "さて、どう動くかのう…", "これでどうでござろう？",
                       "それがしだって悩むときはある…"};

    // The human never speaks, so that seat gets a name and a picture only.
    g.Chara[kHumanSeat].Name = "あなた";
    g.Chara[kHumanSeat].Picture = DataFiles::kPlayer;

    // Phase frame corner per seat in pixels, as MovePhaseFrame takes them.
    g.PhaseLeft = {8, 408, 408, 8};
    g.PhaseTop = {8, 8, 208, 208};

    for (int seat = 0; seat < kSeats; ++seat) {
        // Partners sit opposite: seats 0 and 2 form team 1, seats 1 and 3 team 0.
        g.TeamOf[seat] = static_cast<std::int16_t>(1 - (seat % 2));
    }
}

} // namespace modProg
